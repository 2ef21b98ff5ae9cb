/*
 * Tests for dilating an 8-bit coverage mask by a radius. The fixture gives a 40 × 40 surface with
 * no margin, plus a source and a destination mask on it; a test puts values into the source,
 * dilates into the destination and checks chosen taps. Each expected tap follows v + trunc(256 (r
 * − d)), clamped to 0..255: with r = 2 and v = 255, distance √5 gives 255 − 60 = 195. The kernel
 * tests check the helpers directly: which of 16 sectors an offset falls in, and which sectors a
 * pixel skips because of its neighbours.
 */
#include <gtest/gtest.h>

#include "render/argb_surface.h"
#include "render/coverage_mask.h"
#include "render/dilate_kernel.h"

namespace {

struct DilateFixture : ::testing::Test {
    // Both masks are zeroed, so each test starts with an empty source and destination.
    DilateFixture() : surface(CSize(40, 40), CSize(0, 0)) {
        src.Create(&surface);
        dst.Create(&surface);
        src.Fill(0);
        dst.Fill(0);
    }
    // Put writes into the source mask, and At reads the destination.
    void Put(int x, int y, int v) { *src.PixelAddress(CPoint(x, y)) = static_cast<BYTE>(v); }
    int At(int x, int y) const { return dst.GetValue(CPoint(x, y)); }
    // The dilated value at each tap: around `origin`, or at the taps themselves.
    struct Tap {
        int x, y, expected;
    };
    // Taps are offsets from the origin. ExpectAt passes (0, 0), so its taps are absolute
    // positions.
    void ExpectAround(CPoint origin, std::initializer_list<Tap> taps) const {
        for (const Tap& t : taps)
            EXPECT_EQ(At(origin.x + t.x, origin.y + t.y), t.expected) << t.x << "," << t.y;
    }
    void ExpectAt(std::initializer_list<Tap> taps) const { ExpectAround(CPoint(0, 0), taps); }
    CArgbSurface surface;
    CCoverageMask src, dst;
};

TEST_F(DilateFixture, SinglePixelRadiusOne) {
    Put(20, 20, 200);
    dst.Dilate(src, 1);
    // The diagonals are √2 away, so 200 + trunc(256 × −0.414) = 200 − 106 = 94. The centre gets
    // +256 and clamps to 255, and (2, 0) lies beyond the radius.
    ExpectAround(CPoint(20, 20),
                 {{0, 0, 255}, {1, 0, 200}, {0, -1, 200}, {1, 1, 94}, {-1, -1, 94}, {2, 0, 0}});
    Put(20, 20, 100);  // 100 - 106 < 0: the diagonals stay empty
    dst.Dilate(src, 1);
    EXPECT_EQ(At(21, 21), 0);
    EXPECT_EQ(At(21, 20), 100);
}

TEST_F(DilateFixture, SinglePixelRadiusTwoAndTen) {
    Put(20, 20, 255);
    dst.Dilate(src, 2);
    ExpectAround(
        CPoint(20, 20),
        {{1, 0, 255}, {1, 1, 255}, {2, 0, 255}, {2, 1, 195}, {2, 2, 43}, {-1, -2, 195}, {3, 0, 0}});
    // r = 10: w = trunc(256 (10 - d)).
    dst.Dilate(src, 10);
    // For (10, 3), d = √109 ≈ 10.44, and 256 × −0.44 truncates to −112, so 255 − 112 = 143. For
    // (7, 7), d ≈ 9.9, which adds 25 and clamps to 255.
    ExpectAround(CPoint(20, 20), {{10, 0, 255},
                                  {7, 7, 255},
                                  {10, 3, 143},
                                  {-10, 4, 58},
                                  {8, -7, 94},
                                  {11, 0, 0},
                                  {0, -10, 255}});
}

TEST_F(DilateFixture, RadiusThreeWeights) {
    Put(20, 20, 100);
    dst.Dilate(src, 3);
    // sqrt 8 -> 43, sqrt 5 -> 195, sqrt 10 -> -41, sqrt 13 -> -155.
    ExpectAround(CPoint(20, 20), {{2, 2, 143}, {2, 1, 255}, {3, 1, 59}, {3, 2, 0}});
}

TEST_F(DilateFixture, NeighbourSkipsSectors) {
    // 134 above 254: up-left of the lower pixel gets 134 from the upper one, not 148.
    Put(20, 19, 134);
    Put(20, 20, 254);
    dst.Dilate(src, 1);
    // The lower pixel at √2 gives (19, 21) 254 − 106 = 148. At (19, 19) that same diagonal sector
    // is skipped, so the upper pixel's 134 is kept there.
    ExpectAt({{19, 19, 134}, {19, 20, 254}, {19, 21, 148}, {20, 19, 255}});
}

TEST_F(DilateFixture, SolidBlockGrowsWithSoftCorners) {
    // Interior pixels of a solid block skip every sector; the edges still grow fully.
    src.SetRect(CRect(10, 10, 20, 20));
    dst.Dilate(src, 2);
    // (8, 8) is √8 from the corner (10, 10), giving 255 − 212 = 43, and (9, 8) is √5 from it,
    // giving 195. The edge reaches distance 2 but not 3.
    ExpectAt({{8, 15, 255}, {7, 15, 0}, {8, 8, 43}, {9, 8, 195}});
}

TEST_F(DilateFixture, SourceAtTheMaskEdgeStillGrows) {
    Put(0, 0, 255);
    Put(39, 39, 200);
    dst.Dilate(src, 2);
    // (37, 38) is sqrt 5 from the 200: 200 - 60.
    ExpectAt({{0, 0, 255}, {2, 0, 255}, {1, 2, 195}, {38, 39, 255}, {37, 38, 140}});
}

// Radius 0 copies the value. Radius 11 sets only the source pixel to 255 and reaches no neighbour.
TEST_F(DilateFixture, RadiusZeroCopiesAndLargeRadiusOnlyMarks) {
    Put(5, 5, 77);
    dst.Dilate(src, 0);
    EXPECT_EQ(At(5, 5), 77);
    dst.Dilate(src, 11);
    EXPECT_EQ(At(5, 5), 255);
    EXPECT_EQ(At(6, 5), 0);
}

TEST_F(DilateFixture, WorkRectBoundsTheSources) {
    Put(5, 5, 255);
    Put(30, 30, 255);
    surface.SetWorkRect(CRect(0, 0, 20, 20));
    // The work rect 0..20 leaves out (30, 30), so that source is not dilated and not even copied.
    dst.Dilate(src, 1);
    EXPECT_EQ(At(5, 5), 255);
    EXPECT_EQ(At(30, 30), 0);
}

TEST(DilateKernel, SectorsOfOffsets) {
    struct Case {
        int dx, dy, sector;
    };
    // Sectors are counted from the −x direction, turning through +y (sector 4), +x (8) and −y
    // (12). Offsets are not unit length, since only the direction counts.
    const Case cases[] = {{-3, 0, 0},  {-3, 1, 1},   {-2, 2, 2},   {-1, 3, 3},
                          {0, 2, 4},   {1, 3, 5},    {2, 2, 6},    {3, 1, 7},
                          {4, 0, 8},   {3, -1, 9},   {2, -2, 10},  {1, -3, 11},
                          {0, -1, 12}, {-1, -3, 13}, {-2, -2, 14}, {-3, -1, 15}};
    for (const Case& c : cases)
        EXPECT_EQ(dilate::SectorOf(c.dx, c.dy), c.sector) << c.dx << "," << c.dy;
}

TEST(DilateKernel, ReachOfNeighbours) {
    struct Case {
        int c, index, value;
        uint16_t bits;
    };
    // span(a, k) sets bits a − k to a + k modulo 16. For example, span(0, 5) wraps round to bits
    // 11..15 and 0..5.
    auto span = [](int a, int k) {
        uint16_t b = 0;
        for (int j = -k; j <= k; ++j) b |= static_cast<uint16_t>(1u << ((a + j) & 15));
        return b;
    };
    // n is the 3 × 3 neighbourhood in row order with index 4 as the centre, so index 0 is up-left
    // (sector 14), 1 is up (12), 3 is left (0), 6 is down-left (2) and 8 is down-right (6). With
    // the centre at 254, a neighbour of 54 skips one sector, 100 skips three and 134 skips five.
    const Case cases[] = {
        {254, 1, 134, span(12, 2)}, {254, 1, 54, span(12, 0)}, {254, 1, 100, span(12, 1)},
        {100, 1, 228, span(12, 3)}, {50, 1, 250, span(12, 4)}, {10, 3, 250, span(0, 5)},
        {200, 0, 200, span(14, 1)}, {100, 8, 229, span(6, 3)}, {20, 6, 250, span(2, 4)},
    };
    for (const Case& c : cases) {
        int n[9] = {};
        n[c.index] = c.value;
        EXPECT_EQ(dilate::SkippedSectors(c.c, n), c.bits)
            << c.c << " " << c.index << " " << c.value;
    }
    int solid[9] = {255, 255, 255, 255, 255, 255, 255, 255, 255};
    // A pixel whose whole neighbourhood is 255 skips all 16 sectors.
    EXPECT_EQ(dilate::SkippedSectors(255, solid), 0xFFFF);
}

}  // namespace
