// The scaled preview: exact at 1:1, area averages when reduced, the background patterns
// behind transparency, and incremental updates of the dirty part only.
#include <gtest/gtest.h>

#include <vector>

#include "devices/options.h"
#include "render/scaled_preview.h"

namespace {

// A fixed scramble of the coordinates, so every test fills the same pixels.
uint32_t Hash(int x, int y) {
    return uint32_t(x) * 2654435761u ^ uint32_t(y) * 40503u ^ 0x5bd1e995u;
}

// Alpha bits come from the hash only where alphaMask has them, then alphaOr is set: (0,
// 0xFF000000) gives opaque pixels, (0xFF000000, 0) every alpha.
void FillSource(CArgbSurface& s, uint32_t alphaMask, uint32_t alphaOr) {
    for (int y = 0; y < s.GetSize().cy; ++y)
        for (int x = 0; x < s.GetSize().cx; ++x)
            s.SetPixel({x, y}, (Hash(x, y) & (alphaMask | 0xFFFFFF)) | alphaOr);
}

// Each style names two greys and the coordinate bit that alternates them: bit 4 gives 4-pixel
// checker cells, bit 8 gives 8-pixel cells, and styles 4 and 5 are flat. Style 0 gives 102 at (0,
// 0) and 51 at (4, 0).
int Grey(int style, int x, int y) {
    const int pairs[6][3] = {{102, 51, 4},  {153, 102, 4}, {102, 51, 8},
                             {153, 102, 8}, {51, 51, 0},   {102, 102, 0}};
    const int* p = pairs[style];
    return ((x ^ y) & p[2]) == 0 ? p[0] : p[1];
}

// One channel of a source pixel over the background, times 255.
uint64_t Composited255(uint32_t p, int shift, int grey) {
    // Opaque pixels return the channel times 255 exactly; otherwise the grey shows through in
    // proportion to 255 - alpha, so alpha 0 gives grey * 255. Callers divide by 255 at the end.
    const uint64_t a = p >> 24, c = (p >> shift) & 0xFF;
    return a == 255 ? c * 255 : grey * (255 - a) + c * a;
}

// `preview` of `source` at `size`, rendered once.
void Show(CScaledPreview& preview, CArgbSurface& source, CSize size) {
    preview.SetSource(&source);
    preview.SetSize(size);
    preview.Render();
}

class ScaledPreviewTest : public ::testing::Test {
protected:
    // Tests change the global background pattern, so each one puts it back to 2 afterwards.
    void TearDown() override { g_options.BackgroundPattern = 2; }
};

TEST_F(ScaledPreviewTest, OneToOneAndBeyondSixteenTimesShowWholeSourcePixels) {
    // Each preview pixel is the source pixel its 1/16-pixel position falls in.
    const struct {
        CSize source, preview, capacity;
    } cases[] = {
        {{37, 23}, {37, 23}, {100, 100}},  // 1:1 copies opaque pixels exactly
        {{3, 2}, {100, 64}, {100, 64}},    // enlarged beyond sixteen times
    };
    for (const auto& c : cases) {
        CArgbSurface source(c.source, CSize(0, 0));
        FillSource(source, 0, 0xFF000000);
        CScaledPreview preview(c.capacity);
        Show(preview, source, c.preview);
        const int S = c.source.cx, T = c.source.cy, P = c.preview.cx, Q = c.preview.cy;
        for (int y = 0; y < Q; ++y)
            for (int x = 0; x < P; ++x) {
                // Position in sixteenths, then down to a whole pixel: enlarging 3 to 100, x 50
                // gives 50 * 48 / 100 = 24, which is source pixel 1.
                const int sx = x * 16 * S / P >> 4, sy = y * 16 * T / Q >> 4;
                ASSERT_EQ(preview.GetImage().GetPixel({x, y}), source.GetPixel({sx, sy}))
                    << P << "x" << Q << " at " << x << "," << y;
            }
        // A full render leaves nothing marked dirty.
        EXPECT_TRUE(preview.GetImage().GetDirtyRect().IsRectEmpty()) << P << "x" << Q;
    }
}

TEST_F(ScaledPreviewTest, ReducedPixelsAreWeightedAverages) {
    struct Case {
        CSize source, preview;
        int style;
    } cases[] = {
        {{40, 30}, {20, 15}, 2},  // halving: 2 x 2 blocks
        {{40, 30}, {13, 7}, 0},   // fractional weights
        {{30, 20}, {45, 50}, 3},  // enlarged
        {{12, 9}, {12, 9}, 1},    // 1:1 over the background
    };
    for (const Case& c : cases) {
        g_options.BackgroundPattern = c.style;
        CArgbSurface source(c.source, CSize(0, 0));
        FillSource(source, 0xFF000000, 0);  // every alpha
        CScaledPreview preview(CSize(64, 64));
        Show(preview, source, c.preview);
        const int S = c.source.cx, T = c.source.cy, P = c.preview.cx, Q = c.preview.cy;
        for (int j = 0; j < Q; ++j)
            for (int i = 0; i < P; ++i) {
                // Weights straight from the 1/16-pixel boundaries of this preview pixel.
                const int x0 = i * 16 * S / P, x1 = (i + 1) * 16 * S / P;
                const int y0 = j * 16 * T / Q, y1 = (j + 1) * 16 * T / Q;
                uint64_t sum[3] = {};
                // Every source pixel the span touches is weighted by its overlap in sixteenths:
                // reducing 40 to 13, preview column 0 spans 0 to 49, so columns 0 to 2 weigh 16
                // each and column 3 weighs 1.
                for (int y = y0 >> 4; y * 16 < y1; ++y)
                    for (int x = x0 >> 4; x * 16 < x1; ++x) {
                        const int wx = std::min(x1, x * 16 + 16) - std::max(x0, x * 16);
                        const int wy = std::min(y1, y * 16 + 16) - std::max(y0, y * 16);
                        for (int k = 0; k < 3; ++k)
                            sum[k] +=
                                Composited255(source.GetPixel({x, y}), 8 * k, Grey(c.style, x, y)) *
                                wx * wy;
                    }
                // The total weight times 255 undoes the scale of Composited255, and the expected
                // value truncates under integer division.
                const uint64_t div = uint64_t(x1 - x0) * (y1 - y0) * 255;
                // k = 0, 1, 2 are the channels at shifts 0, 8 and 16, so sum[2] goes back into the
                // top colour byte.
                const uint32_t want = 0xFF000000u | uint32_t(sum[2] / div) << 16 |
                                      uint32_t(sum[1] / div) << 8 | uint32_t(sum[0] / div);
                ASSERT_EQ(preview.GetImage().GetPixel({i, j}), want)
                    << c.preview.cx << "x" << c.preview.cy << " at " << i << "," << j;
            }
    }
}

TEST_F(ScaledPreviewTest, HalvingAveragesTwoByTwoBlocks) {
    CArgbSurface source(CSize(4, 2), CSize(0, 0));
    const uint32_t px[2][4] = {{0xFF000000, 0xFF040404, 0xFFFF0000, 0xFFFF0000},
                               {0xFF080808, 0xFF0C0C0C, 0xFF0000FF, 0xFF00FF00}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) source.SetPixel({x, y}, px[y][x]);
    CScaledPreview preview(CSize(8, 8));
    Show(preview, source, CSize(2, 1));
    // Each 2 x 2 block averages with truncation: greys 0, 4, 8 and 12 give 6, and the right
    // block's red 510 / 4 gives 0x7F while its green and blue 255 / 4 give 0x3F.
    EXPECT_EQ(preview.GetImage().GetPixel({0, 0}), 0xFF060606u);
    EXPECT_EQ(preview.GetImage().GetPixel({1, 0}), 0xFF7F3F3Fu);
}

TEST_F(ScaledPreviewTest, TransparentSourceShowsEachPattern) {
    for (int style = 0; style < 6; ++style) {
        g_options.BackgroundPattern = style;
        CArgbSurface source(CSize(32, 32), CSize(0, 0));  // all transparent
        CScaledPreview preview(CSize(32, 32));
        Show(preview, source, CSize(32, 32));
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const uint32_t g = Grey(style, x, y);
                ASSERT_EQ(preview.GetImage().GetPixel({x, y}), 0xFF000000u | g << 16 | g << 8 | g)
                    << style;
            }
        // Reduced 16 times: each pixel averages whole checker cells.
        preview.SetSize(CSize(2, 2));
        preview.Render();
        // Checkered styles put equal counts of both greys in a 16 x 16 block, and (0, 15) lies on
        // the other grey, so the mean is their integer average; flat styles keep their single
        // grey.
        const int mean =
            style >= 4 ? Grey(style, 0, 0) : (Grey(style, 0, 0) + Grey(style, 0, 15)) / 2;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                EXPECT_EQ(preview.GetImage().GetPixel({x, y}) & 0xFF, uint32_t(mean)) << style;
    }
}

