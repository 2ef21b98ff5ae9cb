// The colour operators of argb_color.h on eight pixels at once, giving the same bytes. Written
// with the compiler's generic vectors, so that one body becomes SSE2 code in a plain function
// and AVX2 code when inlined into a function built for AVX2. Every division truncates, as in
// the scalar forms; lanes a caller discards are kept free of division by zero.
#pragma once

#include <cstdint>
#include <cstring>

#include "render/argb_color.h"

#define TOVIK_VECTOR_INLINE inline __attribute__((always_inline))

// Every function here is inlined, so the ABI of passing these vectors never arises.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

namespace argb_vector {

typedef int32_t I32x8 __attribute__((vector_size(32)));
typedef uint32_t U32x8 __attribute__((vector_size(32)));
typedef float F32x8 __attribute__((vector_size(32)));
typedef uint8_t U8x8 __attribute__((vector_size(8)));

TOVIK_VECTOR_INLINE U32x8 Splat(DWORD v) {
    return U32x8{} + v;
}
TOVIK_VECTOR_INLINE I32x8 Splat(int v) {
    return I32x8{} + v;
}

TOVIK_VECTOR_INLINE U32x8 LoadPixels(const DWORD* p) {
    U32x8 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
TOVIK_VECTOR_INLINE void StorePixels(DWORD* p, U32x8 v) {
    std::memcpy(p, &v, sizeof v);
}
// Eight coverage bytes, packed as they lie in memory, one to a lane.
TOVIK_VECTOR_INLINE I32x8 CoverageLanes(uint64_t bytes) {
    U8x8 b;
    std::memcpy(&b, &bytes, sizeof b);
    return __builtin_convertvector(b, I32x8);
}

// mask (all ones or all zeros per lane) ? a : b.
TOVIK_VECTOR_INLINE U32x8 Select(I32x8 mask, U32x8 a, U32x8 b) {
    const U32x8 m = (U32x8)mask;
    return (a & m) | (b & ~m);
}
TOVIK_VECTOR_INLINE I32x8 Select(I32x8 mask, I32x8 a, I32x8 b) {
    return (a & mask) | (b & ~mask);
}

TOVIK_VECTOR_INLINE I32x8 AlphaLanes(U32x8 c) {
    return (I32x8)(c >> 24);
}
TOVIK_VECTOR_INLINE I32x8 ChannelLanes(U32x8 c, int shift) {
    return (I32x8)((c >> shift) & 0xFFu);
}

// x / 255 for 0 <= x <= 65025: (x * 0x8081) >> 23.
TOVIK_VECTOR_INLINE I32x8 Div255(I32x8 x) {
    return (I32x8)(((U32x8)x * 0x8081u) >> 23);
}
TOVIK_VECTOR_INLINE I32x8 Times255(I32x8 x) {
    return (x << 8) - x;
}

TOVIK_VECTOR_INLINE F32x8 ToFloat(I32x8 x) {
    return __builtin_convertvector(x, F32x8);
}

// n / s truncated for whole numbers n >= 0, s >= 1 with n, s and (n / s + 1) s below 2^24, so
// that floats hold them and every product below exactly, and n / s below 2^16. The float
// n x (1/s) is within a relative 2^-23 of n / s, so it truncates to the quotient or one either
// side of it, and the exact remainder n - q s says which: below 0 one too many, s or more one
// too few.
TOVIK_VECTOR_INLINE I32x8 Quotient(F32x8 n, F32x8 s, F32x8 inverse) {
    const I32x8 q = __builtin_convertvector(n * inverse, I32x8);
    const F32x8 r = n - ToFloat(q) * s;
    return q + (r < 0) - (r >= s);  // a true comparison is -1
}

// Each colour channel (ch(a)*wa + ch(b)*wb) / (wa + wb) truncated, for whole wa, wb >= 0 with
// wa + wb < 65536, where every product and sum stays below 2^24; the alpha bits are left 0.
// Lanes where wa + wb = 0 give a value that callers discard.
TOVIK_VECTOR_INLINE U32x8 MixRgb(U32x8 a, I32x8 wa, U32x8 b, I32x8 wb) {
    const F32x8 fa = ToFloat(wa), fb = ToFloat(wb);
    I32x8 sum = wa + wb;
    sum -= sum == 0;  // 0 -> 1
    const F32x8 s = ToFloat(sum), inverse = 1.0f / s;
    const auto channel = [&](int shift) __attribute__((always_inline)) {
        const F32x8 n = ToFloat(ChannelLanes(a, shift)) * fa + ToFloat(ChannelLanes(b, shift)) * fb;
        return (U32x8)Quotient(n, s, inverse) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

// x / 255 for 0 <= x < 2^24.
TOVIK_VECTOR_INLINE I32x8 Div255Wide(I32x8 x) {
    return Quotient(ToFloat(x), F32x8{} + 255.0f, F32x8{} + 1.0f / 255.0f);
}

TOVIK_VECTOR_INLINE U32x8 WithAlpha(U32x8 rgb, I32x8 alpha) {
    return (rgb & 0x00FFFFFFu) | ((U32x8)alpha << 24);
}

// Whether all eight pixels are opaque: the operators below then take their shorter forms.
TOVIK_VECTOR_INLINE bool AllOpaque(U32x8 pixels) {
    uint64_t q[4];
    std::memcpy(q, &pixels, sizeof q);
    const uint64_t all = q[0] & q[1] & q[2] & q[3];
    return ((all & all >> 32) >> 24 & 0xFF) == 0xFF;
}

// MaskOverArgb(s, dst, m) for coverage m of 0..255:
// f = A(s)*m; A(dst)=0: s rgb, alpha f>>8; else g = ((0xFF00-f)*A(dst))>>8,
// alpha = A(dst) + (((255-A(dst))*(f/255))>>8), ch = (ch(s)*f + ch(dst)*g)/(f+g);
// m = 255 of an opaque s gives s, m = 0 keeps dst. f + g <= 65025 + f/256 < 65280.
// kOpaque: every dst is opaque (g = ((0xFF00-f)*255)>>8, alpha 255).
template <bool kOpaque>
TOVIK_VECTOR_INLINE U32x8 MaskOver(U32x8 s, U32x8 dst, I32x8 m) {
    const I32x8 as = AlphaLanes(s);
    const I32x8 f = as * m;
    U32x8 out;
    if constexpr (kOpaque) {
        out = WithAlpha(MixRgb(s, f, dst, Times255(0xFF00 - f) >> 8), Splat(255));
    } else {
        const I32x8 ad = AlphaLanes(dst);
        const I32x8 g = ((0xFF00 - f) * ad) >> 8;
        const I32x8 alpha = ad + (((255 - ad) * Div255(f)) >> 8);
        out = WithAlpha(MixRgb(s, f, dst, g), alpha);
        out = Select(ad == 0, WithAlpha(s, f >> 8), out);
    }
    out = Select((m == 255) & (as == 255), s, out);
    return Select(m == 0, dst, out);
}

// AlphaOver(src, dst, op) for op of 1..255, except that op = 255 over a transparent dst gives
// src whatever its alpha, as FullCoverageOver does (the two agree everywhere else):
// c = A(src)*op; A(dst)=0: src rgb, alpha c/255; else d = (65025-c)*A(dst)/255,
// alpha = A(dst) + (255-A(dst))*(c/255)/255, ch = (ch(src)*c + ch(dst)*d)/(c+d);
// op = 255 of an opaque src gives src, a transparent src keeps dst. c + d <= 65025.
// kOpaque: every dst is opaque (d = 65025-c, alpha 255).
template <bool kOpaque>
TOVIK_VECTOR_INLINE U32x8 OverAt(U32x8 src, U32x8 dst, I32x8 op) {
    const I32x8 as = AlphaLanes(src);
    const I32x8 c = as * op;
    const I32x8 full = op == 255;
    U32x8 out;
    if constexpr (kOpaque) {
        out = WithAlpha(MixRgb(src, c, dst, 65025 - c), Splat(255));
        out = Select(full & (as == 255), src, out);
        return Select(as == 0, dst, out);
    } else {
        const I32x8 ad = AlphaLanes(dst);
        const I32x8 c255 = Div255(c);
        const I32x8 d = Div255Wide((65025 - c) * ad);
        const I32x8 alpha = ad + Div255((255 - ad) * c255);
        out = WithAlpha(MixRgb(src, c, dst, d), alpha);
        out = Select(ad == 0, WithAlpha(src, c255), out);
        out = Select(full & (as == 255), src, out);
        return Select(as == 0, Select(full & (ad == 0), src, dst), out);
    }
}

// BlendArgb(a, b, w) for w of 1..254 where b's alpha is A(b)*fade/255 (fade 0..255):
// wa = A(a)*w, wb = A'(b)*(255-w), s = wa+wb; s = 0 gives 0, else alpha s/255 and
// ch = (ch(a)*wa + ch(b)*wb)/s.
TOVIK_VECTOR_INLINE U32x8 BlendFaded(U32x8 a, U32x8 b, I32x8 w, I32x8 fade) {
    const I32x8 wa = AlphaLanes(a) * w;
    const I32x8 wb = Div255(AlphaLanes(b) * fade) * (255 - w);
    const I32x8 s = wa + wb;
    const U32x8 out = WithAlpha(MixRgb(a, wa, b, wb), Div255(s));
    return Select(s == 0, U32x8{}, out);
}

}  // namespace argb_vector

#pragma GCC diagnostic pop
