// Gathers what unpaced wipe steps draw, once, in the local coordinates of a cell, and writes
// it into every cell of the block grid in one go. Within one transition every pixel is
// written with the same value (the picture's or black), so the pixels written by steps
// 0..k matter, not how often or in which order: the frame after a flush is the frame the
// plain step-by-step drawing leaves after step k.
#pragma once

#include <cstdint>
#include <vector>

#include "playout/block_grid.h"
#include "playout/grid_sink.h"

class WipeBatch final : public WipeSink {
public:
    WipeBatch() = default;
    explicit WipeBatch(const BlockGrid& grid) { Begin(grid); }
    // Starts gathering afresh for a grid (kept by reference until the next Begin); the
    // masks' memory is kept from one transition to the next.
    void Begin(const BlockGrid& grid);
    void Rect(const CRect& local) override;
    void Line(CPoint from, CPoint to) override;
    void LinePoints(const CRect& local) override;

    // Writes everything gathered so far into every cell: rectangles as the grid sink's
    // rectangles, line points as its points. May be called again; writes again.
    void Flush(WipeRasterTarget& target) const;

private:
    // What was drawn of one kind: local pixels, one byte each, row by row (lw x lh), or
    // the whole cell at once.
    struct Layer {
        std::vector<uint8_t> bytes;  // cleared on the first use in a transition
        bool drawn = false;
        bool whole = false;
    };
    uint8_t* Use(Layer& layer);
    void Mark(Layer& layer, const CRect& local);
    bool Whole(const Layer& layer) const;
    // Frame pixels of the local pixels in every cell, one byte each.
    std::vector<uint8_t> FrameMask(const Layer& layer) const;
    void FlushRects(const Layer& layer, WipeRasterTarget& target) const;
    void FlushPoints(const Layer& layer, WipeRasterTarget& target) const;

    const BlockGrid* m_grid = nullptr;
    std::vector<BlockCell> m_cells;
    CRect m_frame;  // the union of the cells
    int m_lw = 0, m_lh = 0;
    Layer m_rects, m_points;
};
