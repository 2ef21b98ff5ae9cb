/*
 * Exercises CArgbSurface, a bottom-up pixel buffer addressed in logical coordinates through a
 * movable origin. A clip rectangle limits fills and transfers, a work rectangle is derived from
 * the clip and margin, and a dirty rectangle collects what changed. Moving the origin either
 * dirties the whole image or scrolls the pixels and dirties only the exposed strip. Further cases
 * cover row, rectangle and column transfers, alpha editing, and a 256-entry gradient palette that
 * FillLinearGradient indexes.
 */
#include "render/argb_surface.h"

#include <gtest/gtest.h>

#include <vector>

#include "devices/frame_geometry.h"

namespace {

// Pixel values that name their own logical position.
DWORD Tag(int x, int y) {
    // y + 100 sits above bit 12 and x + 100 below it under an opaque alpha, so each small
    // coordinate, including negative ones down to -100, gets its own value.
    return 0xFF000000u | static_cast<DWORD>((y + 100) << 12 | (x + 100));
}

// Walks the image rectangle in logical coordinates, so the tags stay valid however the origin was
// set.
void FillTags(CArgbSurface& s) {
    const CRect r = s.GetImageRect();
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) s.SetPixel(CPoint(x, y), Tag(x, y));
}

// An 8x5 surface with a 3x2 margin starts at origin 0 with clip and work covering the image and
// nothing dirty.
TEST(ArgbSurface, ConstructionAndAddressing) {
    CArgbSurface s(CSize(8, 5), CSize(3, 2));
    EXPECT_EQ(s.GetSize(), CSize(8, 5));
    EXPECT_EQ(s.GetMargin(), CSize(3, 2));
    EXPECT_EQ(s.GetOrigin(), CPoint(0, 0));
    EXPECT_EQ(s.GetClipRect(), CRect(0, 0, 8, 5));
    EXPECT_EQ(s.GetWorkRect(), CRect(0, 0, 8, 5));
    EXPECT_TRUE(s.GetDirtyRect().IsRectEmpty());
    // Bottom-up rows: the top-left pixel starts the last memory row.
    EXPECT_EQ(s.PixelAddress(0, 0), s.GetBits() + 4 * 8);
    // Rows lie 8 pixels apart, so the margin does not widen the stride.
    EXPECT_EQ(s.PixelAddress(0, 1), s.GetBits() + 3 * 8);
    // Without scrolling, logical (10,20) takes over the address of (0,0), (17,24) ends the first
    // memory row, and the whole new image rectangle becomes dirty.
    s.SetOrigin(CPoint(10, 20), false);
    EXPECT_EQ(s.PixelAddress(10, 20), s.GetBits() + 4 * 8);
    EXPECT_EQ(s.PixelAddress(17, 24), s.GetBits() + 7);
    EXPECT_EQ(s.GetDirtyRect(), CRect(10, 20, 18, 25));
}

TEST(ArgbSurface, ClipWorkAndDirtyRects) {
    CArgbSurface s(CSize(10, 10), CSize(4, 4));
    // SetClip keeps only the part inside the image and returns false when nothing is left.
    EXPECT_TRUE(s.SetClip(CRect(-5, 2, 6, 30)));
    EXPECT_EQ(s.GetClipRect(), CRect(0, 2, 6, 10));
    EXPECT_FALSE(s.SetClip(CRect(20, 20, 30, 30)));
    s.ResetClip();
    CRect r(-3, -3, 4, 4);
    s.SetClip(CRect(1, 1, 9, 9));
    // ClipRectTo intersects the rectangle with the current clip in place.
    s.ClipRectTo(r);
    EXPECT_EQ(r, CRect(1, 1, 4, 4));
    // Work = rect within the clip grown by the margin.
    EXPECT_TRUE(s.SetWorkRect(CRect(-10, -10, 100, 5)));
    EXPECT_EQ(s.GetWorkRect(), CRect(-3, -3, 13, 5));
    // A request that misses the clip returns false.
    EXPECT_FALSE(s.SetWorkRect(CRect(14, 0, 20, 5)));
    // The dirty rectangle is bounded by the image, not by the clip, so the result starts at 0
    // rather than 1.
    s.AddDirtyRect(CRect(-5, -5, 3, 3));
    EXPECT_EQ(s.GetDirtyRect(), CRect(0, 0, 3, 3));
    s.InvalidateFrame();  // not limited to the image
    EXPECT_EQ(s.GetDirtyRect(), g_frameRect);
    s.ClearDirtyRect();
    EXPECT_TRUE(s.GetDirtyRect().IsRectEmpty());
}