// One preview pixel takes all 720 x 486 weighted source pixels, and staying white shows the sum
// holds that many.
TEST_F(ScaledPreviewTest, StrongReductionDoesNotOverflow) {
    CArgbSurface source(CSize(720, 486), CSize(0, 0));
    source.FillRect(source.GetImageRect(), 0xFFFFFFFF);
    CScaledPreview preview(CSize(4, 4));
    Show(preview, source, CSize(1, 1));
    EXPECT_EQ(preview.GetImage().GetPixel({0, 0}), 0xFFFFFFFFu);
}

TEST_F(ScaledPreviewTest, OnlyTheTrackedDirtyPartIsRecomputed) {
    CArgbSurface source(CSize(40, 40), CSize(0, 0));
    FillSource(source, 0, 0xFF000000);
    CScaledPreview preview(CSize(64, 64));
    Show(preview, source, CSize(20, 20));
    const CArgbSurface& img = preview.GetImage();
    const uint32_t before = img.GetPixel({15, 15});

    source.FillRect(source.GetImageRect(), 0xFF0000FF);
    // Only the rect added next is dirty, though the whole source changed.
    source.ClearDirtyRect();
    source.AddDirtyRect(CRect(3, 5, 7, 9));  // preview (1, 2, 4, 5) after rounding outward
    preview.TrackSourceDirty();
    // Halving maps x 3..7 to 1.5..3.5 and y 5..9 to 2.5..4.5, which round outward to (1, 2, 4, 5).
    EXPECT_EQ(img.GetDirtyRect(), CRect(1, 2, 4, 5));
    preview.Render();
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool inside = CRect(1, 2, 4, 5).PtInRect({x, y});
            if (inside) {
                EXPECT_EQ(img.GetPixel({x, y}), 0xFF0000FFu) << x << "," << y;
            }
        }
    // A pixel outside the tracked rect keeps its old value although its source turned blue.
    EXPECT_EQ(img.GetPixel({15, 15}), before);

    // A new source size rebuilds the tables and repaints everything.
    CArgbSurface bigger(CSize(80, 80), CSize(0, 0));
    bigger.FillRect(bigger.GetImageRect(), 0xFF00FF00);
    preview.SetSource(&bigger);
    preview.Render();
    EXPECT_EQ(img.GetPixel({15, 15}), 0xFF00FF00u);
}

