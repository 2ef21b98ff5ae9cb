#include "render/paint_kernels_simd.h"

#if TOVIK_PAINT_SIMD

#include <immintrin.h>

#include <cstring>

#include "render/argb_vector.h"

// The vectors are passed only between inlined functions.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace paint::simd {

namespace {

using namespace argb_vector;

template <class W>
W LoadWord(const BYTE* p) {
    W v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class W>
constexpr W kEveryByte = static_cast<W>(~W{0}) / 0xFF;  // 0x01 in each byte

// 0x80 in each byte of v that is 0, 0 elsewhere (no carry crosses a byte).
template <class W>
constexpr W ZeroBytes(W v) {
    constexpr W low = kEveryByte<W> * 0x7F;
    return static_cast<W>(~(((v & low) + low) | v | low));
}

// Whether a pixel of the block has a partial face (1..254) over some border: only there is
// the face blended with the faded border.
template <class W>
constexpr bool AnyFaceOverBorder(W face, W border) {
    return (~ZeroBytes(face) & ~ZeroBytes(static_cast<W>(~face)) & ~ZeroBytes(border) &
            kEveryByte<W> * 0x80) != 0;
}

// The coverage bytes of N pixels, packed as they lie in memory, one to a lane. Widened with
// SSE2 unpacks (the compiler's own conversion goes byte by byte); wider lanes are joined
// from fours.
template <int N>
TOVIK_VECTOR_INLINE typename Lanes<N>::I CoverageLanes(typename Lanes<N>::Word bytes) {
    using I4 = Lanes<4>::I;
    using I8 = Lanes<8>::I;
    const __m128i zero = _mm_setzero_si128();
    const __m128i words = _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<long long>(bytes)), zero);
    const I4 low = (I4)_mm_unpacklo_epi16(words, zero);
    if constexpr (N == 4) {
        return low;
    } else {
        const I4 high = (I4)_mm_unpackhi_epi16(words, zero);
        const I8 eight = __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7);
        if constexpr (N == 8) {
            return eight;
        } else {
            const I8 next = CoverageLanes<8>(static_cast<uint64_t>(bytes >> 64));
            return __builtin_shufflevector(eight, next, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12,
                                           13, 14, 15);
        }
    }
}

// The four-lane AND of a vector's quarters (or halves).
template <class U>
TOVIK_VECTOR_INLINE __m128i AndOfParts(U v) {
    if constexpr (sizeof(U) == 16) {
        return (__m128i)v;
    } else if constexpr (sizeof(U) == 32) {
        return _mm_and_si128((__m128i)__builtin_shufflevector(v, v, 0, 1, 2, 3),
                             (__m128i)__builtin_shufflevector(v, v, 4, 5, 6, 7));
    } else {
        return AndOfParts(__builtin_shufflevector(v, v, 0, 1, 2, 3, 4, 5, 6, 7) &
                          __builtin_shufflevector(v, v, 8, 9, 10, 11, 12, 13, 14, 15));
    }
}

// Whether all the pixels are opaque: the operators then take their shorter forms.
template <class U>
TOVIK_VECTOR_INLINE bool AllOpaque(U pixels) {
    const __m128i alphas = _mm_or_si128(AndOfParts(pixels), _mm_set1_epi32(0x00FFFFFF));
    return _mm_movemask_epi8(_mm_cmpeq_epi32(alphas, _mm_set1_epi32(-1))) == 0xFFFF;
}

// Calls block(pixels, mask 1 bytes, mask 2 bytes) for each N pixels of the row (mask 2 bytes
// 0 without m2). The last few pixels go again with the N before them, the coverage of the
// pixels already painted taken as 0, which keeps a pixel as it is; a row shorter than N goes
// through a copy padded likewise.
template <int N, class Block>
TOVIK_VECTOR_INLINE void ForEachBlock(DWORD* dst, const BYTE* m1, const BYTE* m2, int n,
                                      Block&& block) {
    using Word = typename Lanes<N>::Word;
    const auto masks = [&](int i, Word keep) __attribute__((always_inline)) {
        block(dst + i, LoadWord<Word>(m1 + i) & keep, m2 ? LoadWord<Word>(m2 + i) & keep : Word{0});
    };
    int i = 0;
    for (; i + N <= n; i += N) masks(i, ~Word{0});
    const int rest = n - i;
    if (rest <= 0) return;
    if (n >= N) return masks(n - N, ~Word{0} << 8 * (N - rest));
    // Copied by loops: a call to copy a few bytes would cost more than the copying.
    DWORD pixels[N] = {};
    BYTE b1[N] = {}, b2[N] = {};
    for (int k = 0; k < rest; ++k) {
        pixels[k] = dst[k];
        b1[k] = m1[k];
        if (m2) b2[k] = m2[k];
    }
    block(pixels, LoadWord<Word>(b1), LoadWord<Word>(b2));
    for (int k = 0; k < rest; ++k) dst[k] = pixels[k];
}

