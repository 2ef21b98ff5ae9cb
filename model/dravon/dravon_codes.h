// The sibling format's character codes and font faces: Johab Hangul and the format's own
// linear Hanja and symbol codes become code page 949; font codes become font ids through a
// fixed list of Korean face names.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

inline constexpr int kJohabSyllableCount = 2350;
inline constexpr int kDravonFaceCount = 99;
inline constexpr int kDravonRemapCount = 71;

// The Johab codes of the 2350 syllables of KS X 1001 in KS X 1001 order (strictly ascending).
const std::array<uint16_t, kJohabSyllableCount>& JohabSyllableTable();
// Index 0..2349 in the table, or 0xFFFF.
uint16_t FindJohabSyllable(uint16_t code);
uint16_t JohabToWansung(uint16_t code);
// A character code of a file of the given format version.
uint16_t ConvertDravonCharCode(uint16_t code, int version);

// The face names by index (UTF-8) and the remap of font codes of versions 1 to 8.
extern const std::array<std::string_view, kDravonFaceCount> kDravonFaceNames;
extern const std::array<uint8_t, kDravonRemapCount> kDravonFontRemap;

// Fills the font ids of the face table (once per import).
void BuildKoreanFontTables();
// The face index a font code selects, or -1 when it lies outside the tables.
int DravonFaceIndex(int fontCode, int version);
// The font id for a font code; a code outside the tables takes the default face.
uint32_t DravonFontId(int fontCode, int version);
