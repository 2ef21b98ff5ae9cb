/*
 * Replays each drawing call of a wipe step once per cell, over the cell list held since
 * construction, mapping it into that cell and passing the result to the raster target.
 */
#include "playout/grid_sink.h"

GridSink::GridSink(const BlockGrid& grid, WipeRasterTarget& target)
    : m_grid(grid), m_target(target), m_cells(grid.Cells()) {}

void GridSink::Rect(const CRect& local) {
    for (const BlockCell& cell : m_cells) {
        const CRect r = m_grid.MapRect(local, cell);
        if (!r.IsRectEmpty()) m_target.FillRect(r);
    }
}

void GridSink::LinePoints(const CRect& local) {
    for (const BlockCell& cell : m_cells) {
        const CRect r = m_grid.MapRect(local, cell);
        // Each row of the mapped rectangle goes to the target as one run of line points.
        for (int y = r.top; y < r.bottom; ++y) m_target.PlotRun(r.left, y, r.Width());
    }
}

void GridSink::Line(CPoint from, CPoint to) {
    for (const BlockCell& cell : m_cells) {
        const CRect& bounds = cell.rect;
        m_points.clear();
        WalkLine(m_grid.MapPoint(from, cell), m_grid.MapPoint(to, cell), [&](int x, int y) {
            // The line is walked in frame coordinates and only points inside the cell's rectangle
            // are kept, so all of one line's points in a cell reach the target in a single call.
            if (bounds.PtInRect({x, y})) m_points.emplace_back(x, y);
        });
        if (!m_points.empty()) m_target.PlotPoints(m_points.data(), m_points.size());
    }
}
