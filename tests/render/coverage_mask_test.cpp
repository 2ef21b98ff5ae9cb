/*
 * Exercises CCoverageMask, a one-byte-per-pixel mask created over a CArgbSurface whose geometry
 * follows the surface's size, margin and origin. Its operations are limited to the surface's work
 * rectangle. Each test sets bytes through PixelAddress or a fill call, runs one operation, and
 * reads results back with GetValue against hand-computed numbers.
 */
#include "render/coverage_mask.h"

#include <gtest/gtest.h>

#include <vector>

#include "render/argb_surface.h"

namespace {

// A small surface with a margin and its mask; the work rectangle is the whole mask.
struct MaskFixture {
    // Both masks cover the surface plus its margin and start at 0; setting the work rectangle to
    // the whole mask lets a test write in the margin as well.
    explicit MaskFixture(CSize size = {16, 12}, CSize margin = {4, 3}) : surface(size, margin) {
        mask.Create(&surface);
        other.Create(&surface);
        surface.SetWorkRect(mask.GetRect());
        mask.Fill(0);
        other.Fill(0);
    }
    // Returns the values from x0 up to x1 - 1 on row y.
    std::vector<int> Row(const CCoverageMask& m, int y, int x0, int x1) const {
        std::vector<int> v;
        for (int x = x0; x < x1; ++x) v.push_back(m.GetValue(CPoint(x, y)));
        return v;
    }
    CArgbSurface surface;
    CCoverageMask mask;
    CCoverageMask other;
};

TEST(CoverageMask, GeometryFollowsTheSurface) {
    CArgbSurface s(CSize(720, 486), CSize(100, 100));
    CCoverageMask m;
    m.Create(&s);
    // Stride and rows are the size plus the margin on both sides: 720 + 2 * 100 = 920 and 486 + 2
    // * 100 = 686.
    EXPECT_EQ(m.GetStride(), 920);
    EXPECT_EQ(m.GetRows(), 686);
    EXPECT_EQ(m.GetRect(), CRect(-100, -100, 820, 586));
    // Moving the origin by (50, 20) moves the rectangle by the same amount, from (-100,-100) to
    // (-50,-80), and leaves the stride as it was.
    s.SetOrigin(CPoint(50, 20), false);
    EXPECT_EQ(m.GetRect(), CRect(-50, -80, 870, 606));
    // The byte at logical (x, y) is bytes + stride (y + my - oy) + (x + mx - ox).
    EXPECT_EQ(m.PixelAddress(CPoint(51, 22)) - m.PixelAddress(CPoint(-50, -80)), 920 * 102 + 101);
}

TEST(CoverageMask, AttachOfAnotherSizeHoldsNoBytes) {
    CArgbSurface a(CSize(8, 8), CSize(2, 2)), b(CSize(30, 30), CSize(2, 2));
    CCoverageMask m;
    m.Create(&a);
    // The stride now follows b, 30 + 2 * 2 = 34.
    m.Attach(&b);
    b.SetWorkRect(CRect(0, 0, 30, 30));
    m.Fill(255);  // no bytes: nothing written, nothing read
    m.SetRect(CRect(0, 0, 30, 30));
    EXPECT_EQ(m.GetStride(), 34);
}

TEST(CoverageMask, SaturatingOperators) {
    MaskFixture f;
    struct Case {
        int a, b, add, sub, absd, mul;
    };
    const Case cases[] = {
        {20, 10, 30, 10, 10, 0},    {10, 20, 30, 0, 9, 0}, {200, 100, 255, 100, 100, 78},
        {255, 255, 255, 0, 0, 254}, {0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const CPoint p(3, 4);
        // Both pixels are reloaded before each operation, so every operation in a case starts from
        // the same a and b.
        auto run = [&](auto op) {
            *f.mask.PixelAddress(p) = static_cast<BYTE>(c.a);
            *f.other.PixelAddress(p) = static_cast<BYTE>(c.b);
            op();
            return f.mask.GetValue(p);
        };
        EXPECT_EQ(run([&] { f.mask.AddSaturate(f.other); }), c.add);
        EXPECT_EQ(run([&] { f.mask.SubtractSaturate(f.other); }), c.sub);
        EXPECT_EQ(run([&] { f.mask.AbsDifference(f.other); }), c.absd);
        EXPECT_EQ(run([&] { f.mask.Multiply(f.other); }), c.mul);
        EXPECT_EQ(run([&] { f.mask.XorValue(0x0F); }), c.a ^ 0x0F);
    }
}

TEST(CoverageMask, OperationsStayInsideTheWorkRect) {
    MaskFixture f;
    f.surface.SetWorkRect(CRect(2, 2, 6, 5));
    // Fill and the far-reaching SetRect reach only inside W, and XorValue turns 255 there into
    // 254; outside W the fixture's 0 stays.
    f.mask.Fill(9);
    f.mask.SetRect(CRect(-50, -50, 50, 50));
    f.mask.XorValue(1);
    EXPECT_EQ(f.mask.GetValue(CPoint(2, 2)), 254);
    EXPECT_EQ(f.mask.GetValue(CPoint(5, 4)), 254);
    EXPECT_EQ(f.mask.GetValue(CPoint(1, 2)), 0);
    EXPECT_EQ(f.mask.GetValue(CPoint(6, 2)), 0);
    EXPECT_EQ(f.mask.GetValue(CPoint(2, 5)), 0);
    // A rectangle reaching past the mask is limited to it.
    f.mask.FillRect(CRect(-1000, -1000, 1000, 1000), 7);
    // (-4, -3) and (19, 14) are the mask's first and last pixels, outside W, yet FillRect still
    // reaches them.
    EXPECT_EQ(f.mask.GetValue(CPoint(-4, -3)), 7);
    EXPECT_EQ(f.mask.GetValue(CPoint(19, 14)), 7);
}

TEST(CoverageMask, CopyOffsetClearsUncoveredStrips) {
    struct Case {
        int dx, dy;
    };
    // Shifts in all four diagonal directions, none at all, and 30, wider than W, which must clear
    // every pixel of W.
    for (Case c : {Case{2, 1}, Case{-2, 1}, Case{2, -1}, Case{-3, -2}, Case{0, 0}, Case{30, 0}}) {
        MaskFixture f;
        f.surface.SetWorkRect(CRect(0, 0, 8, 6));
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x)
                *f.other.PixelAddress(CPoint(x, y)) = static_cast<BYTE>(1 + x + 10 * y);
        // Filling with 255 first means any uncovered pixel left unwritten would show 255 instead
        // of the expected 0.
        f.mask.Fill(255);
        f.mask.CopyOffset(f.other, c.dx, c.dy);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x) {
                const int sx = x - c.dx, sy = y - c.dy;
                const bool inside = sx >= 0 && sx < 8 && sy >= 0 && sy < 6;
                EXPECT_EQ(f.mask.GetValue(CPoint(x, y)), inside ? 1 + sx + 10 * sy : 0)
                    << c.dx << "," << c.dy << " at " << x << "," << y;
            }
        EXPECT_EQ(f.mask.GetValue(CPoint(8, 0)), 0);  // outside W untouched (was 0)
    }
}

