// The byte records of the program's private clipboard formats: the selected objects of a
// page, the selected characters of a text and one fill. Records may come from any process,
// so a reader takes a record whole or not at all.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "render/color_set.h"

class CPage;
class CTextObject;

// Versions a record may carry: those of the document files the readers understand.
inline constexpr int32_t kClipboardMinVersion = 2;
inline constexpr int32_t kClipboardVersion = 13;
// Longest clipboard text pasted into a text, in code page 949 bytes.
inline constexpr size_t kMaxPastedText = 16384;

// int32 version, then the object stream of the page's selected objects (type tag and
// record each, a 0 byte at the end).
std::vector<uint8_t> WriteObjectsRecord(CPage& page);
// Reads the objects above those of their layers, selected. False, and the page as it was,
// for a damaged record.
bool ReadObjectsRecord(CPage& page, std::span<const uint8_t> record);

// int32 version, int32 count, then each selected cell with its attribute records inline.
std::vector<uint8_t> WriteCharsRecord(CTextObject& text);
// Inserts the cells at the caret. False, and the text as it was, for a damaged record.
bool ReadCharsRecord(CTextObject& text, std::span<const uint8_t> record);

// A fill record is exactly 272 bytes and its path ends inside its field.
std::optional<ColorSet> ReadColorSetRecord(std::span<const uint8_t> record);

// Clipboard text of other programs (UTF-8) as code page 949 for a text: characters that
// code page 949 cannot hold are left out, and the text is cut at a character boundary at
// kMaxPastedText bytes.
std::string PastedTextToCp949(std::string_view utf8);
// Code page 949 text (CR LF line ends) as UTF-8 for other programs.
std::string CopiedTextToUtf8(std::string_view cp949);
