/*
 * Checks CArgbSurface's image drawing: nearest-neighbour scaling and clipping in DrawImage, and
 * its blend and colour-key flags. It covers the placeholder drawn for a null picture and the
 * global caption painter seam, tile anchoring in TileImage, and the background patterns
 * CompositeOverPattern shows under translucent pixels. Tests that swap the caption painter fetch
 * the installed one first and put it back, so later tests draw with it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "render/argb_surface.h"
#include "render/no_file_image.h"

namespace {

TEST(SurfaceImage, DrawImageScalesNearest) {
    CArgbSurface s(CSize(8, 8), CSize(0, 0));
    const DWORD src[2 * 2] = {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004};
    // Each destination pixel takes source column (x - left) * srcW / width; for x = 3 that is (3 -
    // 1) * 2 / 4 = 1. The rect's right and bottom are exclusive, so (5, 4) stays 0.
    s.DrawImage(src, CRect(1, 1, 5, 5), 2, 2, false, false, 0);
    EXPECT_EQ(s.GetPixel(CPoint(1, 1)), src[0]);
    EXPECT_EQ(s.GetPixel(CPoint(2, 2)), src[0]);
    EXPECT_EQ(s.GetPixel(CPoint(3, 2)), src[1]);
    EXPECT_EQ(s.GetPixel(CPoint(4, 4)), src[3]);
    EXPECT_EQ(s.GetPixel(CPoint(5, 4)), 0u);
    // Downscale 5 -> 2: columns 0 and 2 (x * 5 / 2).
    const DWORD row[5] = {10, 11, 12, 13, 14};
    s.DrawImage(row, CRect(0, 0, 2, 1), 5, 1, false, false, 0);
    EXPECT_EQ(s.GetPixel(CPoint(0, 0)), 10u);
    EXPECT_EQ(s.GetPixel(CPoint(1, 0)), 12u);
    // Clipped on the left: the visible part keeps its source columns.
    s.DrawImage(src, CRect(-1, 6, 1, 7), 2, 1, false, false, 0);
    EXPECT_EQ(s.GetPixel(CPoint(0, 6)), src[1]);
}

TEST(SurfaceImage, DrawImageBlendAndKey) {
    CArgbSurface s(CSize(4, 1), CSize(0, 0));
    s.FillRect(CRect(0, 0, 4, 1), 0xFF0000FF);
    const DWORD src[4] = {0x80FF0000, 0x00FF0000, 0xFF00FF00, 0xFF123456};
    // Half alpha mixes over the blue fill, alpha 0 leaves the fill, opaque replaces it, and the
    // key colour is not drawn even though it is opaque.
    s.DrawImage(src, CRect(0, 0, 4, 1), 4, 1, true, true, 0xFF123456);
    EXPECT_EQ(s.GetPixel(CPoint(0, 0)), ImageOverArgb(0x80FF0000, 0xFF0000FF));
    EXPECT_EQ(s.GetPixel(CPoint(1, 0)), 0xFF0000FFu);
    EXPECT_EQ(s.GetPixel(CPoint(2, 0)), 0xFF00FF00u);
    EXPECT_EQ(s.GetPixel(CPoint(3, 0)), 0xFF0000FFu);  // key colour skipped
}

TEST(SurfaceImage, MissingPictureDrawsThePlaceholder) {
    CArgbSurface s(CSize(30, 20), CSize(0, 0));
    // A null source draws the placeholder whatever source size is passed.
    s.DrawImage(nullptr, CRect(0, 0, 30, 20), 0, 0, false, false, 0);
    EXPECT_EQ(s.GetPixel(CPoint(0, 0)), kNoFileFill);
    EXPECT_EQ(s.GetPixel(CPoint(29, 19)), kNoFileFill);
    const std::vector<DWORD> img = CArgbSurface::MakeNoFileImage(240, 182);
    ASSERT_EQ(img.size(), 240u * 182u);
    // A zero dimension yields no pixels at all.
    EXPECT_TRUE(CArgbSurface::MakeNoFileImage(0, 5).empty());
}

TEST(SurfaceImage, PlaceholderCaptionGoesThroughTheGlyphSeam) {
    const NoFileCaptionPainter installed = GetNoFileCaptionPainter();
    // With stride 4 and a 2 x 2 rect from (-1, -1), bits[5] = 255 lands on pixel (0, 0); the
    // glyph's other three pixels fall outside the 3 x 2 image.
    SetNoFileCaptionPainter([](DWORD* pixels, int w, int h) {
        static const uint8_t bits[2 * 4] = {255, 128, 0, 0, 64, 255, 0, 0};
        CompositeNoFileGlyph(pixels, w, h, GreyGlyph{bits, 4, CRect(-1, -1, 1, 1)}, 0, 0);
    });
    const std::vector<DWORD> img = CArgbSurface::MakeNoFileImage(3, 2);
    // Restored right after the image is made, before any check, so later tests see the installed
    // painter.
    SetNoFileCaptionPainter(installed);
    // Glyph pixels outside the array are skipped; the full level gives 0xB4FF9E73.
    EXPECT_EQ(img[0], 0xB4FF9E73u);
    EXPECT_EQ(img[1], kNoFileFill);
    EXPECT_EQ(img[3], kNoFileFill);
}

TEST(SurfaceImage, PlaceholderDrawnAgainFollowsTheInstalledCaption) {
    const NoFileCaptionPainter installed = GetNoFileCaptionPainter();
    auto drawn = [] {
        CArgbSurface s(CSize(3, 2), CSize(0, 0));
        s.DrawImage(nullptr, CRect(0, 0, 3, 2), 1, 1, false, false, 0);
        return s.GetPixel(CPoint(0, 0));
    };
    SetNoFileCaptionPainter(nullptr);
    // Each change of painter must show on the very next draw, so nothing drawn under an earlier
    // painter may be reused.
    EXPECT_EQ(drawn(), kNoFileFill);
    SetNoFileCaptionPainter([](DWORD* pixels, int, int) { pixels[0] = 0xFF010203u; });
    EXPECT_EQ(drawn(), 0xFF010203u);
    SetNoFileCaptionPainter(nullptr);
    EXPECT_EQ(drawn(), kNoFileFill);
    SetNoFileCaptionPainter(installed);
    // Each size has its own placeholder: the caption sits where that size puts it.
    for (const CSize size : {CSize(300, 200), CSize(40, 30), CSize(300, 200), CSize(1100, 1000)}) {
        // Sampling every seventh row and third column keeps the 1100 x 1000 case cheap.
        CArgbSurface s(size, CSize(0, 0));
        s.DrawImage(nullptr, CRect(CPoint(0, 0), size), 1, 1, false, false, 0);
        const std::vector<DWORD> expected = CArgbSurface::MakeNoFileImage(size.cx, size.cy);
        for (int y = 0; y < size.cy; y += 7)
            for (int x = 0; x < size.cx; x += 3)
                ASSERT_EQ(s.GetPixel(CPoint(x, y)), expected[y * size.cx + x]) << x << "," << y;
    }
}

TEST(SurfaceImage, TilesAnchorAtMultiplesOfTheTile) {
    CArgbSurface s(CSize(7, 5), CSize(0, 0));
    // With this origin the 7 x 5 surface covers x from -5 to 1 and y from 3 to 7.
    s.SetOrigin(CPoint(-5, 3), false);
    s.ResetClip();
    const DWORD tile[3 * 2] = {1, 2, 3, 4, 5, 6};
    s.TileImage(tile, 3, 2, false);
    // C truncation starts the tiles at 3 * (-5 / 3) = -3 and 2 * (3 / 2) = 2, so columns
    // -5 and -4 stay untouched and row 3 shows the tile's second row.
    EXPECT_EQ(s.GetPixel(CPoint(-5, 4)), 0u);
    EXPECT_EQ(s.GetPixel(CPoint(-3, 3)), 4u);
    EXPECT_EQ(s.GetPixel(CPoint(-1, 3)), 6u);
    // (0, 4) is a whole tile from -3 and from 2, so it shows the tile's first pixel; (1, 5) is
    // column 1, row 1, giving 5.
    EXPECT_EQ(s.GetPixel(CPoint(0, 4)), 1u);
    EXPECT_EQ(s.GetPixel(CPoint(1, 5)), 5u);
    // A null tile must return without drawing or faulting.
    s.TileImage(nullptr, 3, 2, false);
}

TEST(SurfaceImage, PatternsUnderTranslucentPixels) {
    struct Case {
        int style;
        CPoint p;
        DWORD src, expected;
    };
    // A transparent source shows the pattern's grey or black, and -1 and -9 must get the same
    // colours as 0 and 8. An opaque source passes through. 0x80FF0000 over the 0x404040 grey gives
    // red 0x9F and green and blue 0x1F. Style 7 leaves the source pixel as it is, alpha included.
    const Case cases[] = {
        {0, {0, 0}, 0x00FF0000, 0xFF404040},  {0, {8, 0}, 0x00FF0000, 0xFF000000},
        {0, {-1, 0}, 0x00FF0000, 0xFF404040}, {0, {-9, 0}, 0x00FF0000, 0xFF000000},
        {1, {1, 2}, 0x00FF0000, 0xFF808080},  {1, {2, 2}, 0x00FF0000, 0xFF000000},
        {2, {5, 5}, 0x00FF0000, 0xFF000000},  {3, {2, 2}, 0x00FF0000, 0xFF404040},
        {3, {1, 1}, 0x00000000, 0xFF808080},  {0, {0, 0}, 0xFF123456, 0xFF123456},
        {0, {0, 0}, 0x80FF0000, 0xFF9F1F1F},  {7, {0, 0}, 0x80FF0000, 0x80FF0000},
    };
    for (const Case& c : cases) {
        CArgbSurface src(CSize(4, 4), CSize(0, 0)), dst(CSize(4, 4), CSize(0, 0));
        // Both origins move to the case's point so the 4 x 4 surfaces include it, negative
        // coordinates too.
        src.SetOrigin(c.p, false);
        dst.SetOrigin(c.p, false);
        src.SetPixel(c.p, c.src);
        dst.CompositeOverPattern(src, CRect(c.p, CSize(1, 1)), c.style);
        EXPECT_EQ(dst.GetPixel(c.p), c.expected) << c.style << " " << c.p.x << "," << c.p.y;
    }
}

}  // namespace