TEST_F(ScaledPreviewTest, SizesAndStylesAreClamped) {
    CScaledPreview preview(CSize(2000, 1300));
    preview.SetSize(CSize(5000, 5000));
    // A 2000 x 1300 capacity still caps the size at 1600 x 1200, a negative width becomes 0, and a
    // smaller capacity caps the size at itself.
    EXPECT_EQ(preview.GetSize(), CSize(1600, 1200));
    preview.SetSize(CSize(-3, 10));
    EXPECT_EQ(preview.GetSize(), CSize(0, 10));
    CScaledPreview small(CSize(100, 50));
    small.SetSize(CSize(400, 400));
    EXPECT_EQ(small.GetSize(), CSize(100, 50));

    g_options.BackgroundPattern = 77;
    CArgbSurface source(CSize(8, 8), CSize(0, 0));
    Show(small, source, CSize(8, 8));  // style 5: flat 102
    EXPECT_EQ(small.GetImage().GetPixel({0, 0}), 0xFF666666u);
    // Without a source nothing happens.
    CScaledPreview none(CSize(8, 8));
    none.SetSize(CSize(8, 8));
    none.Render();
    // Without a source Render does nothing, so the dirty rect stays set.
    EXPECT_FALSE(none.GetImage().GetDirtyRect().IsRectEmpty());
}

}  // namespace
