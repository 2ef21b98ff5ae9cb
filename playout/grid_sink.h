// Carries what a wipe step draws in local coordinates into every cell of the block grid:
// rectangles are mapped and clipped to each cell, lines are walked point by point.
#pragma once

#include <vector>

#include "playout/block_grid.h"
#include "playout/wipe_family.h"

// Where the mapped pixels go (frame coordinates, already clipped to a cell).
class WipeRasterTarget {
public:
    virtual ~WipeRasterTarget() = default;
    virtual void FillRect(const CRect& frameRect) = 0;
    virtual void PlotPoint(int x, int y) = 0;
    // A line's points within one cell, in drawing order; one call per line saves a call per
    // point for targets that override it.
    virtual void PlotPoints(const CPoint* points, size_t count) {
        for (size_t i = 0; i < count; ++i) PlotPoint(points[i].x, points[i].y);
    }
    // n points of row y from x on, written as line points are.
    virtual void PlotRun(int x, int y, int n) {
        for (int i = 0; i < n; ++i) PlotPoint(x + i, y);
    }
};

class GridSink final : public WipeSink {
public:
    GridSink(const BlockGrid& grid, WipeRasterTarget& target);
    void Rect(const CRect& local) override;
    void Line(CPoint from, CPoint to) override;
    void LinePoints(const CRect& local) override;

private:
    const BlockGrid& m_grid;
    WipeRasterTarget& m_target;
    std::vector<BlockCell> m_cells;
    std::vector<CPoint> m_points;  // reused between lines
};

// Bresenham's digital straight line from a to b, both ends included: steps along the
// longer axis with a doubled error term. Calls plot(x, y) for each point.
template <class Plot>
void WalkLine(CPoint a, CPoint b, Plot&& plot) {
    int dx = b.x - a.x, dy = b.y - a.y;
    const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    dx = dx < 0 ? -dx : dx;
    dy = dy < 0 ? -dy : dy;
    int x = a.x, y = a.y;
    if (dx >= dy) {
        int err = 2 * dy - dx;
        for (int i = 0; i <= dx; ++i) {
            plot(x, y);
            if (err > 0) {
                y += sy;
                err -= 2 * dx;
            }
            err += 2 * dy;
            x += sx;
        }
    } else {
        int err = 2 * dx - dy;
        for (int i = 0; i <= dy; ++i) {
            plot(x, y);
            if (err > 0) {
                x += sx;
                err -= 2 * dy;
            }
            err += 2 * dx;
            y += sy;
        }
    }
}
