// The random families against the plain drawing of their description: for a given seed
// the same blocks at the same steps, and the generator left where the plain drawing
// leaves it, for every random effect of the table in NTSC and HD.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "playout/block_grid.h"
#include "playout/column_flags.h"
#include "playout/effect_table.h"
#include "transition_formats.h"

namespace {

// One rectangle and the step during which it was drawn; equality compares the step and all four
// edges, so two recordings match only with the same blocks at the same steps in the same order.
struct Drawn {
    int64_t step;
    CRect rect;
    bool operator==(const Drawn& o) const {
        return step == o.step && rect.left == o.rect.left && rect.top == o.rect.top &&
               rect.right == o.rect.right && rect.bottom == o.rect.bottom;
    }
};

class RecordingSink final : public WipeSink {
public:
    // Tags each rectangle with the step the test sets before calling DrawStep.
    void Rect(const CRect& r) override { drawn.push_back({step, r}); }
    // A line from a random family fails the test but lets it run on, so every mismatch gets
    // reported.
    void Line(CPoint, CPoint) override { ADD_FAILURE() << "a random wipe draws no lines"; }
    void LinePoints(const CRect&) override { ADD_FAILURE() << "a random wipe draws no lines"; }
    int64_t step = 0;
    std::vector<Drawn> drawn;
};

CRect Block(int c, int r, int lw, int lh, int n, int m) {
    // Edges come from integer division, so neighbouring blocks share an edge and the row tiles lw
    // exactly; for lw 720, n 7 and c 1 the block spans 102 to 205.
    return CRect(c * lw / n, r * lh / m, (c + 1) * lw / n, (r + 1) * lh / m);
}

// Random cells (n, m): one step per block, rows by Pr, the first free column of each.
std::vector<Drawn> PlainCells(int lw, int lh, int n, int m, WipeRandom& random) {
    // The column permutation is drawn before the row permutation from the same generator, and the
    // final check on the generator's next value depends on that order.
    const std::vector<int> pc = DrawPermutation(n, random), pr = DrawPermutation(m, random);
    // One byte per block, n per row; a 1 marks a column already taken in that row.
    std::vector<uint8_t> written(static_cast<size_t>(n) * m, 0);
    std::vector<Drawn> drawn;
    int64_t step = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < m; ++j, ++step) {
            const int r = pr[static_cast<size_t>(j)];
            uint8_t* row = &written[static_cast<size_t>(r) * n];
            const int c = FindFreeColumn(random.Next(), pc, row, n);
            row[c] = 1;
            drawn.push_back({step, Block(c, r, lw, lh, n, m)});
        }
    return drawn;
}

// Random bands (n, a, q), straight or diagonal: every band row searched at every pass, the
// band moved on by copying its rows up and clearing the last.
std::vector<Drawn> PlainBands(int lw, int lh, int n, int a, int q, bool diagonal,
                              WipeRandom& random) {
    const std::vector<int> pc = DrawPermutation(n, random);
    std::vector<std::vector<uint8_t>> band(static_cast<size_t>(q), std::vector<uint8_t>(n, 0));
    std::vector<Drawn> drawn;
    int64_t step = 0;
    // Straight bands need a + q - 1 iterations, and diagonal ones n - 1 more for the shift by
    // column; for a 4 and q 2 straight, i runs 0 to 4 and r covers -1 to 4.
    const int iterations = diagonal ? n + a + q - 2 : a + q - 1;
    for (int i = 0; i < iterations; ++i) {
        // Spreads n passes over q consecutive iterations: for n 7 and q 2 the passes alternate 3
        // and 4, seven per pair.
        const int s = n * ((i % q) + 1) / q - n * (i % q) / q;
        for (int pass = 0; pass < s; ++pass)
            for (int j = 0; j < q; ++j, ++step) {
                // The step counts every search, so blocks that fall outside the grid still leave
                // gaps in the recorded steps.
                const int c = FindFreeColumn(random.Next(), pc, band[j].data(), n);
                band[j][c] = 1;
                const int r = diagonal ? i + j - q - c + 1 : i + j - q + 1;
                // Rows outside 0 to a-1 still used a random value and a step but draw nothing.
                if (r >= 0 && r < a) drawn.push_back({step, Block(c, r, lw, lh, n, a)});
            }
        // Row 0 goes to the back and the other rows move up one; the old first row, now last, is
        // cleared to start a new one.
        std::rotate(band.begin(), band.begin() + 1, band.end());
        std::fill(band.back().begin(), band.back().end(), 0);
    }
    return drawn;
}

TEST(RandomWipeTest, EveryRandomEffectDrawsWhatThePlainDescriptionDraws) {
    int checked = 0;
    for (const Format& f : {kNtsc, kHd}) {
        // Only the three random kinds from effect 8 on are compared.
        for (int effect = 8; effect < kEffectCount; ++effect) {
            const EffectSpec* spec = FindEffect(effect);
            if (!spec ||
                (spec->kind != WipeKind::RandomCells && spec->kind != WipeKind::RandomBands &&
                 spec->kind != WipeKind::RandomDiagonalBands))
                continue;
            const BlockGrid grid(CSize(f.width, f.height), spec->columns, spec->rows, spec->mirror,
                                 spec->rotation, f.aspect);
            const int lw = grid.LocalWidth(), lh = grid.LocalHeight();
            const auto& p = spec->params;
            for (uint32_t seed : {5u, 77u}) {
                // Two generators seeded alike, one for the family and one for the plain drawing.
                WipeRandom random(seed), plainRandom(seed);
                WipeContext context{lw, lh, grid.AspectFactor(), f.height, &random};
                auto family = MakeWipeFamily(spec->kind, p[0], p[1], p[2], context);
                RecordingSink sink;
                for (int64_t k = 0; k < family->StepCount(); ++k) {
                    sink.step = k;
                    family->DrawStep(k, sink);
                }
                const std::vector<Drawn> plain =
                    spec->kind == WipeKind::RandomCells
                        ? PlainCells(lw, lh, p[0], p[1], plainRandom)
                        : PlainBands(lw, lh, p[0], p[1], p[2],
                                     spec->kind == WipeKind::RandomDiagonalBands, plainRandom);
                // ASSERT ends the test at the first mismatching effect and seed.
                ASSERT_TRUE(sink.drawn == plain)
                    << f.name << " effect " << effect << " seed " << seed;
                // Equal next values show both drawings consumed the same number of draws.
                EXPECT_EQ(random.Next(), plainRandom.Next()) << f.name << " effect " << effect;
                ++checked;
            }
        }
    }
    // Two formats times two seeds times 57 random effects.
    EXPECT_EQ(checked, 2 * 2 * (3 + 26 + 28));
}

}  // namespace
