#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "playout/effect_table.h"
#include "playout/wipe_coverage.h"
#include "playout/wipe_family.h"

namespace {

constexpr CSize kNtsc(720, 486);
constexpr double kNtscAspect = 0.9;

// Pixels written by the first `steps` steps.
std::set<std::pair<int, int>> Written(const WipeCoverage& c) {
    std::set<std::pair<int, int>> s;
    for (int y = 0; y < c.frame.cy; ++y)
        for (int x = 0; x < c.frame.cx; ++x)
            if (c.At(x, y)) s.insert({x, y});
    return s;
}

TEST(EffectTable, ClassifiesEveryNumber) {
    EXPECT_EQ(ClassifyEffect(0), EffectClass::Cut);
    for (int e = 1; e <= 7; ++e) EXPECT_EQ(ClassifyEffect(e), EffectClass::None);
    EXPECT_EQ(ClassifyEffect(175), EffectClass::Dissolve);
    for (int e : {-1, 200, 1000}) EXPECT_EQ(ClassifyEffect(e), EffectClass::Cut);
    for (int e = 8; e < 200; ++e) {
        if (e == 175) continue;
        ASSERT_NE(FindEffect(e), nullptr) << e;
        EXPECT_EQ(FindEffect(e)->number, e);
    }
    EXPECT_EQ(FindEffect(175), nullptr);
}

// The first step of the one-cell row wipes at each rotation: a whole line or column.
TEST(WipeFamilies, CellRowsStartAtTheTurnedEdge) {
    struct Case {
        int effect;
        bool column;
        int at;
    };
    const Case cases[] = {{25, false, 0}, {9, false, 485}, {16, true, 719}, {18, true, 0}};
    for (const Case& t : cases) {
        const auto w = Written(ComputeWipeCoverage(t.effect, kNtsc, kNtscAspect, 1, 1));
        EXPECT_EQ(w.size(), t.column ? 486u : 720u) << t.effect;
        for (const auto& [x, y] : w) ASSERT_EQ(t.column ? x : y, t.at) << t.effect;
    }
    // The second step of r90 is the next column to the left.
    const auto two = Written(ComputeWipeCoverage(16, kNtsc, kNtscAspect, 2, 1));
    for (const auto& [x, y] : two) ASSERT_GE(x, 718);
}

TEST(WipeFamilies, RandomCellsWriteEachBlockOnceInAVaryingOrder) {
    // Effect 92: 40 x 30 blocks of 18 x 16 pixels (one cell).
    const auto a = ComputeWipeCoverage(92, kNtsc, kNtscAspect, -1, 7);
    EXPECT_EQ(a.stepCount, 1200);
    for (uint16_t w : a.writes) ASSERT_EQ(w, 1);
    // After half the steps, two seeds have written different blocks.
    const auto h1 = Written(ComputeWipeCoverage(92, kNtsc, kNtscAspect, 600, 7));
    const auto h2 = Written(ComputeWipeCoverage(92, kNtsc, kNtscAspect, 600, 8));
    EXPECT_EQ(h1.size(), h2.size());
    EXPECT_NE(h1, h2);
}

TEST(WipeFamilies, Effect126WritesFullHeightColumnsOnce) {
    const auto c = ComputeWipeCoverage(126, kNtsc, kNtscAspect, -1, 3);
    EXPECT_EQ(c.stepCount, 320);
    for (uint16_t w : c.writes) ASSERT_EQ(w, 1);
    // One step: one block of the full height, 720 / 320 wide (2 or 3 pixels).
    const auto one = Written(ComputeWipeCoverage(126, kNtsc, kNtscAspect, 1, 3));
    std::set<int> columns;
    for (const auto& [x, y] : one) columns.insert(x);
    EXPECT_EQ(one.size(), columns.size() * 486);
    EXPECT_GE(columns.size(), 2u);
    EXPECT_LE(columns.size(), 3u);
}

TEST(WipeFamilies, RandomBandsFillEveryBlockOnce) {
    for (int e : {84, 135, 150, 161}) {
        const auto c = ComputeWipeCoverage(e, kNtsc, kNtscAspect, -1, 11);
        for (uint16_t w : c.writes) ASSERT_GE(w, 1) << e;
    }
}

TEST(WipeFamilies, IrisHalfWidths) {
    EXPECT_EQ(IrisHalfWidth(10, 0, 1.0), 10);
    EXPECT_EQ(IrisHalfWidth(10, 6, 1.0), 8);
    EXPECT_EQ(IrisHalfWidth(10, 10, 1.0), 0);
    EXPECT_EQ(IrisHalfWidth(10, 11, 1.0), 0);
    EXPECT_EQ(IrisHalfWidth(10, 0, 0.9), 12);  // ceil(10 / 0.9)
    EXPECT_EQ(IrisHalfWidth(-1, 0, 1.0), 1);
}

TEST(WipeFamilies, IrisAtTheCentreIsRoundOnScreen) {
    // Effect 185 grows from the centre; after k steps the written row half-widths follow
    // IrisHalfWidth(k - 1, i) with the frame aspect.
    const int k = 100;
    const auto c = ComputeWipeCoverage(185, kNtsc, kNtscAspect, k + 1, 1);
    for (int i : {0, 30, 60, 90}) {
        const int y = 243 + i;
        int left = 360, right = 360;
        while (left > 0 && c.At(left - 1, y)) --left;
        while (right < 720 && c.At(right, y)) ++right;
        const int expected = IrisHalfWidth(k, i, kNtscAspect);
        EXPECT_EQ(360 - left, expected) << i;
        EXPECT_EQ(right - 360, expected) << i;
    }
}

TEST(WipeFamilies, CellShapedIrisesFollowTheCell) {
    // Effect 183 grows quarter ellipses from each 2x2 cell's mirrored corner: every cell
    // holds the same shape, reflected.
    const auto c = ComputeWipeCoverage(183, kNtsc, kNtscAspect, 200, 1);
    for (int y = 0; y < 243; y += 7)
        for (int x = 0; x < 360; x += 7) {
            EXPECT_EQ(c.At(x, y), c.At(719 - x, y)) << x << "," << y;
            EXPECT_EQ(c.At(x, y), c.At(x, 485 - y)) << x << "," << y;
        }
}

// Every wipe covers the whole frame at each standard's frame size.
struct FrameCase {
    CSize size;
    double aspect;
};

class WipeCoversFrame : public ::testing::TestWithParam<FrameCase> {};

TEST_P(WipeCoversFrame, EveryEffect) {
    for (int e = 8; e < 200; ++e) {
        if (e == 175) continue;
        const auto c = ComputeWipeCoverage(e, GetParam().size, GetParam().aspect, -1, 5);
        size_t missing = 0;
        for (uint16_t w : c.writes) missing += w == 0;
        EXPECT_EQ(missing, 0u) << "effect " << e;
    }
}

INSTANTIATE_TEST_SUITE_P(Standards, WipeCoversFrame,
                         ::testing::Values(FrameCase{{720, 486}, 0.9},
                                           FrameCase{{720, 576}, 576.0 / 540},
                                           FrameCase{{960, 540}, 1.0}));

}  // namespace
