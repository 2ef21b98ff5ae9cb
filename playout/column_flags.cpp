/*
 * Provides the bookkeeping for the random wipe families. DrawPermutation builds a column order,
 * and FindFreeColumn is the direct search for a free column. ColumnFlags keeps flag bytes and a
 * free count per row, and it answers the same search faster: a precomputed reciprocal gives start
 * mod n, and an inverse permutation ranks the clear flags. Take needs a row in range and a start
 * of at least 0; Clear resets a row to all free.
 */
#include "playout/column_flags.h"

#include <algorithm>
#include <cstring>

std::vector<int> DrawPermutation(int size, WipeRandom& random) {
    std::vector<int> perm;
    std::vector<bool> used(static_cast<size_t>(size), false);
    perm.reserve(static_cast<size_t>(size));
    while (static_cast<int>(perm.size()) < size) {
        // Rejection sampling: a value already used is drawn again; a size of 0 returns an empty
        // permutation without drawing.
        const int v = random.Next() % size;
        if (used[static_cast<size_t>(v)]) continue;
        used[static_cast<size_t>(v)] = true;
        perm.push_back(v);
    }
    return perm;
}

int FindFreeColumn(int start, const std::vector<int>& perm, const uint8_t* flags, int n) {
    for (int p = 0; p < n; ++p) {
        // The sum is widened to 64 bits, so start plus perm[p] cannot overflow int.
        const int c =
            static_cast<int>((static_cast<int64_t>(start) + perm[static_cast<size_t>(p)]) % n);
        if (!flags[c]) return c;
    }
    return -1;
}

ColumnFlags::ColumnFlags(std::vector<int> perm, int rows)
    : m_n(static_cast<int>(perm.size())),
      m_perm(std::move(perm)),
      m_order(m_perm.size()),
      m_flags(static_cast<size_t>(std::max(rows, 0)) * m_perm.size(), 0),
      m_free(static_cast<size_t>(std::max(rows, 0)), m_n),
      // ceil(2^64 / n); wraps to 0 for n = 1, where every remainder is 0 anyway.
      m_reciprocal(UINT64_C(0xFFFFFFFFFFFFFFFF) / static_cast<uint32_t>(std::max(m_n, 1)) + 1) {
    // Inverts the permutation: perm {2, 0, 1} gives order[2] = 0, order[0] = 1, order[1] = 2.
    for (int p = 0; p < m_n; ++p) m_order[static_cast<size_t>(m_perm[static_cast<size_t>(p)])] = p;
}

// a mod n = floor(frac(a x ceil(2^64 / n) / 2^64) x n) (Lemire's remainder by multiplication).
int ColumnFlags::Mod(uint32_t a) const {
#if defined(__SIZEOF_INT128__)
    // Example with n = 3: the reciprocal is (2^64 + 2) / 3, and a = 7 wraps to (2^64 + 14) / 3;
    // times 3, shifted by 64, that gives 1, which is 7 mod 3.
    const uint64_t fraction = m_reciprocal * a;
    return static_cast<int>(
        (static_cast<unsigned __int128>(fraction) * static_cast<uint32_t>(m_n)) >> 64);
#else
    return static_cast<int>(a % static_cast<uint32_t>(std::max(m_n, 1)));
#endif
}

int ColumnFlags::Take(int row, int start) {
    int& free = m_free[static_cast<size_t>(row)];
    // A full row, or a negative start, returns -1 and marks nothing.
    if (free <= 0 || start < 0) return -1;
    uint8_t* flags = &m_flags[static_cast<size_t>(row) * m_n];
    const int s = Mod(static_cast<uint32_t>(start));
    // Probing costs about n / (free + 1), looking at the clear flags about free.
    const int c = free * free < m_n ? Nearest(flags, s) : Probe(flags, s);
    flags[c] = 1;
    --free;
    return c;
}

void ColumnFlags::Clear(int row) {
    // The row must be in range; its free count returns to n.
    std::fill_n(&m_flags[static_cast<size_t>(row) * m_n], m_n, 0);
    m_free[static_cast<size_t>(row)] = m_n;
}

int ColumnFlags::Probe(const uint8_t* flags, int s) const {
    // A clear flag exists, and s + perm[p] mod n runs through every column.
    const int* perm = m_perm.data();
    // The loop has no bound; it ends because Take calls it only when the row's free count is above
    // 0.
    for (int p = 0;; ++p) {
        int c = s + perm[p];
        // Both s and perm[p] are below n, so the sum is below 2n and one subtraction reduces it.
        if (c >= m_n) c -= m_n;
        if (!flags[c]) return c;
    }
}

int ColumnFlags::Nearest(const uint8_t* flags, int s) const {
    int best = m_n, column = -1;
    const uint8_t* end = flags + m_n;
    for (const uint8_t* f = flags;
         (f = static_cast<const uint8_t*>(std::memchr(f, 0, static_cast<size_t>(end - f)))); ++f) {
        const int c = static_cast<int>(f - flags);
        // v is the perm value whose probe lands on c, and order[v] is that probe's position. With
        // perm {2, 0, 1}, s = 1 and columns 0 and 2 clear, column 0 ranks 0 and column 2 ranks 2,
        // so 0 is chosen, as Probe would find at p = 0.
        const int v = c >= s ? c - s : c - s + m_n;
        const int p = m_order[static_cast<size_t>(v)];
        if (p < best) best = p, column = c;
    }
    return column;
}