// Scrolling keeps every pixel at its logical position and dirties only the newly exposed strip, or
// the whole new rectangle when both axes move.
TEST(ArgbSurface, ScrollingKeepsLogicalPixels) {
    struct Case {
        CPoint to;
        CRect dirty;
    };
    const Case cases[] = {
        {CPoint(0, 10), CRect(0, 30, 16, 40)},  // down by 10: a 10-row strip
        {CPoint(0, -4), CRect(0, -4, 16, 0)},
        {CPoint(3, 0), CRect(16, 0, 19, 30)},
        {CPoint(-5, 0), CRect(-5, 0, 0, 30)},
        {CPoint(2, 2), CRect(2, 2, 18, 32)},  // corner move: the whole new rectangle
    };
    for (const Case& c : cases) {
        CArgbSurface s(CSize(16, 30), CSize(0, 0));
        FillTags(s);
        s.SetOrigin(c.to, true);
        EXPECT_EQ(s.GetDirtyRect(), c.dirty) << c.to.x << "," << c.to.y;
        CRect kept;
        // Only the overlap of the old and new image rectangles still holds tagged pixels.
        kept.IntersectRect(CRect(0, 0, 16, 30), s.GetImageRect());
        for (int y = kept.top; y < kept.bottom; ++y)
            for (int x = kept.left; x < kept.right; ++x)
                ASSERT_EQ(s.GetPixel(CPoint(x, y)), Tag(x, y)) << x << "," << y;
    }
}

// Each rectangle crosses a different clip edge, covers everything, or lies wholly outside the
// image; pixels outside clip and rectangle must stay 0, so a new surface starts zeroed.
TEST(ArgbSurface, FillRectClipsAtEveryEdge) {
    const CRect rects[] = {{-5, 2, 3, 4},    {6, 2, 40, 4}, {2, -9, 4, 1}, {2, 4, 4, 99},
                           {-9, -9, 99, 99}, {8, 0, 12, 6}, {0, 6, 8, 9}};
    for (const CRect& rect : rects) {
        CArgbSurface s(CSize(8, 6), CSize(2, 2));
        s.SetOrigin(CPoint(0, 0), false);
        s.SetClip(CRect(1, 1, 7, 5));
        s.FillRect(rect, 0xFF112233);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x) {
                CRect expected;
                expected.IntersectRect(rect, CRect(1, 1, 7, 5));
                EXPECT_EQ(s.GetPixel(CPoint(x, y)),
                          expected.PtInRect(CPoint(x, y)) ? 0xFF112233u : 0u);
            }
    }
}

