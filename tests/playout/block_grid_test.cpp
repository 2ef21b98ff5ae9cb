/*
 * Checks BlockGrid, which splits a frame into columns × rows cells: cell sizes rounded up, cell
 * rectangles placed proportionally and kept inside the frame, per-cell mirroring chosen by mode
 * and by the cell's column and row, quarter-turn rotation of local points, and the mapping of
 * local rectangles into a cell with clipping.
 */
#include "playout/block_grid.h"

#include <gtest/gtest.h>

namespace {

TEST(BlockGrid, CellsAndLocalSizes) {
    // 720 / 8 = 90 wide and 486 / 6 = 81 high; a 90° turn swaps them for local drawing.
    const BlockGrid g(CSize(720, 486), 8, 6, 1, 90, 0.9);
    EXPECT_EQ(g.CellWidth(), 90);
    EXPECT_EQ(g.CellHeight(), 81);
    EXPECT_EQ(g.LocalWidth(), 81);  // turned a quarter
    EXPECT_EQ(g.LocalHeight(), 90);
    EXPECT_DOUBLE_EQ(g.AspectFactor(), 1 / 0.9);
    const BlockCell c = g.GetBlockRect(3, 2);
    // Column 3, row 2 starts at 3 × 90 = 270 and 2 × 81 = 162; mode 1 mirrors X in this odd
    // column.
    EXPECT_EQ(c.rect, CRect(270, 162, 360, 243));
    EXPECT_TRUE(c.mirrorX);
    EXPECT_FALSE(c.mirrorY);
}

TEST(BlockGrid, CellsRoundUpAndStayInFrame) {
    const BlockGrid g(CSize(720, 486), 16, 12, 0, 0, 0.9);
    EXPECT_EQ(g.CellHeight(), 41);                                  // ceil(486 / 12)
    EXPECT_EQ(g.GetBlockRect(0, 11).rect, CRect(0, 445, 45, 486));  // 11 x 486 / 12 = 445
}

struct MirrorCase {
    int mode, c, r;
    bool x, y;
};

TEST(BlockGrid, MirrorModes) {
    // Mode 0 mirrors nothing; mode 1 mirrors X on odd columns and Y on odd rows, mode 2 the
    // reverse; mode 3 mirrors both at (1, 0) and neither at (1, 1).
    const MirrorCase cases[] = {
        {0, 1, 1, false, false}, {1, 1, 0, true, false}, {1, 0, 1, false, true},
        {2, 1, 0, false, true},  {2, 0, 1, true, false}, {3, 1, 0, true, true},
        {3, 1, 1, false, false},
    };
    for (const auto& t : cases) {
        const BlockGrid g(CSize(64, 64), 2, 2, t.mode, 0, 1.0);
        const BlockCell cell = g.GetBlockRect(t.c, t.r);
        EXPECT_EQ(cell.mirrorX, t.x) << t.mode << " " << t.c << " " << t.r;
        EXPECT_EQ(cell.mirrorY, t.y) << t.mode << " " << t.c << " " << t.r;
    }
}

struct RotationCase {
    int rotation;
    CPoint in, out;
};

// At 180° a local (x, y) in the 10 × 6 cell goes to (9 - x, 5 - y), so (2, 1) becomes (7, 4).
TEST(BlockGrid, RotationMapsLocalPoints) {
    // Cell 10 x 6: local 10 x 6 at 0/180, 6 x 10 at 90/270.
    const RotationCase cases[] = {
        {0, {2, 1}, {2, 1}},
        {90, {2, 1}, {8, 2}},
        {180, {2, 1}, {7, 4}},
        {270, {2, 1}, {1, 3}},
    };
    for (const auto& t : cases) {
        const BlockGrid g(CSize(10, 6), 1, 1, 0, t.rotation, 1.0);
        EXPECT_EQ(g.RotatePoint(t.in), t.out) << t.rotation;
    }
}

TEST(BlockGrid, RectanglesMapByTheirPixelsAndClipToTheCell) {
    const BlockGrid g(CSize(10, 6), 1, 1, 0, 180, 1.0);
    const BlockCell cell = g.GetBlockRect(0, 0);
    // The first local row lands on the frame's bottom line.
    EXPECT_EQ(g.MapRect(CRect(0, 0, 10, 1), cell), CRect(0, 5, 10, 6));
    // Pixels -5..1 map to 14..8 across and 10..4 down, which clipping to the cell leaves as (8, 4,
    // 10, 6).
    EXPECT_EQ(g.MapRect(CRect(-5, -5, 2, 2), cell), CRect(8, 4, 10, 6));
    // A rectangle wholly outside the cell maps to nothing.
    EXPECT_TRUE(g.MapRect(CRect(20, 20, 30, 30), cell).IsRectEmpty());
}

}  // namespace
