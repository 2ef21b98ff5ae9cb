// Painting colours, textures and gradient tables through coverage masks.
#include "render/argb_surface.h"
#include "render/coverage_mask.h"
#include "render/paint_kernels.h"

namespace {

// The part of the work rectangle that is drawable and that every mask covers.
bool PaintArea(const CRect& drawable, std::initializer_list<const CCoverageMask*> masks,
               CRect& area) {
    area = drawable;
    for (const CCoverageMask* m : masks)
        if (!area.IntersectRect(area, m->GetRect()) || m->GetStride() == 0) return false;
    return !area.IsRectEmpty();
}

// Walks a mask's rows of an area from its top, a stride apart.
class MaskRows {
public:
    MaskRows(const CCoverageMask& mask, const CRect& area)
        : m_row(mask.PixelAddress(CPoint(area.left, area.top))), m_stride(mask.GetStride()) {}
    const BYTE* operator*() const { return m_row; }
    void Next() { m_row += m_stride; }

private:
    const BYTE* m_row;
    intptr_t m_stride;
};

}  // namespace

void CArgbSurface::PaintMask(const CCoverageMask& mask, DWORD colour) {
    SetPaintColor(colour);
    CRect area;
    if (!ClipToDrawable(m_work, area) || !PaintArea(area, {&mask}, area)) return;
    paint::MaskRowPainter painter(colour);
    MaskRows cov(mask, area);
    // The surface's rows run bottom-up: the next row down is one width back.
    DWORD* row = PixelAddress(area.left, area.top);
    for (int y = area.top; y < area.bottom; ++y, row -= m_width, cov.Next())
        painter.Paint(row, *cov, area.Width());
}

void CArgbSurface::PaintTwoMasks(const CCoverageMask& mask1, const CCoverageMask& mask2,
                                 DWORD colour1, DWORD colour2) {
    m_paintColour = colour1;
    m_secondColour = colour2;
    CRect area;
    if (!ClipToDrawable(m_work, area) || !PaintArea(area, {&mask1, &mask2}, area)) return;
    paint::TwoMasksRowPainter painter(colour1, colour2);
    MaskRows face(mask1, area), border(mask2, area);
    DWORD* row = PixelAddress(area.left, area.top);
    for (int y = area.top; y < area.bottom; ++y, row -= m_width, face.Next(), border.Next())
        painter.Paint(row, *face, *border, area.Width());
}

void CArgbSurface::PaintMaskTexture(const CCoverageMask& mask, const CArgbSurface& source) {
    CRect area;
    if (!ClipToDrawable(m_work, area) || !PaintArea(area, {&mask}, area) ||
        !area.IntersectRect(area, source.GetImageRect()))
        return;
    for (int y = area.top; y < area.bottom; ++y)
        paint::PaintMaskTextureRow(PixelAddress(area.left, y),
                                   mask.PixelAddress(CPoint(area.left, y)),
                                   source.PixelAddress(area.left, y), area.Width());
}

void CArgbSurface::PaintTwoMasksTexture(const CCoverageMask& mask1, const CCoverageMask& mask2,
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

void CArgbSurface::PaintMaskGradient(const CCoverageMask& mask, const DWORD* colours, int count) {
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