TEST(ArgbSurface, RowAndRectTransfers) {
    CArgbSurface s(CSize(6, 4), CSize(0, 0));
    s.SetClip(CRect(1, 0, 5, 3));
    const DWORD row[6] = {0xFF000001, 0x00000002, 0x01000000, 0xFF000004, 0x00000000, 0xFF000006};
    // WriteRow copies values unchanged, zero alpha included, but only into the clip columns 1 to
    // 4.
    s.WriteRow(row, 0, 1, 6);
    EXPECT_EQ(s.GetPixel(CPoint(0, 1)), 0u);
    EXPECT_EQ(s.GetPixel(CPoint(1, 1)), row[1]);
    EXPECT_EQ(s.GetPixel(CPoint(4, 1)), row[4]);
    EXPECT_EQ(s.GetPixel(CPoint(5, 1)), 0u);
    s.WriteRow(row, 0, 3, 6);  // below the clip rows: nothing
    EXPECT_EQ(s.GetPixel(CPoint(2, 3)), 0u);

    struct Case {
        int flags;
        DWORD expected[6];
    };
    const DWORD old = 0xAAAAAAAA;
    // Flag 2 skips pixels whose color bytes are zero whatever their alpha (0x01000000 and 0); flag
    // 4 skips zero alpha (0x00000002 and 0); 6 skips both.
    const Case cases[] = {
        {0, {row[0], row[1], row[2], row[3], row[4], row[5]}},
        {2, {row[0], row[1], old, row[3], old, row[5]}},  // black skipped
        {4, {row[0], old, row[2], row[3], old, row[5]}},  // transparent skipped
        {6, {row[0], old, old, row[3], old, row[5]}},
    };
    for (const Case& c : cases) {
        CArgbSurface t(CSize(6, 1), CSize(0, 0));
        t.FillRect(CRect(0, 0, 6, 1), old);
        t.WriteRowEx(row, CPoint(0, 0), 6, c.flags);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(t.GetPixel(CPoint(i, 0)), c.expected[i]) << c.flags << " " << i;
    }

    // TransferRect keeps the unclipped layout; ReadRect/WriteRect use the clipped one.
    CArgbSurface u(CSize(5, 5), CSize(0, 0));
    FillTags(u);
    u.SetClip(CRect(1, 1, 5, 5));
    std::vector<DWORD> buf(9, 0);
    // The 3x3 buffer keeps full-rectangle positions: index 4 is (1,1), index 8 is (2,2), and index
    // 0, outside the clip, stays 0.
    u.TransferRect(buf.data(), CRect(0, 0, 3, 3), CArgbSurface::kTransferRead);
    EXPECT_EQ(buf[0], 0u);
    EXPECT_EQ(buf[4], Tag(1, 1));
    EXPECT_EQ(buf[8], Tag(2, 2));
    std::vector<DWORD> clipped(4, 0);
    // ReadRect packs the clipped 2x2 part (1,1,3,3) with no gaps.
    u.ReadRect(clipped.data(), CRect(0, 0, 3, 3));
    EXPECT_EQ(clipped, (std::vector<DWORD>{Tag(1, 1), Tag(2, 1), Tag(1, 2), Tag(2, 2)}));
    const std::vector<DWORD> ones(4, 0xFF000001);
    // (3,3,9,9) clips to the 2x2 (3,3,5,5), so four values fill it and column 2 keeps its tag.
    u.WriteRect(ones.data(), CRect(3, 3, 9, 9));
    EXPECT_EQ(u.GetPixel(CPoint(4, 4)), 0xFF000001u);
    EXPECT_EQ(u.GetPixel(CPoint(3, 4)), 0xFF000001u);
    EXPECT_EQ(u.GetPixel(CPoint(2, 4)), Tag(2, 4));

    std::vector<DWORD> column(4, 0);
    // Reads column 2 over the clip rows 1 to 4.
    u.ReadColumn(column.data(), 2);
    EXPECT_EQ(column, (std::vector<DWORD>{Tag(2, 1), Tag(2, 2), Tag(2, 3), Tag(2, 4)}));
    std::vector<DWORD> all(25);
    // 100 is 25 pixels times 4 bytes: the whole surface is saved despite the smaller clip.
    EXPECT_EQ(u.SavePixels(all.data()), 100);
    u.FillRect(CRect(0, 0, 5, 5), 0);
    EXPECT_EQ(u.RestorePixels(all.data()), 100);
    EXPECT_EQ(u.GetPixel(CPoint(1, 1)), Tag(1, 1));
}

TEST(ArgbSurface, AlphaRectAndWhiteBitmap) {
    CArgbSurface s(CSize(6, 3), CSize(0, 0));
    s.FillRect(CRect(0, 0, 6, 3), 0xFF123456);
    // Only the alpha byte changes, within the image part (0,1,3,3), so (3,2) keeps 0xFF.
    s.SetAlphaRect(CRect(-2, 1, 3, 9), 0x40);
    EXPECT_EQ(s.GetPixel(CPoint(2, 2)), 0x40123456u);
    EXPECT_EQ(s.GetPixel(CPoint(3, 2)), 0xFF123456u);
    const BYTE bytes[8] = {1, 2, 0x80, 0x81, 5, 6, 7, 8};
    s.DrawAlphaBitmapWhite(3, 1, 2, 2, bytes);  // 4 columns, clipped at the right
    // Each alpha is the byte doubled in 8 bits, with white color bytes: 1 gives 0x02, and 6 at
    // (4,2) gives 0x0C.
    EXPECT_EQ(s.GetPixel(CPoint(3, 1)), 0x02FFFFFFu);
    EXPECT_EQ(s.GetPixel(CPoint(5, 1)), 0x00FFFFFFu);  // (0x80 << 1) mod 256
    EXPECT_EQ(s.GetPixel(CPoint(4, 2)), 0x0CFFFFFFu);
}

