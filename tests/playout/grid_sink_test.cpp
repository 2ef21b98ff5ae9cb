/*
 * Checks that GridSink gives the same plotted points, in the same order, whether the raster target
 * takes them one call at a time or in batches, over grids of several sizes, mirror modes and
 * rotations in a 720 × 486 frame. Every point must also land inside the frame, even for lines that
 * start or run outside it.
 */
#include "playout/grid_sink.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Plot {
    int x, y;
    // The defaulted comparison lets whole vectors of plots be compared.
    bool operator==(const Plot&) const = default;
};

// Takes every point one call at a time (the base class's batch walks them).
class PointTarget final : public WipeRasterTarget {
public:
    void FillRect(const CRect&) override {}
    void PlotPoint(int x, int y) override { plots.push_back({x, y}); }
    std::vector<Plot> plots;
};

// Takes whole batches, as the engine does.
class BatchTarget final : public WipeRasterTarget {
public:
    void FillRect(const CRect&) override {}
    void PlotPoint(int, int) override { ADD_FAILURE() << "single point outside a batch"; }
    void PlotPoints(const CPoint* points, size_t count) override {
        // An empty batch fails the test.
        ASSERT_GT(count, 0u);
        for (size_t i = 0; i < count; ++i) plots.push_back({points[i].x, points[i].y});
    }
    std::vector<Plot> plots;
};

struct GridCase {
    int columns, rows, mirror, rotation;
};

TEST(GridSinkTest, LineBatchesCarryThePointsOneByOneWouldInTheSameOrder) {
    const GridCase grids[] = {{1, 1, 0, 0},  {2, 2, 1, 0},   {3, 2, 2, 90},
                              {4, 3, 3, 180}, {5, 4, 1, 270}, {7, 5, 0, 90}};
    // A single point, the frame's full diagonal, lines running off each side, one wholly outside
    // above and left, and two lines running down and to the left.
    const CPoint ends[][2] = {{{0, 0}, {0, 0}},       {{0, 0}, {719, 485}},  {{-40, 10}, {900, 30}},
                              {{10, -50}, {30, 700}}, {{300, 200}, {5, 480}}, {{-5, -5}, {-1, -9}},
                              {{100, 0}, {0, 100}},   {{719, 0}, {0, 485}}};
    for (const GridCase& g : grids) {
        const BlockGrid grid(CSize(720, 486), g.columns, g.rows, g.mirror, g.rotation, 0.9);
        PointTarget single;
        BatchTarget batched;
        GridSink one(grid, single), many(grid, batched);
        for (const auto& line : ends) {
            one.Line(line[0], line[1]);
            many.Line(line[0], line[1]);
        }
        // Guards against both targets agreeing because neither received anything.
        EXPECT_FALSE(single.plots.empty());
        EXPECT_EQ(single.plots, batched.plots)
            << g.columns << "x" << g.rows << " mirror " << g.mirror << " rotation " << g.rotation;
        for (const Plot& p : batched.plots) {
            ASSERT_TRUE(p.x >= 0 && p.y >= 0 && p.x < 720 && p.y < 486) << p.x << "," << p.y;
        }
    }
}

}  // namespace
