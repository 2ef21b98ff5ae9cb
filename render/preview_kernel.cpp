#include "render/preview_kernel.h"

#include <algorithm>

PreviewBackground PreviewBackgroundForStyle(int style) {
    static constexpr PreviewBackground kStyles[6] = {{102, 51, 4},  {153, 102, 4}, {102, 51, 8},
                                                     {153, 102, 8}, {51, 51, 0},   {102, 102, 0}};
    return kStyles[std::clamp(style, 0, 5)];
}

uint32_t PreviewPixel(const uint32_t* topLeft, ptrdiff_t rowStep, const PreviewSpan& col,
                      const PreviewSpan& row, int x0, int y0, const PreviewBackground& bg) {
    uint64_t sum[3] = {0, 0, 0};  // blue, green, red
    int rowLeft = row.span;
    for (int r = 0; rowLeft > 0; ++r) {
        const int wy = r == 0 ? row.firstWeight : std::min(rowLeft, 16);
        rowLeft -= wy;
        const uint32_t* src = topLeft + r * rowStep;
        int colLeft = col.span;
        for (int c = 0; colLeft > 0; ++c) {
            const int wx = c == 0 ? col.firstWeight : std::min(colLeft, 16);
            colLeft -= wx;
            const uint32_t p = src[c];
            const uint32_t a = p >> 24;
            const uint64_t w = uint64_t(wx) * wy;
            if (a == 255) {
                for (int i = 0; i < 3; ++i) sum[i] += uint64_t((p >> (8 * i)) & 0xFF) * 255 * w;
            } else {
                const uint32_t g = bg.GreyAt(x0 + c, y0 + r);
                for (int i = 0; i < 3; ++i)
                    sum[i] += uint64_t(g * (255 - a) + ((p >> (8 * i)) & 0xFF) * a) * w;
            }
        }
    }
    const uint64_t div = uint64_t(col.span) * row.span * 255;
    return 0xFF000000u | uint32_t(sum[2] / div) << 16 | uint32_t(sum[1] / div) << 8 |
           uint32_t(sum[0] / div);
}
