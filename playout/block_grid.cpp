/*
 * Lays out a wipe's block grid and maps local drawing coordinates into the frame. The constructor
 * derives a rounded-up cell size, plus a local drawing size that is swapped for quarter turns.
 * GetBlockRect places each cell and sets its mirror flags. MapPoint and MapRect carry a local
 * point or rectangle through rotation, mirroring and the cell's offset into frame coordinates.
 */
#include "playout/block_grid.h"

#include <algorithm>

BlockGrid::BlockGrid(CSize frame, int columns, int rows, int mirror, int rotation, double aspect)
    : m_frame(frame),
      m_columns(std::max(columns, 1)),
      m_rows(std::max(rows, 1)),
      m_mirror(mirror),
      m_rotation(rotation) {
    // Rounds up so the cells cover the frame: 100 pixels in 3 columns gives 34.
    m_cellWidth = (frame.cx + m_columns - 1) / m_columns;
    m_cellHeight = (frame.cy + m_rows - 1) / m_rows;
    // For 90 and 270 the local width and height swap and the aspect is inverted; an aspect of 0
    // counts as 1.
    if (rotation == 90 || rotation == 270) {
        m_localWidth = m_cellHeight;
        m_localHeight = m_cellWidth;
        m_aspectFactor = aspect != 0.0 ? 1.0 / aspect : 1.0;
    } else {
        m_localWidth = m_cellWidth;
        m_localHeight = m_cellHeight;
        m_aspectFactor = aspect != 0.0 ? aspect : 1.0;
    }
}

BlockCell BlockGrid::GetBlockRect(int c, int r) const {
    BlockCell cell;
    // Starting each cell at c x W / columns spaces the cells evenly. With W 100 and 3 columns, the
    // lefts are 0, 33 and 66, each 34 wide, so neighbours overlap by one pixel and the last is
    // clipped to 100.
    const int left = c * m_frame.cx / m_columns;
    const int top = r * m_frame.cy / m_rows;
    cell.rect = CRect(left, top, std::min(left + m_cellWidth, m_frame.cx),
                      std::min(top + m_cellHeight, m_frame.cy));
    // Mode 1 flips odd columns horizontally and odd rows vertically, 2 swaps those roles, and 3
    // flips both ways on a checkerboard; any other mode leaves cells unflipped.
    switch (m_mirror) {
        case 1:
            cell.mirrorX = c & 1;
            cell.mirrorY = r & 1;
            break;
        case 2:
            cell.mirrorX = r & 1;
            cell.mirrorY = c & 1;
            break;
        case 3:
            cell.mirrorX = cell.mirrorY = (c + r) & 1;
            break;
        default:
            break;
    }
    return cell;
}

std::vector<BlockCell> BlockGrid::Cells() const {
    std::vector<BlockCell> cells;
    cells.reserve(static_cast<size_t>(m_columns) * m_rows);
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_columns; ++c) {
            BlockCell cell = GetBlockRect(c, r);
            // Zero-size cells, as with an empty frame, are dropped.
            if (!cell.rect.IsRectEmpty()) cells.push_back(cell);
        }
    return cells;
}

CPoint BlockGrid::RotatePoint(CPoint p) const {
    switch (m_rotation) {
        case 90:
            // Local height equals cell width after a quarter turn, so x stays within
            // 0..cellWidth-1 for local points in range.
            return {m_localHeight - 1 - p.y, p.x};
        case 180:
            return {m_localWidth - 1 - p.x, m_localHeight - 1 - p.y};
        case 270:
            return {p.y, m_localWidth - 1 - p.x};
        default:
            return p;
    }
}

CPoint BlockGrid::MapPoint(CPoint local, const BlockCell& cell) const {
    CPoint p = RotatePoint(local);
    // Mirroring works in the unrotated cell's space, so it uses the cell size rather than the
    // local size.
    if (cell.mirrorX) p.x = m_cellWidth - 1 - p.x;
    if (cell.mirrorY) p.y = m_cellHeight - 1 - p.y;
    return {p.x + cell.rect.left, p.y + cell.rect.top};
}

CRect BlockGrid::MapRect(const CRect& local, const BlockCell& cell) const {
    if (local.IsRectEmpty()) return {};
    // Map the inclusive corner pixels, so that exclusive edges turn correctly.
    const CPoint a = MapPoint({local.left, local.top}, cell);
    // After a 180 or 270 turn the corners swap order; taking min and max restores it, and +1 makes
    // the edges exclusive again.
    const CPoint b = MapPoint({local.right - 1, local.bottom - 1}, cell);
    CRect r(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1);
    CRect clipped;
    // Clipping to cell.rect also drops pixels past a cell that was clipped at the frame edge.
    if (!clipped.IntersectRect(r, cell.rect)) return {};
    return clipped;
}
