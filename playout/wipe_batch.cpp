/*
 * Collects the local pixels that unpaced wipe steps mark into two byte masks, one for rectangles
 * and one for line points. Flush then expands each mask through the grid into every cell and
 * writes it. Begin must come first in each transition: it takes the cells and resets the flags,
 * and the first mark then zeroes a mask. A layer covered by one rectangle keeps only a flag, and a
 * flush writes the whole frame for it.
 */
#include "playout/wipe_batch.h"

#include <algorithm>
#include <cstring>

namespace {

// True when no byte is clear; an empty mask (a cell of zero width or height) counts as whole.
bool AllSet(const std::vector<uint8_t>& mask) {
    return std::memchr(mask.data(), 0, mask.size()) == nullptr;
}

// Runs of set bytes in row[0..n): calls run(begin, end) for each.
template <class Run>
void ForEachRun(const uint8_t* row, int n, Run&& run) {
    // Masks hold only 0 and 1, so searching for 1 finds a run's start and for 0 its end: a row
    // 0,1,1,0,1 gives runs (1,3) and (4,5).
    int x = 0;
    while (x < n) {
        const void* set = std::memchr(row + x, 1, static_cast<size_t>(n - x));
        if (!set) return;
        const int begin = static_cast<int>(static_cast<const uint8_t*>(set) - row);
        const void* clear = std::memchr(row + begin, 0, static_cast<size_t>(n - begin));
        const int end = clear ? static_cast<int>(static_cast<const uint8_t*>(clear) - row) : n;
        run(begin, end);
        x = end;
    }
}

}  // namespace

void WipeBatch::Begin(const BlockGrid& grid) {
    m_grid = &grid;
    m_cells = grid.Cells();
    m_frame = CRect();
    // Frame masks are sized from this union's right and bottom and indexed from the origin.
    for (const BlockCell& cell : m_cells) m_frame.UnionRect(m_frame, cell.rect);
    m_lw = std::max(grid.LocalWidth(), 0);
    m_lh = std::max(grid.LocalHeight(), 0);
    // Only the flags are reset; the mask bytes keep their memory until Use zeroes them on the
    // first mark.
    m_rects.drawn = m_rects.whole = m_points.drawn = m_points.whole = false;
}

uint8_t* WipeBatch::Use(Layer& layer) {
    if (!layer.drawn) {
        // Zeroed once per transition, so marks from an earlier transition never reach this one.
        layer.bytes.assign(static_cast<size_t>(m_lw) * m_lh, 0);
        layer.drawn = true;
    }
    return layer.bytes.data();
}

void WipeBatch::Mark(Layer& layer, const CRect& local) {
    CRect r;
    // Clipped to the cell; once a layer is whole, further marks change nothing.
    if (layer.whole || !r.IntersectRect(local, CRect(0, 0, m_lw, m_lh))) return;
    // A rectangle covering the cell sets the flag without touching the bytes, which may still hold
    // an earlier transition's marks; Whole checks the flag first.
    if (r.Width() == m_lw && r.Height() == m_lh) {
        layer.drawn = layer.whole = true;
        return;
    }
    uint8_t* bytes = Use(layer) + static_cast<size_t>(r.top) * m_lw + r.left;
    if (r.Width() == 1) {
        // A run of points down a column (the fans' runs across x-long lines).
        for (int y = r.top; y < r.bottom; ++y, bytes += m_lw) *bytes = 1;
        return;
    }
    for (int y = r.top; y < r.bottom; ++y, bytes += m_lw) std::memset(bytes, 1, r.Width());
}

bool WipeBatch::Whole(const Layer& layer) const {
    return layer.whole || AllSet(layer.bytes);
}

void WipeBatch::Rect(const CRect& local) {
    Mark(m_rects, local);
}

void WipeBatch::LinePoints(const CRect& local) {
    Mark(m_points, local);
}

