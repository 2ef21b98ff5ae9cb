/*
 * Precomputes the coverage-to-byte mapping at compile time, so each pixel is converted by a single
 * lookup.
 */
#include "render/glyph_levels.h"

#include <array>

namespace {

constexpr std::array<uint8_t, 256> MakeTable() {
    std::array<uint8_t, 256> t{};
    for (int v = 0; v < 256; ++v)
        t[static_cast<size_t>(v)] = CoverageToGlyphByte(static_cast<uint8_t>(v));
    return t;
}

// For example, coverage 128 gives level (8192 + 127) / 255 = 32, which becomes byte 128.
constexpr std::array<uint8_t, 256> kTable = MakeTable();

}  // namespace

void CoverageRowToGlyphBytes(const uint8_t* coverage, uint8_t* out, size_t count) {
    for (size_t i = 0; i < count; ++i) out[i] = kTable[coverage[i]];
}
