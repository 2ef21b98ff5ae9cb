// Families that sweep an edge across the cell: rows, the corner box, diagonal bands.
#include <algorithm>

#include "playout/wipe_families_impl.h"

// One line after the other.
class WipeCellRows final : public WipeFamily {
public:
    explicit WipeCellRows(const WipeContext& c) : m_lw(c.lw), m_lh(c.lh) {}
    int64_t StepCount() const override { return m_lh; }
    void DrawStep(int64_t k, WipeSink& sink) override {
        sink.Rect(CRect(0, static_cast<int>(k), m_lw, static_cast<int>(k) + 1));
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
    }
    int64_t StepCount() const override { return m_n; }
    void DrawStep(int64_t k, WipeSink& sink) override {
        const int m0 = m_ends == 1 ? m_n - 1 - static_cast<int>(k) : static_cast<int>(k);
        for (int i = 0; i < m_bands; ++i) {
            const int g = i * (2 * m_c - 1) / m_bands;
            Diagonal(m0 + g, sink);
            if (m_ends != 0) Diagonal(g + m_d - m0 - 1, sink);
        }
    }

private:
    void Diagonal(int m, WipeSink& sink) const {
        if (m_lh >= m_lw)
            sink.Line({0, m}, {m_lw - 1, m - m_lh + 1});
        else
            sink.Line({m, 0}, {m - m_lw + 1, m_lh - 1});
    }
    int m_lw, m_lh, m_ends, m_bands, m_c, m_d, m_n;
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
