// Rendered glyphs kept for reuse: a page of Hangul is rasterised once, not at every render.
// Filled on demand and bounded in bytes; the least recently used glyphs go first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/geometry.h"
#include "render/byte_bounded_cache.h"
#include "render/grey_glyph.h"

struct RenderedGlyph {
    bool ok = false;            // false: the code has no glyph (the cell takes no width)
    int advance = 0;            // pixels, after the horizontal stretch
    CRect box;                  // black box relative to the pen on the baseline; empty for a space
    int stride = 0;             // bytes per row, a multiple of 4
    std::vector<uint8_t> bits;  // rows top-down, levels 0, 4, ..., 252, 255

    size_t ByteCount() const { return bits.size(); }
    // What a coverage mask copies; null bits when the glyph has no pixels.
    GreyGlyph View() const { return GreyGlyph{bits.empty() ? nullptr : bits.data(), stride, box}; }
};

struct GlyphKey {
    uint32_t face = 0;  // serial of the resolved face (file and synthesis)
    int32_t height = 0;
    int32_t stretch = 0;  // horizontal scale in 1/256
    uint16_t code = 0;
    bool bold = false;
    bool italic = false;
    bool operator==(const GlyphKey&) const = default;
};

struct GlyphKeyHash {
    size_t operator()(const GlyphKey& k) const;
};

class GlyphCache : public ByteBoundedCache<GlyphKey, GlyphKeyHash, RenderedGlyph> {
public:
    using ByteBoundedCache::ByteBoundedCache;
};
