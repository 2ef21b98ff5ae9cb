// Box blur and 2 x 2 smoothing of coverage masks.
#include <algorithm>
#include <cstring>
#include <vector>

#include "render/blur_kernel.h"
#include "render/coverage_mask.h"

void CCoverageMask::BoxBlur(const CCoverageMask& src, int r) {
    CRect w;
    if (!WorkArea(src, w)) return;
    if (r <= 0) {
        CopyOffset(src, 0, 0);
        return;
    }
    const int width = w.Width(), height = w.Height();
    if (2 * r >= width || 2 * r >= height) {
        FillRect(w, 0);
        return;
    }
    // Blurring a mask into itself reads a copy of the source rows.
    std::vector<BYTE> copy;
    if (&src == this) {
        copy.resize(static_cast<size_t>(width) * height);
        for (int y = 0; y < height; ++y)
            std::memcpy(&copy[static_cast<size_t>(y) * width],
                        PixelAddress(CPoint(w.left, w.top + y)), width);
    }
    const BYTE* from = copy.empty() ? src.PixelAddress(CPoint(w.left, w.top)) : copy.data();
    const int fromStride = copy.empty() ? src.GetStride() : width;
    blur::BoxBlur(from, fromStride, PixelAddress(CPoint(w.left, w.top)), m_stride, width, height,
                  r);
}

void CCoverageMask::Smooth2x2() {
    // In place from the bottom-right backwards so every read is still the old value:
    // interior (p + left + up + up-left) >> 2; left column (p + up) >> 2; top row
    // (p + left) >> 2; top-left p >> 2 (the edges darken on purpose).
    CRect w;
    if (!WorkArea(w)) return;
    for (int y = w.bottom - 1; y >= w.top; --y) {
        BYTE* p = PixelAddress(CPoint(w.left, y));
        const BYTE* up = y > w.top ? PixelAddress(CPoint(w.left, y - 1)) : nullptr;
        for (int x = w.Width() - 1; x >= 0; --x) {
            int v;
            if (up)
                v = x > 0 ? p[x] + p[x - 1] + up[x] + up[x - 1] : p[x] + up[x];
            else
                v = x > 0 ? p[x] + p[x - 1] : p[x];
            p[x] = static_cast<BYTE>(v >> 2);
        }
    }
}
