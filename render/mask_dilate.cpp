// Growth of a coverage mask by a radius with anti-aliased edges and sector skipping.
#include <cstring>
#include <vector>

#include "render/coverage_mask.h"
#include "render/dilate_kernel.h"

void CCoverageMask::Dilate(const CCoverageMask& src, int r) {
    if (r <= 0) {
        CopyOffset(src, 0, 0);
        return;
    }
    CRect w;
    if (!WorkArea(src, w)) return;
    const CRect rect = GetRect();
    // The source is read in this mask's layout: a copy when it is this mask (cleared first)
    // or when it covers another rectangle (zero where it has no bytes).
    std::vector<BYTE> copy;
    const BYTE* from = src.m_bytes.data();
    if (&src == this) {
        copy.assign(m_bytes.begin(), m_bytes.end());
        from = copy.data();
    } else if (src.GetRect() != rect) {
        copy.assign(m_bytes.size(), 0);
        CRect both;
        both.IntersectRect(rect, src.GetRect());
        for (int y = both.top; y < both.bottom; ++y)
            std::memcpy(
                &copy[static_cast<size_t>(y - rect.top) * m_stride + (both.left - rect.left)],
                src.PixelAddress(CPoint(both.left, y)), both.Width());
        from = copy.data();
    }
    // Sources near the mask's edge keep their growth, clipped to the mask.
    w.OffsetRect(-rect.left, -rect.top);
    dilate::Grow(from, m_bytes.data(), m_stride, m_rows, w, r);
}
