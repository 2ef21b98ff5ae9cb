#include "playout/grid_sink.h"

GridSink::GridSink(const BlockGrid& grid, WipeRasterTarget& target)
    : m_grid(grid), m_target(target) {
    m_cells.reserve(static_cast<size_t>(grid.Columns()) * grid.Rows());
    for (int r = 0; r < grid.Rows(); ++r)
        for (int c = 0; c < grid.Columns(); ++c) {
            BlockCell cell = grid.GetBlockRect(c, r);
            if (!cell.rect.IsRectEmpty()) m_cells.push_back(cell);
        }
}

void GridSink::Rect(const CRect& local) {
    for (const BlockCell& cell : m_cells) {
        const CRect r = m_grid.MapRect(local, cell);
        if (!r.IsRectEmpty()) m_target.FillRect(r);
    }
}

void GridSink::Line(CPoint from, CPoint to) {
    for (const BlockCell& cell : m_cells) {
        const CRect& bounds = cell.rect;
        m_points.clear();
        WalkLine(m_grid.MapPoint(from, cell), m_grid.MapPoint(to, cell), [&](int x, int y) {
            if (bounds.PtInRect({x, y})) m_points.emplace_back(x, y);
        });
        if (!m_points.empty()) m_target.PlotPoints(m_points.data(), m_points.size());
    }
}