void WipeBatch::Line(CPoint from, CPoint to) {
    // The grid maps a line by turning and reflecting its end points; the digital line
    // between the mapped ends is the mapped digital line, so one walk serves every cell.
    if (m_points.whole) return;
    // The unsigned casts turn negative coordinates into large values, so one comparison clips both
    // sides.
    const unsigned lw = static_cast<unsigned>(m_lw), lh = static_cast<unsigned>(m_lh);
    uint8_t* mask = nullptr;
    WalkLine(from, to, [&](int x, int y) {
        if (static_cast<unsigned>(x) < lw && static_cast<unsigned>(y) < lh) {
            // The mask is taken only when a point lands in the cell, so a line wholly outside
            // leaves the layer undrawn.
            if (!mask) mask = Use(m_points);
            mask[static_cast<size_t>(y) * lw + static_cast<unsigned>(x)] = 1;
        }
    });
}

std::vector<uint8_t> WipeBatch::FrameMask(const Layer& layer) const {
    const std::vector<uint8_t>& mask = layer.bytes;
    const int width = m_frame.right, height = m_frame.bottom;
    std::vector<uint8_t> frame(static_cast<size_t>(width) * height, 0);
    for (int y = 0; y < m_lh; ++y) {
        ForEachRun(&mask[static_cast<size_t>(y) * m_lw], m_lw, [&](int begin, int end) {
            for (const BlockCell& cell : m_cells) {
                // A one-row local run may map to a rectangle taller than one row when the cell is
                // turned, so every row of the mapped rectangle is filled.
                const CRect r = m_grid->MapRect(CRect(begin, y, end, y + 1), cell);
                for (int fy = r.top; fy < r.bottom; ++fy)
                    std::memset(&frame[static_cast<size_t>(fy) * width + r.left], 1, r.Width());
            }
        });
    }
    return frame;
}

void WipeBatch::FlushRects(const Layer& layer, WipeRasterTarget& target) const {
    if (Whole(layer)) {
        // Every cell whole: the cells together are the frame.
        target.FillRect(m_frame);
        return;
    }
    const std::vector<uint8_t> frame = FrameMask(layer);
    const int width = m_frame.right;
    // Rows with the same runs as the row above grow the open rectangles.
    std::vector<CRect> open, runs;
    // Writes the rectangles still growing and starts over.
    const auto emit = [&] {
        for (const CRect& r : open) target.FillRect(r);
        open.clear();
    };
    for (int y = 0; y < m_frame.bottom; ++y) {
        runs.clear();
        ForEachRun(&frame[static_cast<size_t>(y) * width], width,
                   [&](int begin, int end) { runs.emplace_back(begin, y, end, y + 1); });
        // Only left and right are compared, because the tops of the open rectangles were fixed
        // when they opened. Rows 0..2 with runs [2,5) and [8,9) give (2,0,5,3) and (8,0,9,3); a
        // row 3 run [2,6) emits them and opens (2,3,6,4). An empty row after an empty row counts
        // as the same and adds nothing.
        const bool same =
            runs.size() == open.size() &&
            std::equal(runs.begin(), runs.end(), open.begin(), [](const CRect& a, const CRect& b) {
                return a.left == b.left && a.right == b.right;
            });
        if (same) {
            for (CRect& r : open) r.bottom = y + 1;
        } else {
            emit();
            open = runs;
        }
    }
    // Rectangles still open at the last row.
    emit();
}

void WipeBatch::FlushPoints(const Layer& layer, WipeRasterTarget& target) const {
    // A whole layer becomes one run per frame row, without building the mask.
    if (Whole(layer)) {
        for (int y = m_frame.top; y < m_frame.bottom; ++y)
            target.PlotRun(m_frame.left, y, m_frame.Width());
        return;
    }
    const std::vector<uint8_t> frame = FrameMask(layer);
    const int width = m_frame.right;
    for (int y = 0; y < m_frame.bottom; ++y)
        ForEachRun(&frame[static_cast<size_t>(y) * width], width,
                   [&](int begin, int end) { target.PlotRun(begin, y, end - begin); });
}

void WipeBatch::Flush(WipeRasterTarget& target) const {
    // Without cells the frame is empty and nothing is written.
    if (m_cells.empty()) return;
    // Each layer goes out through the call matching how its steps drew it. Every pixel gets the
    // same value, so writing rectangles before points changes nothing.
    if (m_rects.drawn) FlushRects(m_rects, target);
    if (m_points.drawn) FlushPoints(m_points, target);
}
