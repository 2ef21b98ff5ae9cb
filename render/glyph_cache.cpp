/*
 * Folds each key field in with a 64-bit multiplier, then xors the high bits down.
 */
#include "render/glyph_cache.h"

size_t GlyphKeyHash::operator()(const GlyphKey& k) const {
    uint64_t h = k.face;
    h = h * 0x9E3779B97F4A7C15ull + static_cast<uint32_t>(k.height);
    h = h * 0x9E3779B97F4A7C15ull + static_cast<uint32_t>(k.stretch);
    // Bold and italic use bits above the 16-bit code.
    h = h * 0x9E3779B97F4A7C15ull +
        (k.code | (k.bold ? 0x10000u : 0u) | (k.italic ? 0x20000u : 0u));
    return static_cast<size_t>(h ^ (h >> 29));
}
