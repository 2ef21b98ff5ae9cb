// Families that sweep an edge across the cell: rows, the corner box, diagonal bands.
#include <algorithm>
#include <vector>

#include "playout/grid_sink.h"

#include "playout/wipe_families_impl.h"

// One line after the other.
class WipeCellRows final : public WipeFamily {
public:
    explicit WipeCellRows(const WipeContext& c) : m_lw(c.lw), m_lh(c.lh) {}
    int64_t StepCount() const override { return m_lh; }
    void DrawStep(int64_t k, WipeSink& sink) override {
        sink.Rect(CRect(0, static_cast<int>(k), m_lw, static_cast<int>(k) + 1));
    }
    bool CanDrawThrough() const override { return true; }
    void DrawThrough(int64_t last, WipeSink& sink) override {
        sink.Rect(CRect(0, 0, m_lw, static_cast<int>(last) + 1));
    }

private:
    int m_lw, m_lh;
};

// The L-shaped edge of a box anchored at the origin, growing out of it (1) or closing in
// on it from the opposite corner (2).
class WipeCorner final : public WipeFamily {
public:
    WipeCorner(const WipeContext& c, int direction)
        : m_lw(c.lw), m_lh(c.lh), m_n(std::max(c.lw, c.lh)), m_direction(direction) {}
    int64_t StepCount() const override { return m_n; }
    void DrawStep(int64_t k, WipeSink& sink) override {
        const int n = m_direction == 1 ? static_cast<int>(k) : m_n - 1 - static_cast<int>(k);
        const int x = n * m_lw / m_n, y = n * m_lh / m_n;
        sink.Rect(CRect(x, 0, x + 1, y + 1));
        sink.Rect(CRect(0, y, x, y + 1));
    }

private:
    int m_lw, m_lh, m_n, m_direction;
};

// Diagonals swept in b bands: one way (ends 0), from each band's middle outwards (1) or
// from its ends towards the middle (2).
class WipeDiagonalBands final : public WipeFamily {
public:
    WipeDiagonalBands(const WipeContext& c, int ends, int bands)
        : m_lw(c.lw), m_lh(c.lh), m_ends(ends), m_bands(std::max(bands, 1)) {
        m_c = std::max(m_lw, m_lh);
        m_d = (2 * m_c + m_bands - 2) / m_bands;
        m_n = m_ends == 0 ? m_d : (m_d + 1) / 2;
        BuildProfile();
    }
    int64_t StepCount() const override { return m_n; }
    // Diagonal m is diagonal 0 moved by m along the axis of the profile (a digital line
    // depends only on its end points' difference), so the diagonals of a range of m cover,
    // on each line across that axis, one run from the lowest to the highest moved point.
    bool CanDrawThrough() const override { return m_runsContiguous; }
    void DrawThrough(int64_t last64, WipeSink& sink) override {
        const int last = static_cast<int>(last64);
        const int lo = m_ends == 1 ? m_n - 1 - last : 0, hi = m_ends == 1 ? m_n - 1 : last;
        for (int i = 0; i < m_bands; ++i) {
            const int g = i * (2 * m_c - 1) / m_bands;
            Diagonals(lo + g, hi + g, sink);
            if (m_ends != 0) Diagonals(g + m_d - 1 - hi, g + m_d - 1 - lo, sink);
        }
    }
    void DrawStep(int64_t k, WipeSink& sink) override {
        const int m0 = m_ends == 1 ? m_n - 1 - static_cast<int>(k) : static_cast<int>(k);
        for (int i = 0; i < m_bands; ++i) {
            const int g = i * (2 * m_c - 1) / m_bands;
            Diagonal(m0 + g, sink);
            if (m_ends != 0) Diagonal(g + m_d - m0 - 1, sink);
        }
    }

private:
    // Diagonal 0's points per line across the axis it moves along (columns when it moves
    // down, rows when it moves right): the lowest and highest offset along that axis.
    void BuildProfile() {
        const bool down = m_lh >= m_lw;
        const int lines = down ? m_lw : m_lh;
        if (lines <= 0) return;
        m_low.assign(static_cast<size_t>(lines), 0);
        m_high.assign(static_cast<size_t>(lines), -1);
        std::vector<int> count(static_cast<size_t>(lines), 0);
        const CPoint end = down ? CPoint(m_lw - 1, 1 - m_lh) : CPoint(1 - m_lw, m_lh - 1);
        WalkLine({0, 0}, end, [&](int x, int y) {
            const int across = down ? x : y, along = down ? y : x;
            if (across < 0 || across >= lines) return;
            const size_t a = static_cast<size_t>(across);
            if (count[a]++ == 0) {
                m_low[a] = m_high[a] = along;
            } else {
                m_low[a] = std::min(m_low[a], along);
                m_high[a] = std::max(m_high[a], along);
            }
        });
        m_runsContiguous = true;
        for (size_t a = 0; a < count.size(); ++a)
            if (count[a] > 0 && m_high[a] - m_low[a] + 1 != count[a]) m_runsContiguous = false;
    }
    // Diagonals first..last together.
    void Diagonals(int first, int last, WipeSink& sink) const {
        if (first > last) return;
        const bool down = m_lh >= m_lw;
        for (size_t a = 0; a < m_low.size(); ++a) {
            if (m_high[a] < m_low[a]) continue;
            const int across = static_cast<int>(a);
            const int from = m_low[a] + first, to = m_high[a] + last + 1;
            sink.LinePoints(down ? CRect(across, from, across + 1, to)
                                 : CRect(from, across, to, across + 1));
        }
    }
    void Diagonal(int m, WipeSink& sink) const {
        if (m_lh >= m_lw)
            sink.Line({0, m}, {m_lw - 1, m - m_lh + 1});
        else
            sink.Line({m, 0}, {m - m_lw + 1, m_lh - 1});
    }
    int m_lw, m_lh, m_ends, m_bands, m_c, m_d, m_n;
    std::vector<int> m_low, m_high;
    bool m_runsContiguous = false;
};

std::unique_ptr<WipeFamily> MakeSweepFamily(WipeKind kind, int p0, int p1, const WipeContext& c) {
    switch (kind) {
        case WipeKind::CellRows:
            return std::make_unique<WipeCellRows>(c);
        case WipeKind::Corner:
            return std::make_unique<WipeCorner>(c, p0);
        case WipeKind::DiagonalBands:
            return std::make_unique<WipeDiagonalBands>(c, p0, p1);
        default:
            return nullptr;
    }
}
