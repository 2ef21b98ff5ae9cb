// Families that write blocks of the cell in random order, each block exactly once.
#include <algorithm>
#include <cassert>
#include <chrono>
#include <cstring>
#include <optional>
#include <vector>

#include "playout/column_flags.h"
#include "playout/wipe_families_impl.h"

uint32_t WipeRandom::FreshSeed() {
    return static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count() *
                                 2654435761u);
}

namespace {

CRect BlockRect(int c, int r, int lw, int lh, int n, int m) {
    return CRect(c * lw / n, r * lh / m, (c + 1) * lw / n, (r + 1) * lh / m);
}

}  // namespace

// n x m blocks: one step per block, rows in a random order, a random free column in each.
// What the random families share: every block is written exactly once over all steps,
// one draw a step, and the blocks tile the cell.
class WipeRandomFamily : public WipeFamily {
public:
    // All steps: the whole cell, the generator moved on as the steps' draws would move it.
    // Fewer (an abort) are drawn one by one. Called once, on a family no step was drawn of.
    bool CanDrawThrough() const override { return true; }
    void DrawThrough(int64_t last, WipeSink& sink) override {
        if (last + 1 >= StepCount()) {
            m_random.Discard(static_cast<uint64_t>(StepCount()));
            sink.Rect(CRect(0, 0, m_lw, m_lh));
            return;
        }
        for (int64_t k = 0; k <= last; ++k) DrawStep(k, sink);
    }

protected:
    explicit WipeRandomFamily(const WipeContext& c) : m_lw(c.lw), m_lh(c.lh), m_random(*c.random) {}
    int m_lw, m_lh;
    WipeRandom& m_random;
};

class WipeRandomCells final : public WipeRandomFamily {
public:
    WipeRandomCells(const WipeContext& c, int n, int m)
        : WipeRandomFamily(c), m_n(std::max(n, 1)), m_m(std::max(m, 1)) {
        std::vector<int> pc = DrawPermutation(m_n, m_random);
        m_pr = DrawPermutation(m_m, m_random);
        m_written.emplace(std::move(pc), m_m);
    }
    int64_t StepCount() const override { return static_cast<int64_t>(m_n) * m_m; }
    void DrawStep(int64_t k, WipeSink& sink) override {
        // Step k is (i, j) = (k / m, k % m): row Pr[j] gets one more block.
        const int j = static_cast<int>(k % m_m);
        const int r = m_pr[static_cast<size_t>(j)];
        const int c = m_written->Take(r, m_random.Next());
        assert(c >= 0);
        if (c < 0) return;
        sink.Rect(BlockRect(c, r, m_lw, m_lh, m_n, m_m));
    }

private:
    int m_n, m_m;
    std::vector<int> m_pr;
    std::optional<ColumnFlags> m_written;  // per block row
};

// A ragged band of q block rows travels down (or diagonally across) the cell; each band row
// is filled completely by the time it leaves.
class WipeRandomBandsBase final : public WipeRandomFamily {
public:
    WipeRandomBandsBase(const WipeContext& c, int n, int a, int q, bool diagonal)
        : WipeRandomFamily(c),
          m_n(std::max(n, 1)),
          m_a(std::max(a, 1)),
          m_q(std::max(q, 1)),
          m_diagonal(diagonal) {
        m_band.emplace(DrawPermutation(m_n, m_random), m_q);
        m_iterations = diagonal ? m_n + m_a + m_q - 2 : m_a + m_q - 1;
        m_total = 0;
        for (int i = 0; i < m_iterations; ++i) m_total += static_cast<int64_t>(m_q) * Passes(i);
        m_passes = m_iterations > 0 ? Passes(0) : 0;
    }
    int64_t StepCount() const override { return m_total; }
    void DrawStep(int64_t k, WipeSink& sink) override {
        // Steps come in order; the cursor (i, pass, j) follows them.
        (void)k;
        while (m_i < m_iterations && m_pass >= m_passes) NextIteration();
        if (m_i >= m_iterations) return;
        const int j = m_j;
        // Band row j stays with one block row (one diagonal, r = d - c) for its whole life.
        // A row with no block in the cell writes nothing, and its flags serve only its own
        // searches: it takes its draws, and its searches are left out.
        const int d = m_i + j - m_q + 1;
        const int start = m_random.Next();
        if (d < 0 || (m_diagonal ? d - (m_n - 1) >= m_a : d >= m_a)) {
            Advance();
            return;
        }
        const int c = m_band->Take(BandRow(j), start);
        assert(c >= 0);
        if (c >= 0) {
            const int r = m_diagonal ? d - c : d;
            if (r >= 0 && r < m_a) sink.Rect(BlockRect(c, r, m_lw, m_lh, m_n, m_a));
        }
        Advance();
    }

private:
    void Advance() {
        if (++m_j == m_q) {
            m_j = 0;
            ++m_pass;
        }
    }
    // Passes of iteration i: n x ((i mod q) + 1) / q - n x (i mod q) / q.
    int Passes(int i) const {
        const int r = i % m_q;
        return m_n * (r + 1) / m_q - m_n * r / m_q;
    }
    // Band row j, kept as a ring so that moving the band on costs one row.
    int BandRow(int j) const { return m_base + j < m_q ? m_base + j : m_base + j - m_q; }
    void NextIteration() {
        // The band moves on: rows shift up by one and the last row is cleared.
        m_band->Clear(BandRow(0));
        m_base = m_base + 1 < m_q ? m_base + 1 : 0;
        ++m_i;
        m_passes = m_i < m_iterations ? Passes(m_i) : 0;
        m_pass = 0;
        m_j = 0;
    }
    int m_n, m_a, m_q;
    bool m_diagonal;
    std::optional<ColumnFlags> m_band;  // q rows, a ring
    int m_iterations = 0;
    int64_t m_total = 0;
    int m_i = 0, m_passes = 0, m_pass = 0, m_j = 0, m_base = 0;
};

std::unique_ptr<WipeFamily> MakeRandomFamily(WipeKind kind, int p0, int p1, int p2,
                                             const WipeContext& c) {
    switch (kind) {
        case WipeKind::RandomCells:
            return std::make_unique<WipeRandomCells>(c, p0, p1);
        case WipeKind::RandomBands:
            return std::make_unique<WipeRandomBandsBase>(c, p0, p1, p2, false);
        case WipeKind::RandomDiagonalBands:
            return std::make_unique<WipeRandomBandsBase>(c, p0, p1, p2, true);
        default:
            return nullptr;
    }
}
