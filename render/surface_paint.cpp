// Painting colours, textures and gradient tables through coverage masks.
#include "render/argb_surface.h"
#include "render/paint_kernels.h"

namespace {

// The part of the work rectangle that is drawable and that every mask covers.
bool PaintArea(const CRect& drawable, std::initializer_list<const MaskView*> masks, CRect& area) {
    area = drawable;
    for (const MaskView* m : masks)
        if (!area.IntersectRect(area, m->rect)) return false;
    return !area.IsRectEmpty();
}

// Walks a mask's rows of an area from its top, a stride apart.
class MaskRows {
public:
    MaskRows(const MaskView& mask, const CRect& area)
        : m_row(mask.PixelAddress(area.TopLeft())), m_stride(mask.stride) {}
    const BYTE* operator*() const { return m_row; }
    void Next() { m_row += m_stride; }

private:
    const BYTE* m_row;
    intptr_t m_stride;
};

// Asks for the pixels of the row painted next, one fetch a cache line: a row is a surface
// width from the last, too far for the processor to see it coming, and painting a row
// reads it first.
void FetchRow(const DWORD* row, int n) {
    constexpr int kLine = 64 / sizeof(DWORD);
    for (int i = 0; i < n; i += kLine) __builtin_prefetch(row + i, 1);
    __builtin_prefetch(row + n - 1, 1);
}

}  // namespace

void CArgbSurface::PaintMask(const MaskView& mask, DWORD colour) {
    SetPaintColor(colour);
    CRect area;
    if (!ClipToDrawable(m_work, area) || !PaintArea(area, {&mask}, area)) return;
    paint::MaskRowPainter painter(colour);
    MaskRows cov(mask, area);
    // The surface's rows run bottom-up: the next row down is one width back.
    DWORD* row = PixelAddress(area.left, area.top);
    for (int y = area.top; y < area.bottom; ++y, row -= m_width, cov.Next()) {
        if (y + 1 < area.bottom) FetchRow(row - m_width, area.Width());
        painter.Paint(row, *cov, area.Width());
    }
}

void CArgbSurface::PaintTwoMasks(const MaskView& mask1, const MaskView& mask2, DWORD colour1,
                                 DWORD colour2) {
    m_paintColour = colour1;
    m_secondColour = colour2;
    CRect area;
    if (!ClipToDrawable(m_work, area) || !PaintArea(area, {&mask1, &mask2}, area)) return;
    paint::TwoMasksRowPainter painter(colour1, colour2);
    MaskRows face(mask1, area), border(mask2, area);
    DWORD* row = PixelAddress(area.left, area.top);
    for (int y = area.top; y < area.bottom; ++y, row -= m_width, face.Next(), border.Next()) {
        if (y + 1 < area.bottom) FetchRow(row - m_width, area.Width());
        painter.Paint(row, *face, *border, area.Width());
    }
}

void CArgbSurface::PaintMaskTexture(const MaskView& mask, const CArgbSurface& source) {
    CRect area;
    if (!ClipToDrawable(m_work, area) || !PaintArea(area, {&mask}, area) ||
        !area.IntersectRect(area, source.GetImageRect()))
        return;
    for (int y = area.top; y < area.bottom; ++y)
        paint::PaintMaskTextureRow(PixelAddress(area.left, y),
                                   mask.PixelAddress(CPoint(area.left, y)),
                                   source.PixelAddress(area.left, y), area.Width());
}

void CArgbSurface::PaintTwoMasksTexture(const MaskView& mask1, const MaskView& mask2,
                                        const CArgbSurface& source1, const CArgbSurface& source2) {
    CRect area;
    if (!ClipToDrawable(m_work, area) || !PaintArea(area, {&mask1, &mask2}, area) ||
        !area.IntersectRect(area, source1.GetImageRect()) ||
        !area.IntersectRect(area, source2.GetImageRect()))
        return;
    for (int y = area.top; y < area.bottom; ++y)
        paint::PaintTwoMasksTextureRow(
            PixelAddress(area.left, y), mask1.PixelAddress(CPoint(area.left, y)),
            mask2.PixelAddress(CPoint(area.left, y)), source1.PixelAddress(area.left, y),
            source2.PixelAddress(area.left, y), area.Width());
}

void CArgbSurface::PaintMaskGradient(const MaskView& mask, const DWORD* colours, int count) {
    // table[k] = GradientAt(255 - k); each pixel = table[mask byte], no blending.
    SetGradientTable(colours, count, 255);
    DWORD table[256];
    for (int k = 0; k < 256; ++k) table[k] = GradientAt(255 - k);
    CRect area;
    if (!ClipToDrawable(m_work, area) || !PaintArea(area, {&mask}, area)) return;
    for (int y = area.top; y < area.bottom; ++y) {
        DWORD* d = PixelAddress(area.left, y);
        const BYTE* m = mask.PixelAddress(CPoint(area.left, y));
        for (int i = 0; i < area.Width(); ++i) d[i] = table[m[i]];
    }
}
