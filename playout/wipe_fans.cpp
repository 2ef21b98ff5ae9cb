// Families of lines fanning out from a point: radial sweeps, the pair of radial lines, the
// diagonal fan and the clock hands.
#include <algorithm>
#include <vector>

#include "playout/fan_lines.h"
#include "playout/wipe_families_impl.h"

// Lines from the origin to the right edge then along the bottom (3), or along the bottom
// then up the right edge (4).
class WipeRadial final : public WipeFamily {
public:
    WipeRadial(const WipeContext& c, int variant)
        : m_lw(c.lw), m_lh(c.lh), m_n(c.lw + c.lh - 1), m_variant(variant) {}
    int64_t StepCount() const override { return m_n; }
    void DrawStep(int64_t k, WipeSink& sink) override {
        sink.Line({0, 0}, End(static_cast<int>(k)));
    }
    // The ends walk the edges one point a step.
    bool CanDrawThrough() const override { return true; }
    void DrawThrough(int64_t last, WipeSink& sink) override {
        std::vector<FanLine> lines;
        for (int k = 0; k <= last; ++k) lines.push_back({{0, 0}, End(k)});
        DrawLinesTogether(lines, sink);
    }

private:
    CPoint End(int k) const {
        if (m_variant == 3) return k < m_lh ? CPoint(m_lw - 1, k) : CPoint(m_n - 1 - k, m_lh - 1);
        return k < m_lw ? CPoint(k, m_lh - 1) : CPoint(m_lw - 1, m_n - 1 - k);
    }
    int m_lw, m_lh, m_n, m_variant;
};

// Two lines from the origin closing in on each other (1) or opening out (2).
class WipeRadialPair final : public WipeFamily {
public:
    WipeRadialPair(const WipeContext& c, int direction)
        : m_lw(c.lw), m_lh(c.lh), m_n(std::max(c.lw, c.lh)), m_direction(direction) {}
    int64_t StepCount() const override { return m_n; }
    void DrawStep(int64_t k64, WipeSink& sink) override {
        const int k = static_cast<int>(k64);
        sink.Line({0, 0}, BottomEnd(k));
        sink.Line({0, 0}, RightEnd(k));
    }
    // Each line's end moves by at most one point a step.
    bool CanDrawThrough() const override { return true; }
    void DrawThrough(int64_t last, WipeSink& sink) override {
        std::vector<FanLine> bottom, right;
        for (int k = 0; k <= last; ++k) {
            bottom.push_back({{0, 0}, BottomEnd(k)});
            right.push_back({{0, 0}, RightEnd(k)});
        }
        DrawLinesTogether(bottom, sink);
        DrawLinesTogether(right, sink);
    }

private:
    int Along(int k) const { return m_direction == 1 ? m_n - 1 - k : k; }
    CPoint BottomEnd(int k) const { return {Along(k) * m_lw / m_n, m_lh - 1}; }
    CPoint RightEnd(int k) const { return {m_lw - 1, Along(k) * m_lh / m_n}; }
    int m_lw, m_lh, m_n, m_direction;
};

// Two lines pivoting on a point that moves down the diagonal; the lines one pixel beside
// them close the gaps neighbouring lines of a fan leave.
class WipeDiagonalFan final : public WipeFamily {
public:
    explicit WipeDiagonalFan(const WipeContext& c) : m_lw(c.lw), m_lh(c.lh), m_n(c.lw + c.lh) {}
    int64_t StepCount() const override { return m_n; }
    void DrawStep(int64_t k64, WipeSink& sink) override {
        const int k = static_cast<int>(k64);
        const int x = k * m_lw / m_n, y = k * m_lh / m_n;
        sink.Line({x, y}, {m_lw - 1, 0});
        sink.Line({x, y}, {0, m_lh - 1});
        if (k < m_n / 2) {
            sink.Line({x, y - 1}, {m_lw - 1, -1});
            sink.Line({x - 1, y}, {-1, m_lh - 1});
        } else {
            sink.Line({x - 1, y}, {m_lw - 2, 0});
            sink.Line({x, y - 1}, {0, m_lh - 2});
        }
    }

private:
    int m_lw, m_lh, m_n;
};

// Clock hands from the centre to the perimeter of the square of side max(lw, lh) around
// it: clockwise (3) or counter-clockwise (4), starting at the top (half 0) or half a side
// on (half 1), with a arms spaced evenly.
class WipeClock final : public WipeFamily {
public:
    WipeClock(const WipeContext& c, int direction, int half, int arms)
        : m_lw(c.lw), m_lh(c.lh), m_direction(direction), m_half(half), m_arms(std::max(arms, 1)) {
        m_m = std::max(std::max(m_lw, m_lh), 2);
        m_x0 = m_lw / 2 - m_m / 2;
        m_y0 = m_lh / 2 - m_m / 2;
        m_p = 4 * m_m - 4;
        m_n = (4 * m_m - 5 + m_arms) / m_arms;
    }
    int64_t StepCount() const override { return m_n; }
    void DrawStep(int64_t k, WipeSink& sink) override {
        for (int i = 0; i < m_arms; ++i) {
            const FanLine hand = Hand(static_cast<int>(k), i);
            sink.Line(hand.from, hand.to);
        }
    }
    // Each hand's end moves round the perimeter one point a step.
    bool CanDrawThrough() const override { return true; }
    void DrawThrough(int64_t last, WipeSink& sink) override {
        std::vector<FanLine> lines;
        for (int i = 0; i < m_arms; ++i) {
            lines.clear();
            for (int k = 0; k <= last; ++k) lines.push_back(Hand(k, i));
            DrawLinesTogether(lines, sink);
        }
    }

private:
    FanLine Hand(int k, int arm) const {
        int p = (m_direction == 3 ? k : m_n - k) + arm * m_p / m_arms;
        if (m_half == 1) p += m_m / 2;
        const CPoint end = PerimeterPoint(p);
        const CPoint centre((end.x < m_lw / 2) ? (m_lw - 1) / 2 : m_lw / 2,
                            (end.y < m_lh / 2) ? (m_lh - 1) / 2 : m_lh / 2);
        return {centre, end};
    }
    CPoint PerimeterPoint(int p) const {
        const int side = (p % m_p) / (m_m - 1), t = p % (m_m - 1);
        switch (side) {
            case 0:
                return {m_x0 + t, m_y0};
            case 1:
                return {m_x0 + m_m - 1, m_y0 + t};
            case 2:
                return {m_x0 + m_m - 1 - t, m_y0 + m_m - 1};
            default:
                return {m_x0, m_y0 + m_m - 1 - t};
        }
    }
    int m_lw, m_lh, m_direction, m_half, m_arms, m_m, m_x0, m_y0, m_p, m_n;
};

std::unique_ptr<WipeFamily> MakeFanFamily(WipeKind kind, int p0, int p1, int p2,
                                          const WipeContext& c) {
    switch (kind) {
        case WipeKind::Radial:
            return std::make_unique<WipeRadial>(c, p0);
        case WipeKind::RadialPair:
            return std::make_unique<WipeRadialPair>(c, p0);
        case WipeKind::DiagonalFan:
            return std::make_unique<WipeDiagonalFan>(c);
        case WipeKind::Clock:
            return std::make_unique<WipeClock>(c, p0, p1, p2);
        default:
            return nullptr;
    }
}