TEST(ArgbSurface, GradientPalette) {
    CArgbSurface s(CSize(1, 1), CSize(0, 0));
    const DWORD two[2] = {0x10203040, 0xF0E0D0C0};
    s.SetGradient(two, 2);
    EXPECT_EQ(s.GetGradientPalette()[0], two[0]);
    // (first + 255 x second) / 256 per byte.
    EXPECT_EQ(s.GetGradientPalette()[255], 0xEFDFCFBFu);
    // Halfway the two colors average per byte: (0x10 + 0xF0) / 2 = 0x80.
    EXPECT_EQ(s.GetGradientPalette()[128], 0x80808080u);
    s.SetGradient(two, 1);
    // With one color every entry is that color.
    EXPECT_EQ(s.GetGradientPalette()[200], two[0]);
}

// Palette entry i is i in every byte, so pixels show their index.
void IdentityPalette(CArgbSurface& s) {
    const DWORD ramp[2] = {0x00000000, 0xFFFFFFFF};
    s.SetGradient(ramp, 2);  // entry i = 255 i / 256 (= i - 1 from 1 up)
}

TEST(ArgbSurface, LinearGradientRows) {
    struct Case {
        CSize size;
        int angle;
        std::vector<std::vector<int>> rows;  // palette indices, 0 and 1 read back as 0
    };
    const Case cases[] = {
        {{1, 4}, 0, {{0}, {63}, {127}, {191}}},
        {{4, 1}, 90, {{191, 127, 63, 0}}},
        {{4, 1}, -90, {{0, 63, 127, 191}}},
        {{4, 4}, 45, {{95, 63, 31, 0}, {126, 94, 62, 31}, {158, 126, 94, 63}, {190, 158, 126, 95}}},
    };
    for (const Case& c : cases) {
        CArgbSurface s(CSize(8, 8), CSize(0, 0));
        IdentityPalette(s);
        // Angle 0 runs top to bottom with index step*255/4 (0, 63, 127, 191); 90 runs right to
        // left and -90 left to right; 45 falls to the right and rises downward.
        s.FillLinearGradient(CRect(CPoint(2, 1), c.size), c.angle);
        for (int y = 0; y < c.size.cy; ++y)
            for (int x = 0; x < c.size.cx; ++x)
                EXPECT_EQ(s.GetPixel(CPoint(2 + x, 1 + y)), s.GetGradientPalette()[c.rows[y][x]])
                    << c.angle << " at " << x << "," << y;
    }
}

TEST(ArgbSurface, LinearGradientClippedAndWide) {
    // Terms come from the whole rectangle; only the clipped part is written.
    CArgbSurface s(CSize(6, 2), CSize(0, 0));
    IdentityPalette(s);
    s.FillLinearGradient(CRect(-2, 0, 2, 1), 90);  // sel 3, 2 | 1, 0 -> 63, 0 visible
    EXPECT_EQ(s.GetPixel(CPoint(0, 0)), s.GetGradientPalette()[63]);
    EXPECT_EQ(s.GetPixel(CPoint(1, 0)), s.GetGradientPalette()[0]);
    // Column 2 lies outside the gradient rectangle and stays 0.
    EXPECT_EQ(s.GetPixel(CPoint(2, 0)), 0u);
    // Wider than any fixed table: every column is filled.
    CArgbSurface wide(CSize(5000, 1), CSize(0, 0));
    IdentityPalette(wide);
    wide.FillLinearGradient(CRect(0, 0, 5000, 1), -90);
    // The last column's index is 4999*255/5000 = 254.
    EXPECT_EQ(wide.GetPixel(CPoint(4999, 0)), wide.GetGradientPalette()[(4999 * 255 / 5000) & 255]);
    // Angles beyond a quarter turn stay inside the palette.
    for (int angle : {135, -135, 180, 270, 100000, -2147483647 - 1}) {
        CArgbSurface t(CSize(7, 7), CSize(0, 0));
        t.FillLinearGradient(CRect(0, 0, 7, 7), angle);
        // A shorter second fill reruns each angle with a different height.
        t.FillLinearGradient(CRect(0, 0, 7, 3), angle);
    }
}

}  // namespace
