/*
 * Tests for the caption painted on the placeholder picture shown for a missing file. FindInk
 * accepts only pixels that are the caption colour blended over the fill at glyph levels 1..64, and
 * returns the bounding box of every changed pixel. The tests check that the caption is centred,
 * that its height comes from NoFileCaptionHeight for the picture size, that tiny and extreme sizes
 * still paint only allowed colours, and that threads drawing at once get the same image.
 */
#include "render/no_file_caption.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>
#include <vector>

#include "render/argb_color.h"
#include "render/argb_surface.h"
#include "render/glyph_levels.h"
#include "render/glyph_rasterizer.h"
#include "render/no_file_image.h"

namespace {

struct Ink {
    // The box starts inverted, so the first changed pixel sets all four sides. Right and bottom
    // are one past the last changed pixel, and a count of 0 means no ink.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int count = 0;
};

// Where the caption changed the fill, checking that every changed pixel is the caption
// colour over the fill at one of the glyph levels.
Ink FindInk(const std::vector<DWORD>& img, int w, int h) {
    std::set<DWORD> allowed;
    for (int g = 1; g <= 64; ++g)
        allowed.insert(AlphaOver(kNoFileText, kNoFileFill, GlyphLevelToByte(g)));
    Ink ink;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const DWORD p = img[static_cast<size_t>(y * w + x)];
            if (p == kNoFileFill) continue;
            EXPECT_TRUE(allowed.count(p)) << std::hex << p;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x + 1);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y + 1);
            ++ink.count;
        }
    return ink;
}

TEST(NoFileCaptionTest, ProgramRasterizerInstallsTheCaption) {
    ASSERT_NE(&g_glyphRasterizer, nullptr);
    EXPECT_EQ(GetNoFileCaptionPainter(), &PaintNoFileCaption);
}

TEST(NoFileCaptionTest, CaptionIsCentredAndSizedToThePicture) {
    struct Case {
        int w, h;
        bool fits;  // the search ends inside the bounds
    };
    const Case cases[] = {{240, 182, true},
                          {720, 486, true},
                          {1920, 1080, true},
                          {120, 200, false},
                          {640, 60, false}};
    for (const Case& c : cases) {
        std::vector<DWORD> img(static_cast<size_t>(c.w * c.h), kNoFileFill);
        PaintNoFileCaption(img.data(), c.w, c.h);
        const Ink ink = FindInk(img, c.w, c.h);
        ASSERT_GT(ink.count, 0) << c.w << "x" << c.h;
        // The bound of 12 on left + right keeps the box centre within 6 pixels of the middle.
        EXPECT_NEAR(ink.left + ink.right, c.w, 12) << c.w << "x" << c.h;
        EXPECT_NEAR(ink.top + ink.bottom, c.h, std::max(8, c.h / 6)) << c.w << "x" << c.h;
        const int cell = NoFileCaptionHeight(c.w, c.h);
        if (c.fits) {
            // When the search fits, the ink is at most three quarters of the width plus 4 wide and
            // at most half the height tall.
            EXPECT_LE(ink.right - ink.left, c.w * 3 / 4 + 4) << c.w << "x" << c.h;
            EXPECT_LE(ink.bottom - ink.top, c.h / 2) << c.w << "x" << c.h;
        }
        EXPECT_GT(cell, 0);
        // In every case, fitting or not, the ink is no taller than the chosen cell height.
        EXPECT_LE(ink.bottom - ink.top, cell);
    }
    // Growing wins over shrinking: a short wide picture grows the text until it is half as
    // wide as the picture, a tall narrow one shrinks it only until it is a third as high.
    EXPECT_GT(NoFileCaptionHeight(640, 60), 80);
    EXPECT_LT(NoFileCaptionHeight(120, 200), 80);
    EXPECT_GE(NoFileCaptionHeight(120, 200), 200 / 3 - 2);
    EXPECT_GE(NoFileCaptionHeight(1920, 1080), 360);
}

TEST(NoFileCaptionTest, PlaceholderOfAnySizeIsSafe) {
    for (const auto& [w, h] :
         std::vector<std::pair<int, int>>{{1, 1}, {3, 2}, {7, 500}, {500, 3}}) {
        const std::vector<DWORD> img = CArgbSurface::MakeNoFileImage(w, h);
        ASSERT_EQ(img.size(), static_cast<size_t>(w * h));
        // FindInk is called only for the per-pixel colour checks it makes.
        FindInk(img, w, h);
    }
}

TEST(NoFileCaptionTest, ThreadsDrawTheSamePlaceholder) {
    const std::vector<DWORD> expected = CArgbSurface::MakeNoFileImage(300, 200);
    std::vector<std::thread> threads;
    std::vector<int> same(3, 0);
    for (int t = 0; t < 3; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 5; ++i)
                same[t] += CArgbSurface::MakeNoFileImage(300, 200) == expected;
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(same, std::vector<int>(3, 5));
}

}  // namespace
