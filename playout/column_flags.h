// The random families' bookkeeping: their permutations, and the search for a free column
// in rows of n column flags: the first column (start + perm[p]) mod n, p = 0, 1, ..., whose
// flag in a row is clear.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "playout/wipe_family.h"

// A permutation of 0..size-1 drawn element by element (random mod size), redrawing repeats.
std::vector<int> DrawPermutation(int size, WipeRandom& random);

// The plain search, probe by probe with a division each; -1 when every flag is set
// (never, when the families' bookkeeping is right: the search is bounded to n probes).
int FindFreeColumn(int start, const std::vector<int>& perm, const uint8_t* flags, int n);

// The same search over rows of flags it keeps, with the same result. With start >= 0 and
// 0 <= perm[p] < n, (start + perm[p]) mod n = s + perm[p], less n when that reaches n, with
// s = start mod n taken once. Probing finds a clear flag after about n / (free + 1) probes;
// when few are left the clear flags themselves are looked at instead: the one whose probe
// comes first, p = order[(c - s) mod n], is the one the probes would find.
class ColumnFlags {
public:
    // perm: a permutation of 0..n-1.
    ColumnFlags(std::vector<int> perm, int rows);
    // Marks and returns the column the search finds in `row` for `start` >= 0; -1 when
    // none is clear.
    int Take(int row, int start);
    // Clears every flag of `row`.
    void Clear(int row);
    const uint8_t* Flags(int row) const { return &m_flags[static_cast<size_t>(row) * m_n]; }

private:
    // a mod n by one multiplication, exact for every 32-bit a.
    int Mod(uint32_t a) const;
    int Probe(const uint8_t* flags, int s) const;
    int Nearest(const uint8_t* flags, int s) const;

    int m_n;
    std::vector<int> m_perm, m_order;
    std::vector<uint8_t> m_flags;
    std::vector<int> m_free;  // clear flags per row
    uint64_t m_reciprocal;
};
