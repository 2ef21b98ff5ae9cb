// Glyph coverage in the outline rasteriser's 65 grey levels, stored as mask bytes.
#pragma once

#include <cstddef>
#include <cstdint>

// Level g (0..64) as a mask byte: 255 for 64, else 4 g.
constexpr uint8_t GlyphLevelToByte(int g) {
    return g >= 64 ? 255 : static_cast<uint8_t>(g * 4);
}

// Reference: FreeType coverage v (0..255) to the nearest level g = (v x 64 + 127) / 255, then
// to its mask byte.
constexpr uint8_t CoverageToGlyphByte(uint8_t v) {
    return GlyphLevelToByte((v * 64 + 127) / 255);
}

// Converts a row of coverage bytes (table form of CoverageToGlyphByte).
void CoverageRowToGlyphBytes(const uint8_t* coverage, uint8_t* out, size_t count);
