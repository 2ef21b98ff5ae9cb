// Box blur and 2 x 2 smoothing of coverage masks.
#include <algorithm>
#include <cstring>
#include <vector>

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
    auto row = [&](int y) -> const BYTE* {
        if (!copy.empty()) return &copy[static_cast<size_t>(y - w.top) * width];
        return src.PixelAddress(CPoint(w.left, y));
    };
    // Column sums over rows y-r .. y+r of W (rows outside W count as 0); the divisor stays
    // (2r+1)^2 at the edges, so edges fade: out = min(sum / (2r+1)^2, 255).
    std::vector<int> column(width, 0);
    auto addRow = [&](int y, int sign) {
        const BYTE* s = row(y);
        for (int x = 0; x < width; ++x) column[x] += sign * s[x];
    };
    for (int y = w.top; y < w.top + r; ++y) addRow(y, 1);
    const int64_t divisor = static_cast<int64_t>(2 * r + 1) * (2 * r + 1);
    for (int y = w.top; y < w.bottom; ++y) {
        if (y - r - 1 >= w.top) addRow(y - r - 1, -1);
        if (y + r < w.bottom) addRow(y + r, 1);
        int64_t sum = 0;
        for (int x = 0; x < r; ++x) sum += column[x];
        BYTE* d = PixelAddress(CPoint(w.left, y));
        for (int x = 0; x < width; ++x) {
            if (x + r < width) sum += column[x + r];
            d[x] = static_cast<BYTE>(std::min<int64_t>(sum / divisor, 255));
            if (x >= r) sum -= column[x - r];
        }
    }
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
