#include "render/paint_kernels_simd.h"

#if TOVIK_PAINT_SIMD

#include <cstring>

#include "render/argb_vector.h"

// The vectors are passed only between inlined functions.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace paint::simd {

namespace {

using namespace argb_vector;

constexpr uint64_t kAllBytes = ~uint64_t{0};
constexpr uint64_t kHighBits = 0x8080808080808080u;
constexpr uint64_t kLowBits = 0x7F7F7F7F7F7F7F7Fu;

uint64_t Load8(const BYTE* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// 0x80 in each byte of v that is 0, 0 elsewhere (no carry crosses a byte).
constexpr uint64_t ZeroBytes(uint64_t v) {
    return ~(((v & kLowBits) + kLowBits) | v | kLowBits);
}

// Whether a pixel of the eight has a partial face (1..254) over some border: only there is
// the face blended with the faded border.
constexpr bool AnyFaceOverBorder(uint64_t face, uint64_t border) {
    return (~ZeroBytes(face) & ~ZeroBytes(~face) & ~ZeroBytes(border) & kHighBits) != 0;
}

// Calls block(pixels, mask 1 bytes, mask 2 bytes) for each eight pixels of the row (mask 2
// bytes 0 without m2); the last few pixels go through a copy padded with coverage 0, which
// keeps a pixel as it is.
template <class Block>
TOVIK_VECTOR_INLINE void ForEachEight(DWORD* dst, const BYTE* m1, const BYTE* m2, int n,
                                      Block&& block) {
    int i = 0;
    for (; i + 8 <= n; i += 8) block(dst + i, Load8(m1 + i), m2 ? Load8(m2 + i) : 0);
    const int rest = n - i;
    if (rest <= 0) return;
    DWORD pixels[8] = {};
    BYTE b1[8] = {}, b2[8] = {};
    std::memcpy(pixels, dst + i, rest * sizeof(DWORD));
    std::memcpy(b1, m1 + i, rest);
    if (m2) std::memcpy(b2, m2 + i, rest);
    block(pixels, Load8(b1), Load8(b2));
    std::memcpy(dst + i, pixels, rest * sizeof(DWORD));
}

// Eight pixels without coverage are left alone and eight fully covered by an opaque colour
// filled; the rest are mixed in the vector lanes.
TOVIK_VECTOR_INLINE void PaintMaskRowVector(DWORD* dst, const BYTE* cov, int n, DWORD colour) {
    const U32x8 c = Splat(colour);
    const bool opaque = AlphaOf(colour) == 255;
    ForEachEight(dst, cov, nullptr, n,
                 [&](DWORD* d, uint64_t m, uint64_t) __attribute__((always_inline)) {
                     if (m == 0) return;
                     if (opaque && m == kAllBytes) return StorePixels(d, c);
                     const U32x8 pixels = LoadPixels(d);
                     const I32x8 w = CoverageLanes(m);
                     StorePixels(d, AllOpaque(pixels) ? MaskOver<true>(c, pixels, w)
                                                      : MaskOver<false>(c, pixels, w));
                 });
}

// Per lane: no masks keep dst; no face paints the border at m2; a full face or no border
// paints the face at m1; a partial face over a border paints the face blended with the
// border faded to m2, at full coverage.
TOVIK_VECTOR_INLINE void PaintTwoMasksRowVector(DWORD* dst, const BYTE* m1, const BYTE* m2, int n,
                                                DWORD c1, DWORD c2) {
    const U32x8 face = Splat(c1), border = Splat(c2);
    const bool opaque = AlphaOf(c1) == 255;
    ForEachEight(
        dst, m1, m2, n, [&](DWORD* d, uint64_t a, uint64_t b) __attribute__((always_inline)) {
            if ((a | b) == 0) return;
            if (opaque && a == kAllBytes) return StorePixels(d, face);
            const I32x8 w1 = CoverageLanes(a), w2 = CoverageLanes(b);
            const I32x8 noFace = w1 == 0, noBorder = w2 == 0;
            U32x8 src = face;
            if (AnyFaceOverBorder(a, b))
                src = Select(noBorder | (w1 == 255), face, BlendFaded(face, border, w1, w2));
            src = Select(noFace, border, src);
            const I32x8 op = Select(noFace, w2, Select(noBorder, w1, Splat(255)));
            const U32x8 pixels = LoadPixels(d);
            const U32x8 out = AllOpaque(pixels) ? OverAt<true>(src, pixels, op)
                                                : OverAt<false>(src, pixels, op);
            StorePixels(d, Select(noFace & noBorder, pixels, out));
        });
}

}  // namespace

void PaintMaskRowSse2(DWORD* dst, const BYTE* cov, int n, DWORD colour) {
    PaintMaskRowVector(dst, cov, n, colour);
}

void PaintTwoMasksRowSse2(DWORD* dst, const BYTE* m1, const BYTE* m2, int n, DWORD c1, DWORD c2) {
    PaintTwoMasksRowVector(dst, m1, m2, n, c1, c2);
}

__attribute__((target("avx2"))) void PaintMaskRowAvx2(DWORD* dst, const BYTE* cov, int n,
                                                      DWORD colour) {
    PaintMaskRowVector(dst, cov, n, colour);
}

__attribute__((target("avx2"))) void PaintTwoMasksRowAvx2(DWORD* dst, const BYTE* m1,
                                                          const BYTE* m2, int n, DWORD c1,
                                                          DWORD c2) {
    PaintTwoMasksRowVector(dst, m1, m2, n, c1, c2);
}

bool HasAvx2() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}

void PaintMaskRow(DWORD* dst, const BYTE* cov, int n, DWORD colour) {
    if (HasAvx2())
        PaintMaskRowAvx2(dst, cov, n, colour);
    else
        PaintMaskRowSse2(dst, cov, n, colour);
}

void PaintTwoMasksRow(DWORD* dst, const BYTE* m1, const BYTE* m2, int n, DWORD c1, DWORD c2) {
    if (HasAvx2())
        PaintTwoMasksRowAvx2(dst, m1, m2, n, c1, c2);
    else
        PaintTwoMasksRowSse2(dst, m1, m2, n, c1, c2);
}

}  // namespace paint::simd

#endif
