/*
 * Hashes cell paint keys and copies mask planes between a canvas and a packed byte block. Capture
 * packs the rows of each written mask over the area into planes one after another, and stores the
 * area relative to the pen. Planes and Restore shift that area by a new pen and walk the planes in
 * the same order through ForEachPlane. The bit order of `written` therefore fixes the layout, and
 * all three must agree on it.
 */
#include "render/cell_paint_cache.h"

#include <cstring>

#include "render/render_canvas.h"

size_t CellPaintKeyHash::operator()(const CellPaintKey& k) const {
    // The glyph hash is the seed, and each integer is folded in by multiply-and-add. The two flags
    // are packed into one value: bit 0 is hollow and bit 1 is soften.
    uint64_t h = GlyphKeyHash()(k.glyph);
    for (const int32_t v :
         {k.thickness, k.borderWidth, k.borderKind, k.shadowDensity, k.shadowDirection,
          k.shadowDistance, static_cast<int32_t>(k.hollow) | static_cast<int32_t>(k.soften) << 1})
        h = h * 0x9E3779B97F4A7C15ull + static_cast<uint32_t>(v);
    // The final xor-shift mixes the high bits of the 64-bit state into the low bits that a size_t
    // may keep.
    return static_cast<size_t>(h ^ (h >> 29));
}

namespace {

// Visits the held masks with their plane in the byte block.
template <class F>
void ForEachPlane(unsigned written, size_t planeBytes, F f) {
    // The plane index counts only the set bits. With written = 0b101, mask 0 sits at offset 0 and
    // mask 2 at planeBytes.
    size_t plane = 0;
    for (int i = 0; i < CRenderCanvas::kMasks; ++i)
        if (written & (1u << i)) f(i, plane++ * planeBytes);
}

}  // namespace

std::shared_ptr<const CellMasks> CellMasks::Capture(const CRenderCanvas& canvas, const CRect& area,
                                                    CPoint pen, unsigned written, int border,
                                                    bool shadow) {
    auto m = std::make_shared<CellMasks>();
    m->area = area;
    m->area.OffsetRect(-pen.x, -pen.y);
    m->written = written;
    m->border = border;
    m->shadow = shadow;
    const size_t width = static_cast<size_t>(area.Width());
    const size_t planeBytes = width * static_cast<size_t>(area.Height());
    size_t planes = 0;
    // A first pass counts the planes, so the block is sized once before any copy.
    ForEachPlane(written, planeBytes, [&](int, size_t) { ++planes; });
    m->bytes.resize(planes * planeBytes);
    ForEachPlane(written, planeBytes, [&](int i, size_t at) {
        const CCoverageMask& mask = canvas.GetMask(i);
        // Rows are read at canvas coordinates through `area`, which is not offset; only the stored
        // copy is made relative to the pen.
        for (int y = area.top; y < area.bottom; ++y)
            std::memcpy(&m->bytes[at + static_cast<size_t>(y - area.top) * width],
                        mask.PixelAddress(CPoint(area.left, y)), width);
    });
    return m;
}

PainterMasks CellMasks::Planes(CPoint pen) const {
    PainterMasks out;
    out.work = true;
    out.border = border;
    out.shadow = shadow;
    out.written = written;
    CRect at = area;
    // Adding the pen turns the stored relative area back into canvas coordinates, so the same
    // masks can be placed at any pen.
    at.OffsetRect(pen);
    const auto width = static_cast<intptr_t>(at.Width());
    const size_t planeBytes = static_cast<size_t>(width) * static_cast<size_t>(at.Height());
    ForEachPlane(written, planeBytes, [&](int i, size_t from) {
        // Each view points into `bytes` with the packed width as its stride, so it is valid only
        // while this object lives.
        out.planes[i] = MaskView(bytes.data() + from, width, at);
    });
    return out;
}

void CellMasks::Restore(std::span<CCoverageMask> masks, CPoint pen) const {
    CRect at = area;
    at.OffsetRect(pen);
    if (at.IsRectEmpty()) return;
    const size_t width = static_cast<size_t>(at.Width());
    const size_t planeBytes = width * static_cast<size_t>(at.Height());
    ForEachPlane(written, planeBytes, [&](int i, size_t from) {
        CCoverageMask& mask = masks[static_cast<size_t>(i)];
        // Row by row down the mask, a stride apart.
        BYTE* row = mask.PixelAddress(at.TopLeft());
        const uint8_t* source = bytes.data() + from;
        // The destination steps by the canvas mask's stride and the source by the packed width.
        for (int y = at.top; y < at.bottom; ++y, row += mask.GetStride(), source += width)
            std::memcpy(row, source, width);
    });
}
