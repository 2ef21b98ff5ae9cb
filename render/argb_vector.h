// The colour operators of argb_color.h on four, eight or sixteen pixels at once, giving the
// same bytes. Written with the compiler's generic vectors: four lanes fill an SSE2 register,
// eight an AVX2 one and sixteen an AVX-512 one when inlined into a function built for it.
// Every division truncates, as in the scalar forms; lanes a caller discards are kept free of
// division by zero.
#pragma once

#include <cstdint>
#include <cstring>

#include "render/argb_color.h"

#define TOVIK_VECTOR_INLINE inline __attribute__((always_inline))

// Every function here is inlined, so the ABI of passing these vectors never arises.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

namespace argb_vector {

// The lane types of one width. Comparisons must stay within one register: the compiler
// splits wider vectors lane by lane.
template <int N>
struct Lanes;
template <>
struct Lanes<4> {
    typedef int32_t I __attribute__((vector_size(16)));
    typedef uint32_t U __attribute__((vector_size(16)));
    typedef float F __attribute__((vector_size(16)));
    using Word = uint32_t;  // the coverage bytes of four pixels
};
template <>
struct Lanes<8> {
    typedef int32_t I __attribute__((vector_size(32)));
    typedef uint32_t U __attribute__((vector_size(32)));
    typedef float F __attribute__((vector_size(32)));
    using Word = uint64_t;
};
template <>
struct Lanes<16> {
    typedef int32_t I __attribute__((vector_size(64)));
    typedef uint32_t U __attribute__((vector_size(64)));
    typedef float F __attribute__((vector_size(64)));
    using Word = unsigned __int128;
};
template <class V>
using LanesOf = Lanes<static_cast<int>(sizeof(V) / 4)>;
template <class V>
using Ints = typename LanesOf<V>::I;
template <class V>
using Unsigned = typename LanesOf<V>::U;
template <class V>
using Floats = typename LanesOf<V>::F;

template <class V, class T>
TOVIK_VECTOR_INLINE V Splat(T v) {
    return V{} + v;
}

template <class U>
TOVIK_VECTOR_INLINE U LoadPixels(const DWORD* p) {
    U v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <class U>
TOVIK_VECTOR_INLINE void StorePixels(DWORD* p, U v) {
    std::memcpy(p, &v, sizeof v);
}
// mask (all ones or all zeros per lane) ? a : b.
template <class M, class V>
TOVIK_VECTOR_INLINE V Select(M mask, V a, V b) {
    const V m = (V)mask;
    return (a & m) | (b & ~m);
}

// All ones in the lanes where x = 0 (for 0 <= x < 2^31) or x = 255 (for 0 <= x <= 255), else
// 0. Sixteen lanes take shifts: the compiler takes a comparison of them apart lane by lane.
template <class I>
TOVIK_VECTOR_INLINE I IsZero(I x) {
    if constexpr (sizeof(I) == 64)
        return (x - 1) >> 31;
    else
        return x == 0;
}
template <class I>
TOVIK_VECTOR_INLINE I IsFull(I x) {
    if constexpr (sizeof(I) == 64)
        return (254 - x) >> 31;
    else
        return x == 255;
}

template <class U>
TOVIK_VECTOR_INLINE Ints<U> AlphaLanes(U c) {
    return (Ints<U>)(c >> 24);
}
template <class U>
TOVIK_VECTOR_INLINE Ints<U> ChannelLanes(U c, int shift) {
    return (Ints<U>)((c >> shift) & 0xFFu);
}

// x / 255 for 0 <= x <= 65025: (x * 0x8081) >> 23.
template <class I>
TOVIK_VECTOR_INLINE I Div255(I x) {
    return (I)(((Unsigned<I>)x * 0x8081u) >> 23);
}
template <class I>
TOVIK_VECTOR_INLINE I Times255(I x) {
    return (x << 8) - x;
}

template <class I>
TOVIK_VECTOR_INLINE Floats<I> ToFloat(I x) {
    return __builtin_convertvector(x, Floats<I>);
}

// n / s truncated for whole numbers 0 <= n < 2^24 and 1 <= s < 2^24, which floats hold exactly.
// The float quotient is within a relative 2^-24 of n / s, so within n 2^-24 / s < 1/s of it: a
// whole n / s comes out exact, and any other lies at least 1/s below the next whole number,
// out of the rounding's reach, so truncating gives the quotient.
template <class F>
TOVIK_VECTOR_INLINE Ints<F> Quotient(F n, F s) {
    return __builtin_convertvector(n / s, Ints<F>);
}

// Each colour channel (ch(a)*wa + ch(b)*wb) / (wa + wb) truncated, for whole wa, wb >= 0 with
// wa + wb < 65536, where every product and sum stays below 2^24; the alpha bits are left 0.
// Lanes where wa + wb = 0 give a value that callers discard.
template <class U>
TOVIK_VECTOR_INLINE U MixRgb(U a, Ints<U> wa, U b, Ints<U> wb) {
    const Floats<U> fa = ToFloat(wa), fb = ToFloat(wb);
    Ints<U> sum = wa + wb;
    sum -= IsZero(sum);  // 0 -> 1
    const Floats<U> s = ToFloat(sum);
    const auto channel = [&](int shift) __attribute__((always_inline)) {
        const Floats<U> n =
            ToFloat(ChannelLanes(a, shift)) * fa + ToFloat(ChannelLanes(b, shift)) * fb;
        return (U)Quotient(n, s) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

// x / 255 for 0 <= x < 2^24.
template <class I>
TOVIK_VECTOR_INLINE I Div255Wide(I x) {
    return Quotient(ToFloat(x), Splat<Floats<I>>(255.0f));
}

template <class U>
TOVIK_VECTOR_INLINE U WithAlpha(U rgb, Ints<U> alpha) {
    return (rgb & 0x00FFFFFFu) | ((U)alpha << 24);
}

// MaskOverArgb(s, dst, m) for coverage m of 0..255:
// f = A(s)*m; A(dst)=0: s rgb, alpha f>>8; else g = ((0xFF00-f)*A(dst))>>8,
// alpha = A(dst) + (((255-A(dst))*(f/255))>>8), ch = (ch(s)*f + ch(dst)*g)/(f+g);
// m = 255 of an opaque s gives s, m = 0 keeps dst. f + g <= 65025 + f/256 < 65280.
// kOpaque: every dst is opaque (g = ((0xFF00-f)*255)>>8, alpha 255).
template <bool kOpaque, class U>
TOVIK_VECTOR_INLINE U MaskOver(U s, U dst, Ints<U> m) {
    using I = Ints<U>;
    const I as = AlphaLanes(s);
    const I f = as * m;
    U out;
    if constexpr (kOpaque) {
        out = WithAlpha(MixRgb(s, f, dst, Times255(0xFF00 - f) >> 8), Splat<I>(255));
    } else {
        const I ad = AlphaLanes(dst);
        const I g = ((0xFF00 - f) * ad) >> 8;
        const I alpha = ad + (((255 - ad) * Div255(f)) >> 8);
        out = WithAlpha(MixRgb(s, f, dst, g), alpha);
        out = Select(IsZero(ad), WithAlpha(s, f >> 8), out);
    }
    out = Select(IsFull(m) & IsFull(as), s, out);
    return Select(IsZero(m), dst, out);
}

// AlphaOver(src, dst, op) for op of 1..255, except that op = 255 over a transparent dst gives
// src whatever its alpha, as FullCoverageOver does (the two agree everywhere else):
// c = A(src)*op; A(dst)=0: src rgb, alpha c/255; else d = (65025-c)*A(dst)/255,
// alpha = A(dst) + (255-A(dst))*(c/255)/255, ch = (ch(src)*c + ch(dst)*d)/(c+d);
// op = 255 of an opaque src gives src, a transparent src keeps dst. c + d <= 65025.
// kOpaque: every dst is opaque (d = 65025-c, alpha 255).
template <bool kOpaque, class U>
TOVIK_VECTOR_INLINE U OverAt(U src, U dst, Ints<U> op) {
    using I = Ints<U>;
    const I as = AlphaLanes(src);
    const I c = as * op;
    const I full = IsFull(op);
    U out;
    if constexpr (kOpaque) {
        out = WithAlpha(MixRgb(src, c, dst, 65025 - c), Splat<I>(255));
        out = Select(full & IsFull(as), src, out);
        return Select(IsZero(as), dst, out);
    } else {
        const I ad = AlphaLanes(dst);
        const I c255 = Div255(c);
        const I d = Div255Wide((65025 - c) * ad);
        const I alpha = ad + Div255((255 - ad) * c255);
        out = WithAlpha(MixRgb(src, c, dst, d), alpha);
        out = Select(IsZero(ad), WithAlpha(src, c255), out);
        out = Select(full & IsFull(as), src, out);
        return Select(IsZero(as), Select(full & IsZero(ad), src, dst), out);
    }
}

// BlendArgb(a, b, w) for w of 1..254 where b's alpha is A(b)*fade/255 (fade 0..255):
// wa = A(a)*w, wb = A'(b)*(255-w), s = wa+wb; s = 0 gives 0, else alpha s/255 and
// ch = (ch(a)*wa + ch(b)*wb)/s.
template <class U>
TOVIK_VECTOR_INLINE U BlendFaded(U a, U b, Ints<U> w, Ints<U> fade) {
    const Ints<U> wa = AlphaLanes(a) * w;
    const Ints<U> wb = Div255(AlphaLanes(b) * fade) * (255 - w);
    const Ints<U> s = wa + wb;
    const U out = WithAlpha(MixRgb(a, wa, b, wb), Div255(s));
    return Select(IsZero(s), U{}, out);
}

}  // namespace argb_vector

#pragma GCC diagnostic pop
