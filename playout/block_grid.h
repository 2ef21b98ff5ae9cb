// The block grid of a wipe: the frame is cut into columns x rows cells, each drawn with the
// same local shape, turned by the rotation and reflected by the cell's mirror flags.
#pragma once

#include <vector>

#include "platform/geometry.h"

struct BlockCell {
    CRect rect;  // in frame coordinates, clipped to the frame
    bool mirrorX = false;
    bool mirrorY = false;
};

class BlockGrid {
public:
    // frame: the frame size; aspect: the frame aspect the iris corrects by (height over
    // width x 3/4, or height over width for the cell-shaped irises).
    BlockGrid(CSize frame, int columns, int rows, int mirror, int rotation, double aspect);

    int Columns() const { return m_columns; }
    int Rows() const { return m_rows; }
    int CellWidth() const { return m_cellWidth; }
    int CellHeight() const { return m_cellHeight; }
    int LocalWidth() const { return m_localWidth; }
    int LocalHeight() const { return m_localHeight; }
    double AspectFactor() const { return m_aspectFactor; }
    int Rotation() const { return m_rotation; }

    // Cell (c, r): left c x W / columns, top r x H / rows, the cell size; mirror flags by mode.
    BlockCell GetBlockRect(int column, int row) const;
    // Every cell that is not empty, row by row.
    std::vector<BlockCell> Cells() const;

    // Local point to a point in the unrotated cell (before mirroring and offset).
    CPoint RotatePoint(CPoint local) const;
    // Local point to frame coordinates in a cell (may lie outside the cell: callers clip).
    CPoint MapPoint(CPoint local, const BlockCell& cell) const;
    // Local rectangle (right and bottom exclusive) to frame coordinates in a cell, clipped
    // to the cell; empty when nothing remains.
    CRect MapRect(const CRect& local, const BlockCell& cell) const;

private:
    CSize m_frame;
    int m_columns, m_rows, m_mirror, m_rotation;
    int m_cellWidth, m_cellHeight, m_localWidth, m_localHeight;
    double m_aspectFactor;
};