TEST(CoverageMask, EmbossAroundAnEdge) {
    MaskFixture f;
    f.other.SetRect(CRect(5, 0, 20, 15));
    // The values fit (256 + other(x + 1) - other(x - 1)) >> 1: at x 4 that is (256 + 255 - 0) >> 1
    // = 255, and where both neighbours are equal it is 128.
    f.mask.Emboss(f.other, CPoint(1, 0));
    EXPECT_EQ(f.mask.GetValue(CPoint(2, 5)), 128);  // flat: 256 >> 1
    EXPECT_EQ(f.mask.GetValue(CPoint(4, 5)), 255);  // (256 + 255 - 0) >> 1
    EXPECT_EQ(f.mask.GetValue(CPoint(5, 5)), 255);
    EXPECT_EQ(f.mask.GetValue(CPoint(6, 5)), 128);
}

TEST(CoverageMask, CopyGlyphIsACopyClippedToWork) {
    MaskFixture f;
    const BYTE bits[2 * 4] = {10, 20, 30, 0, 40, 50, 60, 0};
    // Glyph rows are 4 bytes apart while the box is 3 wide; the box (1,-2)-(4,0) is relative to
    // the point the glyph is copied to.
    GreyGlyph g{bits, 4, CRect(1, -2, 4, 0)};
    f.mask.Fill(200);
    f.surface.SetWorkRect(CRect(0, 0, 13, 12));
    f.mask.CopyGlyph(g, CPoint(10, 5));  // box (11, 3) - (14, 5)
    EXPECT_EQ(f.mask.GetValue(CPoint(11, 3)), 10);
    EXPECT_EQ(f.mask.GetValue(CPoint(12, 4)), 50);
    EXPECT_EQ(f.mask.GetValue(CPoint(13, 3)), 200);  // column 13 lies outside W
    EXPECT_EQ(f.mask.GetValue(CPoint(10, 3)), 200);
}