// Blocks without coverage are left alone and blocks fully covered by an opaque colour
// filled; the rest are mixed in the vector lanes.
template <int N>
TOVIK_VECTOR_INLINE void PaintMaskRowVector(DWORD* dst, const BYTE* cov, int n, DWORD colour) {
    if constexpr (N > 8) {
        if (n < N) return PaintMaskRowVector<8>(dst, cov, n, colour);
    }
    using U = typename Lanes<N>::U;
    using Word = typename Lanes<N>::Word;
    const U c = Splat<U>(colour);
    const bool opaque = AlphaOf(colour) == 255;
    ForEachBlock<N>(
        dst, cov, nullptr, n, [&](DWORD * d, Word m, Word) __attribute__((always_inline)) {
            if (m == 0) return;
            if (opaque && m == static_cast<Word>(~Word{0})) return StorePixels(d, c);
            const U pixels = LoadPixels<U>(d);
            const auto w = CoverageLanes<N>(m);
            StorePixels(d, AllOpaque(pixels) ? MaskOver<true>(c, pixels, w)
                                             : MaskOver<false>(c, pixels, w));
        });
}

// Per lane: no masks keep dst; no face paints the border at m2; a full face or no border
// paints the face at m1; a partial face over a border paints the face blended with the
// border faded to m2, at full coverage.
template <int N>
TOVIK_VECTOR_INLINE void PaintTwoMasksRowVector(DWORD* dst, const BYTE* m1, const BYTE* m2, int n,
                                                DWORD c1, DWORD c2) {
    if constexpr (N > 8) {
        if (n < N) return PaintTwoMasksRowVector<8>(dst, m1, m2, n, c1, c2);
    }
    using U = typename Lanes<N>::U;
    using I = typename Lanes<N>::I;
    using Word = typename Lanes<N>::Word;
    const U face = Splat<U>(c1), border = Splat<U>(c2);
    const bool opaque = AlphaOf(c1) == 255;
    ForEachBlock<N>(
        dst, m1, m2, n, [&](DWORD * d, Word a, Word b) __attribute__((always_inline)) {
            if ((a | b) == 0) return;
            if (opaque && a == static_cast<Word>(~Word{0})) return StorePixels(d, face);
            const U pixels = LoadPixels<U>(d);
            const I w2 = CoverageLanes<N>(b);
            const I noBorder = IsZero(w2);
            if (a == 0) {  // border only: its colour is the same in every lane
                const U out = AllOpaque(pixels) ? OverAt<true>(border, pixels, w2)
                                                : OverAt<false>(border, pixels, w2);
                return StorePixels(d, Select(noBorder, pixels, out));
            }
            const I w1 = CoverageLanes<N>(a);
            const I noFace = IsZero(w1);
            U src = face;
            if (AnyFaceOverBorder(a, b))
                src = Select(noBorder | IsFull(w1), face, BlendFaded(face, border, w1, w2));
            src = Select(noFace, border, src);
            const I op = Select(noFace, w2, Select(noBorder, w1, Splat<I>(255)));
            const U out =
                AllOpaque(pixels) ? OverAt<true>(src, pixels, op) : OverAt<false>(src, pixels, op);
            StorePixels(d, Select(noFace & noBorder, pixels, out));
        });
}

}  // namespace

void PaintMaskRowSse2(DWORD* dst, const BYTE* cov, int n, DWORD colour) {
    PaintMaskRowVector<4>(dst, cov, n, colour);
}

void PaintTwoMasksRowSse2(DWORD* dst, const BYTE* m1, const BYTE* m2, int n, DWORD c1, DWORD c2) {
    PaintTwoMasksRowVector<4>(dst, m1, m2, n, c1, c2);
}

__attribute__((target("avx2"))) void PaintMaskRowAvx2(DWORD* dst, const BYTE* cov, int n,
                                                      DWORD colour) {
    PaintMaskRowVector<8>(dst, cov, n, colour);
}

__attribute__((target("avx2"))) void PaintTwoMasksRowAvx2(DWORD* dst, const BYTE* m1,
                                                          const BYTE* m2, int n, DWORD c1,
                                                          DWORD c2) {
    PaintTwoMasksRowVector<8>(dst, m1, m2, n, c1, c2);
}

#define TOVIK_AVX512 __attribute__((target("avx2,avx512f,avx512bw,avx512vl,avx512dq")))

TOVIK_AVX512 void PaintMaskRowAvx512(DWORD* dst, const BYTE* cov, int n, DWORD colour) {
    PaintMaskRowVector<16>(dst, cov, n, colour);
}

TOVIK_AVX512 void PaintTwoMasksRowAvx512(DWORD* dst, const BYTE* m1, const BYTE* m2, int n,
                                         DWORD c1, DWORD c2) {
    PaintTwoMasksRowVector<16>(dst, m1, m2, n, c1, c2);
}

bool HasAvx2() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}

bool HasAvx512() {
    static const bool has = [] {
        __builtin_cpu_init();
        return HasAvx2() && __builtin_cpu_supports("avx512f") &&
               __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") &&
               __builtin_cpu_supports("avx512dq");
    }();
    return has;
}

void PaintMaskRow(DWORD* dst, const BYTE* cov, int n, DWORD colour) {
    if (HasAvx512())
        PaintMaskRowAvx512(dst, cov, n, colour);
    else if (HasAvx2())
        PaintMaskRowAvx2(dst, cov, n, colour);
    else
        PaintMaskRowSse2(dst, cov, n, colour);
}

void PaintTwoMasksRow(DWORD* dst, const BYTE* m1, const BYTE* m2, int n, DWORD c1, DWORD c2) {
    if (HasAvx512())
        PaintTwoMasksRowAvx512(dst, m1, m2, n, c1, c2);
    else if (HasAvx2())
        PaintTwoMasksRowAvx2(dst, m1, m2, n, c1, c2);
    else
        PaintTwoMasksRowSse2(dst, m1, m2, n, c1, c2);
}

}  // namespace paint::simd

#endif
