// The random families' column search against the plain probe-by-probe search: the same
// column for every start, every fill level of a row, every row size of the table and odd
// ones, rows cleared and refilled.
#include "playout/column_flags.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace {

TEST(ColumnFlagsTest, FindsTheColumnThePlainSearchFinds) {
    for (int n : {1, 2, 3, 5, 7, 15, 17, 20, 30, 40, 60, 64, 80, 160, 240, 320, 321}) {
        for (uint32_t seed : {1u, 2u, 3u}) {
            std::mt19937 random(seed * 1000 + static_cast<uint32_t>(n));
            std::vector<int> perm(static_cast<size_t>(n));
            std::iota(perm.begin(), perm.end(), 0);
            std::shuffle(perm.begin(), perm.end(), random);
            constexpr int kRows = 3;
            ColumnFlags fast(perm, kRows);
            std::vector<std::vector<uint8_t>> plain(kRows, std::vector<uint8_t>(n, 0));
            const int starts[] = {0, 1, n - 1, n, n + 1, 0x7FFFFFFF, 0x7FFFFFFE, 0x40000000};
            for (int op = 0; op < 40 * n + 200; ++op) {
                const int row = static_cast<int>(random() % kRows);
                if (random() % (4 * n + 8) == 0) {
                    fast.Clear(row);
                    std::fill(plain[row].begin(), plain[row].end(), 0);
                    continue;
                }
                const int start =
                    op % 5 == 0 ? starts[op / 5 % 8] : static_cast<int>(random() & 0x7FFFFFFFu);
                const int want = FindFreeColumn(start, perm, plain[row].data(), n);
                ASSERT_EQ(fast.Take(row, start), want)
                    << "n " << n << " seed " << seed << " op " << op << " start " << start;
                if (want >= 0) plain[row][static_cast<size_t>(want)] = 1;
                if (want < 0) {
                    // A full row stays full until cleared.
                    fast.Clear(row);
                    std::fill(plain[row].begin(), plain[row].end(), 0);
                }
            }
            for (int row = 0; row < kRows; ++row)
                EXPECT_TRUE(std::equal(plain[row].begin(), plain[row].end(), fast.Flags(row)));
        }
    }
}

}  // namespace