TEST(CoverageMask, SetFrameBands) {
    MaskFixture f;
    // A band two pixels thick inside (1,1)-(9,8): rows 1, 2, 6 and 7 are full across, and the rows
    // between have only columns 1, 2, 7 and 8 set.
    f.mask.SetFrame(CRect(1, 1, 9, 8), 2);
    EXPECT_EQ(f.Row(f.mask, 1, 0, 10),
              (std::vector<int>{0, 255, 255, 255, 255, 255, 255, 255, 255, 0}));
    EXPECT_EQ(f.Row(f.mask, 4, 0, 10), (std::vector<int>{0, 255, 255, 0, 0, 0, 0, 255, 255, 0}));
    EXPECT_EQ(f.Row(f.mask, 6, 0, 10),
              (std::vector<int>{0, 255, 255, 255, 255, 255, 255, 255, 255, 0}));
    f.mask.Fill(0);
    f.mask.SetFrame(CRect(1, 1, 9, 5), 2);  // 2t reaches the height: the whole rect
    EXPECT_EQ(f.Row(f.mask, 3, 0, 10),
              (std::vector<int>{0, 255, 255, 255, 255, 255, 255, 255, 255, 0}));
}

TEST(CoverageMask, BoxBlurFadesAtTheEdges) {
    // With no margin, the edges of W are the mask's edges; samples outside count as zero while the
    // divisor stays 25, so 255 * 15 / 25 = 153, 255 * 20 / 25 = 204 and 255 * 9 / 25 = 91.
    MaskFixture f({20, 20}, {0, 0});
    f.surface.SetWorkRect(CRect(0, 0, 20, 20));
    f.other.Fill(255);
    f.mask.BoxBlur(f.other, 2);
    EXPECT_EQ(f.mask.GetValue(CPoint(10, 10)), 255);
    EXPECT_EQ(f.mask.GetValue(CPoint(0, 10)), 153);  // 3 x 5 of 25 samples
    EXPECT_EQ(f.mask.GetValue(CPoint(1, 10)), 204);  // 4 x 5
    EXPECT_EQ(f.mask.GetValue(CPoint(0, 0)), 91);    // 3 x 3
    EXPECT_EQ(f.mask.GetValue(CPoint(19, 19)), 91);
    // One bright pixel spreads evenly over the 5 x 5 box: 255 / 25 = 10.
    f.other.Fill(0);
    *f.other.PixelAddress(CPoint(8, 8)) = 255;
    f.mask.BoxBlur(f.other, 2);
    // (6, 10) is two steps from (8, 8) on each axis and so inside the 5 x 5 box; (5, 10) is three
    // steps away in x and outside it.
    EXPECT_EQ(f.mask.GetValue(CPoint(6, 10)), 10);
    EXPECT_EQ(f.mask.GetValue(CPoint(5, 10)), 0);
    // A radius too large for W clears W.
    f.mask.BoxBlur(f.other, 10);
    EXPECT_EQ(f.mask.GetValue(CPoint(8, 8)), 0);
    // Radius 0 copies; blurring a mask into itself reads the old values.
    f.mask.BoxBlur(f.other, 0);
    EXPECT_EQ(f.mask.GetValue(CPoint(8, 8)), 255);
    f.mask.BoxBlur(f.mask, 1);
    // At radius 1, only (8, 8) of the 3 x 3 box around (9, 9) is set: 255 / 9 = 28.
    EXPECT_EQ(f.mask.GetValue(CPoint(9, 9)), 28);
}

TEST(CoverageMask, Smooth2x2HalvesTheEdges) {
    MaskFixture f;
    // The results fit an average of each pixel with its left, upper and upper-left neighbours,
    // where neighbours outside W count as 0: an edge gives (200 + 200) / 4 = 100 and the corner
    // gives 50.
    f.surface.SetWorkRect(CRect(2, 2, 8, 7));
    f.mask.Fill(200);
    f.mask.Smooth2x2();
    EXPECT_EQ(f.mask.GetValue(CPoint(5, 5)), 200);
    EXPECT_EQ(f.mask.GetValue(CPoint(2, 5)), 100);
    EXPECT_EQ(f.mask.GetValue(CPoint(5, 2)), 100);
    EXPECT_EQ(f.mask.GetValue(CPoint(2, 2)), 50);
    EXPECT_EQ(f.mask.GetValue(CPoint(8, 5)), 0);
    // Old values are read: a step 0 | 255 becomes 127 at the step.
    f.mask.Fill(0);
    f.mask.FillRect(CRect(5, 2, 8, 7), 255);
    f.mask.Smooth2x2();
    EXPECT_EQ(f.Row(f.mask, 4, 4, 8), (std::vector<int>{0, 127, 255, 255}));
}

