// The row kernel of the scaled preview gives the same bytes as the per-pixel reference.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "render/preview_kernel.h"

namespace {

// Every case runs with all six background styles, and for each sampled preview row the whole-run
// kernel PreviewRun must give, pixel by pixel, the same value as PreviewPixel called on that
// pixel's own column span.
TEST(PreviewKernelTest, RunMatchesThePixelReference) {
    struct Case {
        int sourceW, sourceH, previewW, previewH;
    } cases[] = {{720, 486, 640, 432}, {720, 486, 97, 61}, {720, 486, 1600, 1200},
                 {33, 17, 33, 17},     {33, 17, 1, 1},     {5, 4, 200, 150},
                 {1920, 1080, 13, 7},  {64, 64, 63, 65}};
    // A fixed seed brings a failing case back on the next run.
    std::mt19937 gen(99);
    for (const Case& c : cases)
        for (int style = 0; style < 6; ++style) {
            // Top-down pixels with every alpha, among them runs of 0 and 255.
            std::vector<uint32_t> px(size_t(c.sourceW) * c.sourceH);
            for (auto& p : px) {
                const uint32_t pick = gen() % 4;
                // About a quarter of the pixels get alpha 0, a quarter alpha 255 and the rest a
                // uniform alpha, so the fully transparent and fully opaque paths are hit as well
                // as blending.
                const uint32_t a = pick == 0 ? 0 : pick == 1 ? 255 : gen() % 256;
                p = a << 24 | (gen() & 0xFFFFFF);
            }
            std::vector<PreviewSpan> cols, rows;
            BuildPreviewSpans(cols, c.previewW, c.sourceW);
            BuildPreviewSpans(rows, c.previewH, c.sourceH);
            const PreviewBackground bg = PreviewBackgroundForStyle(style);
            // The same non-zero offset is added to the source position given to both calls, so
            // anything that depends on position must agree between them.
            const struct { int x, y; } origin{-3, 5};
            std::vector<uint32_t> run(c.previewW);
            // The step keeps about forty rows per case: a 432-row preview steps by 11, and a
            // preview under 40 rows tests every row.
            for (int j = 0; j < c.previewH; j += 1 + c.previewH / 40) {
                const PreviewSpan& row = rows[j];
                // The whole row and a run that starts inside it.
                for (int start : {0, c.previewW / 3}) {
                    // For a 640-wide preview the second run starts at column 213 and covers 427
                    // pixels; a 1-wide preview runs column 0 twice.
                    const int count = c.previewW - start;
                    const uint32_t* topLeft =
                        &px[size_t(row.first) * c.sourceW + cols[start].first];
                    PreviewRun(topLeft, c.sourceW, &cols[start], count, row,
                               origin.x + cols[start].first, origin.y + row.first, bg, run.data());
                    for (int i = 0; i < count; ++i) {
                        const PreviewSpan& col = cols[start + i];
                        const uint32_t want =
                            PreviewPixel(&px[size_t(row.first) * c.sourceW + col.first], c.sourceW,
                                         col, row, origin.x + col.first, origin.y + row.first, bg);
                        ASSERT_EQ(run[i], want) << c.sourceW << "->" << c.previewW << " style "
                                                << style << " at " << start + i << "," << j;
                    }
                }
            }
        }
}

// Each span's first weight lies in 1 to 16 sixteenths of a source pixel, and its pixels must end
// inside the source, whether the preview enlarges or reduces.
TEST(PreviewKernelTest, SpansCoverTheSourceExactly) {
    for (auto [preview, source] : {std::pair{640, 720}, {1600, 720}, {7, 486}, {100, 3}}) {
        std::vector<PreviewSpan> spans;
        BuildPreviewSpans(spans, preview, source);
        for (int i = 0; i < preview; ++i) {
            const PreviewSpan& s = spans[i];
            EXPECT_GE(s.firstWeight, 1);
            EXPECT_LE(s.firstWeight, 16);
            EXPECT_LE(s.first + s.Count(), source) << preview << "/" << source << " at " << i;
        }
    }
}

}  // namespace
