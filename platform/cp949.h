// Code page 949 (Unified Hangul Code) and Johab. Text stays CP949 bytes in the model and in
// every file; these convert at the edges. Tables are built once, from glibc iconv.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::cp949 {

// Lead byte of a double-byte character (0x81..0xFE).
bool IsLeadByte(uint8_t b);
// Byte that may follow a lead byte (0x41..0x5A, 0x61..0x7A, 0x81..0xFE).
bool IsTrailByte(uint8_t b);
// Bytes of the character at s[i]: 2 for a lead byte with a trail byte after it, else 1
// (0 at the end).
size_t CharLength(std::string_view s, size_t i);

// A character code as the model keeps it: a byte below 0x80, or lead << 8 | trail.
// Returns 0 when the code has no Unicode character.
char32_t CodeToUnicode(uint16_t code);
// Returns 0 when CP949 cannot hold the character.
uint16_t UnicodeToCode(char32_t ch);

// Johab (the sibling format's Hangul code) to and from CP949; 0 when unmapped.
uint16_t JohabToCp949(uint16_t johab);
uint16_t Cp949ToJohab(uint16_t code);

// UTF-8 pieces: the character at s[i] and its length (0 when the bytes there are not
// UTF-8), and the encoding of one character appended to out.
size_t DecodeUtf8(std::string_view s, size_t i, char32_t& ch);
void AppendUtf8(std::string& out, char32_t ch);

// Whole strings. Unmappable bytes become U+FFFD on the way out.
std::string ToUtf8(std::string_view cp949);
// Fails (nothing) when a character cannot be held in CP949.
std::optional<std::string> FromUtf8(std::string_view utf8);

// ASCII case folding that never touches a trail byte (0x41-0x7A after a lead byte).
std::string ToLower(std::string_view cp949);
std::string ToUpper(std::string_view cp949);
// Like _mbsicmp: <0, 0, >0, comparing with ASCII letters folded, DBCS-aware.
int CompareNoCase(std::string_view a, std::string_view b);

}  // namespace platform::cp949