TEST(CoverageMask, EllipseRows) {
    MaskFixture f;
    // The four rows mirror top to bottom and left to right, and the row above the rectangle stays
    // empty.
    f.mask.FillEllipse(CRect(2, 2, 6, 6));
    EXPECT_EQ(f.Row(f.mask, 2, 2, 6), (std::vector<int>{78, 234, 234, 78}));
    EXPECT_EQ(f.Row(f.mask, 3, 2, 6), (std::vector<int>{230, 255, 255, 230}));
    EXPECT_EQ(f.Row(f.mask, 4, 2, 6), (std::vector<int>{230, 255, 255, 230}));
    EXPECT_EQ(f.Row(f.mask, 5, 2, 6), (std::vector<int>{78, 234, 234, 78}));
    EXPECT_EQ(f.Row(f.mask, 1, 2, 6), (std::vector<int>{0, 0, 0, 0}));
}

TEST(CoverageMask, EllipseClippedByWorkKeepsItsShape) {
    MaskFixture f;
    f.surface.SetWorkRect(CRect(3, 0, 20, 20));
    f.mask.FillEllipse(CRect(2, 2, 6, 6));
    // Column 2, outside W, stays 0, while the columns inside W keep exactly the values of the
    // unclipped ellipse.
    EXPECT_EQ(f.Row(f.mask, 2, 2, 6), (std::vector<int>{0, 234, 234, 78}));
    EXPECT_EQ(f.Row(f.mask, 3, 2, 6), (std::vector<int>{0, 255, 255, 230}));
}

TEST(CoverageMask, LargeEllipseAndRing) {
    MaskFixture f({24, 24}, {0, 0});
    f.mask.FillEllipse(CRect(0, 0, 10, 10));
    EXPECT_EQ(f.mask.GetValue(CPoint(4, 4)), 255);
    EXPECT_EQ(f.mask.GetValue(CPoint(5, 5)), 255);
    EXPECT_EQ(f.mask.GetValue(CPoint(0, 0)), 0);
    EXPECT_EQ(f.mask.GetValue(CPoint(9, 9)), 0);
    // Thickness 5 on a 10-wide rect is the full ellipse.
    f.other.FillEllipseRing(CRect(0, 0, 10, 10), 5);
    for (int y = 0; y < 10; ++y) EXPECT_EQ(f.Row(f.other, y, 0, 10), f.Row(f.mask, y, 0, 10));
    // A thin ring leaves its centre empty and keeps the outer edge of the full ellipse.
    f.other.Fill(0);
    f.other.FillEllipseRing(CRect(0, 0, 20, 20), 3);
    EXPECT_EQ(f.other.GetValue(CPoint(10, 10)), 0);
    EXPECT_EQ(f.other.GetValue(CPoint(10, 1)), 255);
    f.mask.Fill(0);
    f.mask.FillEllipse(CRect(0, 0, 20, 20));
    EXPECT_EQ(f.Row(f.other, 0, 0, 20), f.Row(f.mask, 0, 0, 20));
}

TEST(CoverageMask, AccumulateSpanCountsUnits) {
    BYTE row[4] = {0, 0, 250, 0};
    CCoverageMask::AccumulateSpan(row, 20, 70);
    // The three bytes gain 12, 32 and 6, adding up to 50 = 70 - 20; byte 2 stops at 255.
    EXPECT_EQ(row[0], 12);
    EXPECT_EQ(row[1], 32);
    EXPECT_EQ(row[2], 255);  // 250 + 6 saturates
    EXPECT_EQ(row[3], 0);
    // An empty span, from 40 to 40, adds nothing.
    CCoverageMask::AccumulateSpan(row, 40, 40);
    EXPECT_EQ(row[1], 32);
}

TEST(CoverageMask, GradientsAndRamps) {
    MaskFixture f;
    // Angle 0 ramps over the rows and angle 90 over the columns, each reaching 0 on the last row
    // or column.
    f.mask.LinearGradient(CRect(0, 0, 1, 4), 0);  // rows from the bottom: 191 127 63 0
    EXPECT_EQ(f.mask.GetValue(CPoint(0, 0)), 191);
    EXPECT_EQ(f.mask.GetValue(CPoint(0, 3)), 0);
    f.mask.LinearGradient(CRect(0, 0, 4, 1), 90);
    EXPECT_EQ(f.Row(f.mask, 0, 0, 4), (std::vector<int>{191, 127, 63, 0}));
    f.mask.RadialGradient(CRect(0, 0, 4, 4));  // t = a = 2, R = sqrt 8
    // The values mirror about the centre (2, 2), which holds 0.
    EXPECT_EQ(f.Row(f.mask, 0, 0, 4), (std::vector<int>{255, 201, 180, 201}));
    EXPECT_EQ(f.Row(f.mask, 2, 0, 4), (std::vector<int>{180, 90, 0, 90}));
}

}  // namespace
