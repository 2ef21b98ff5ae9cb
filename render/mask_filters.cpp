// Box blur and 2 x 2 smoothing of coverage masks.
#include <algorithm>
#include <cstring>
#include <vector>

#include "render/blur_kernel.h"
#include "render/coverage_mask.h"
#include "render/smooth_kernel.h"

void CCoverageMask::BoxBlur(const CCoverageMask& src, int r) {
    CRect w;
    if (!WorkArea(src, w)) return;
    // The work area is checked first, so with no work area nothing is written, even for r <= 0.
    if (r <= 0) {
        CopyOffset(src, 0, 0);
        return;
    }
    const int width = w.Width(), height = w.Height();
    // A radius whose 2r spans the whole width or height clears the work area instead of blurring;
    // for example width 10 and r 5.
    if (2 * r >= width || 2 * r >= height) {
        FillRect(w, 0);
        return;
    }
    // Blurring a mask into itself reads a copy of the source rows.
    std::vector<BYTE> copy;
    // Only an in-place blur needs the copy, because the blur would otherwise read rows it has
    // already written.
    if (&src == this) {
        copy.resize(static_cast<size_t>(width) * height);
        for (int y = 0; y < height; ++y)
            std::memcpy(&copy[static_cast<size_t>(y) * width],
                        PixelAddress(CPoint(w.left, w.top + y)), width);
    }
    // The copy is packed at `width` bytes per row; a different source is read directly at the work
    // area's top-left with its own stride.
    const BYTE* from = copy.empty() ? src.PixelAddress(CPoint(w.left, w.top)) : copy.data();
    const int fromStride = copy.empty() ? src.GetStride() : width;
    blur::BoxBlur(from, fromStride, PixelAddress(CPoint(w.left, w.top)), m_stride, width, height,
                  r);
}

void CCoverageMask::Smooth2x2() {
    CRect w;
    // The smoothing runs in place and only over the work area.
    if (!WorkArea(w)) return;
    smooth::Smooth2x2(PixelAddress(CPoint(w.left, w.top)), m_stride, w.Width(), w.Height());
}
