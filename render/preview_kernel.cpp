/*
 * Turns the mapping of preview pixels onto source pixels into span tables in sixteenths of a
 * pixel, and averages the source pixels under a span into one opaque preview pixel over a grey
 * background. BuildPreviewSpans fills the column and row tables that PreviewPixel and PreviewRun
 * read. PreviewRun handles a run of one preview row: it sums each source column down the rows
 * once, then weights those column sums across, so neighbouring preview pixels share the work.
 * Every sum is an exact integer, so the order of summing does not change the result.
 */
#include "render/preview_kernel.h"

#include <algorithm>
#include <vector>

// Each entry is {first grey, second grey, mask}: mask 4 or 8 alternates the two greys in 4- or
// 8-pixel squares, and mask 0 gives the flat first grey.
PreviewBackground PreviewBackgroundForStyle(int style) {
    static constexpr PreviewBackground kStyles[6] = {{102, 51, 4},  {153, 102, 4}, {102, 51, 8},
                                                     {153, 102, 8}, {51, 51, 0},   {102, 102, 0}};
    // A style out of range takes the nearest end: -1 gives style 0, and 9 gives style 5.
    return kStyles[std::clamp(style, 0, 5)];
}

// Example with preview 3 over source 10, pixel 1: s = 160/3 = 53 and e = 320/3 = 106, so first =
// 3, span = 53 and firstWeight = min(53, 16 - 5) = 11. The span touches Count() = 4 columns (3 to
// 6), weighted 11, 16, 16 and 10.
void BuildPreviewSpans(std::vector<PreviewSpan>& spans, int preview, int source) {
    spans.resize(preview);
    for (int i = 0; i < preview; ++i) {
        // The product is formed in 64 bits, so large sources cannot overflow int before the
        // division.
        const int s = int(int64_t(i) * 16 * source / preview);
        const int e = int(int64_t(i + 1) * 16 * source / preview);
        PreviewSpan& sp = spans[i];
        sp.first = s >> 4;
        sp.span = e - s;
        // Enlarged more than 16 times a pixel may cover no sixteenth: it shows its source
        // pixel whole rather than dividing by zero.
        if (sp.span == 0) sp.span = 1;
        // The cap applies when the whole span lies inside one source pixel. With preview 20 over
        // source 10, pixel 0 has span 8, so its weight is 8 and not 16.
        sp.firstWeight = std::min(sp.span, 16 - (s & 15));
    }
}

// Each weight is wx*wy, and the 255 in the divisor cancels the alpha scale. An opaque channel of
// 200 gives 200*255*w / (w*255) = 200, and a fully transparent pixel over grey 102 gives 102. The
// spans are never 0, so the divisor is never 0.
uint32_t PreviewPixel(const uint32_t* topLeft, ptrdiff_t rowStep, const PreviewSpan& col,
                      const PreviewSpan& row, int x0, int y0, const PreviewBackground& bg) {
    uint64_t sum[3] = {0, 0, 0};  // blue, green, red
    int rowLeft = row.span;
    // The first row takes firstWeight, the middle rows 16 each and the last row what is left, so
    // the row weights add up to exactly row.span.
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
            // This is the general formula with a = 255, which needs no background grey.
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

void PreviewRun(const uint32_t* topLeft, ptrdiff_t rowStep, const PreviewSpan* cols, int count,
                const PreviewSpan& row, int sx0, int sy0, const PreviewBackground& bg,
                uint32_t* out) {
    if (count <= 0) return;
    const int base = cols[0].first;
    // width counts every source column the run touches. With the spans above, pixel 1 covers
    // columns 3 to 6 and pixel 2 covers 6 to 9, so width = 6 + 4 - 3 = 7.
    const int width = cols[count - 1].first + cols[count - 1].Count() - base;
    // Vertical sums per source column and channel: sum of wy * (g*(255-a) + c*a).
    thread_local std::vector<uint64_t> columns;
    columns.assign(size_t(width) * 3, 0);
    int rowLeft = row.span;
    for (int r = 0; rowLeft > 0; ++r) {
        const uint32_t wy = r == 0 ? row.firstWeight : std::min(rowLeft, 16);
        rowLeft -= wy;
        const uint32_t* src = topLeft + r * rowStep;
        const int y = sy0 + r;
        uint64_t* acc = columns.data();
        for (int c = 0; c < width; ++c, acc += 3) {
            const uint32_t p = src[c];
            const uint32_t a = p >> 24, ga = bg.GreyAt(sx0 + c, y) * (255 - a);
            // A single term is at most 16 * 65025, which fits in 32 bits. The sums over the rows
            // are kept in 64 bits.
            acc[0] += wy * (ga + (p & 0xFF) * a);
            acc[1] += wy * (ga + ((p >> 8) & 0xFF) * a);
            acc[2] += wy * (ga + ((p >> 16) & 0xFF) * a);
        }
    }
    for (int i = 0; i < count; ++i) {
        const PreviewSpan& col = cols[i];
        // Spans that share a source column read the same column sum, each with its own wx.
        const uint64_t* acc = columns.data() + size_t(col.first - base) * 3;
        uint64_t sum[3] = {0, 0, 0};
        int colLeft = col.span;
        for (int c = 0; colLeft > 0; ++c, acc += 3) {
            const uint64_t wx = c == 0 ? col.firstWeight : std::min(colLeft, 16);
            colLeft -= int(wx);
            sum[0] += wx * acc[0];
            sum[1] += wx * acc[1];
            sum[2] += wx * acc[2];
        }
        const uint64_t div = uint64_t(col.span) * row.span * 255;
        out[i] = 0xFF000000u | uint32_t(sum[2] / div) << 16 | uint32_t(sum[1] / div) << 8 |
                 uint32_t(sum[0] / div);
    }
}
