// The masks a character cell paints through (body, grown border, soft border, offset and
// blurred shadow), kept per glyph and border/shadow attributes so that a page, a roll strip
// or a redraw after a keystroke grows and blurs each distinct character once. Entries hold
// the mask bytes over the cell's whole work area, relative to the pen; they stand for the
// masks only when that area was not clipped, and are painted through where they are kept.
// Bounded in bytes, least recently used first out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/geometry.h"
#include "render/byte_bounded_cache.h"
#include "render/glyph_cache.h"
#include "render/object_painter.h"

struct CellPaintKey {
    GlyphKey glyph;
    int32_t thickness = 0;
    int32_t borderWidth = 0;
    int32_t borderKind = 0;
    int32_t shadowDensity = 0;
    int32_t shadowDirection = 0;
    int32_t shadowDistance = 0;
    bool hollow = false;
    bool soften = false;
    bool operator==(const CellPaintKey&) const = default;
};

struct CellPaintKeyHash {
    size_t operator()(const CellPaintKey& k) const;
};

struct CellMasks {
    CRect area;            // the work area relative to the pen
    unsigned written = 0;  // a bit per canvas mask held, in mask order
    int border = -1;       // the mask holding the border, -1 for none
    bool shadow = false;
    std::vector<uint8_t> bytes;  // area-sized planes of the held masks, rows top-down

    size_t ByteCount() const { return bytes.size(); }

    // Copies the written masks of the canvas over area + pen.
    static std::shared_ptr<const CellMasks> Capture(const CRenderCanvas& canvas, const CRect& area,
                                                    CPoint pen, unsigned written, int border,
                                                    bool shadow);
    // The held masks to paint through, as planes over area + pen; valid while this lives.
    PainterMasks Planes(CPoint pen) const;
    // Copies the held masks into the canvas's masks at area + pen.
    void Restore(std::span<CCoverageMask> masks, CPoint pen) const;
};

class CellPaintCache : public ByteBoundedCache<CellPaintKey, CellPaintKeyHash, CellMasks> {
public:
    static constexpr size_t kDefaultBudgetBytes = 32u << 20;
    explicit CellPaintCache(size_t budgetBytes = kDefaultBudgetBytes)
        : ByteBoundedCache(budgetBytes) {}
};
