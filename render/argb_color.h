// Colour words 0xAARRGGBB (not premultiplied) and the integer operators that mix them.
// Every division truncates; the two "over" forms below differ on purpose and are used side
// by side (the 255-based AlphaOver and the 0xFF00-based MaskOverArgb).
#pragma once

#include <cstdint>

using DWORD = uint32_t;
using BYTE = uint8_t;

constexpr int AlphaOf(DWORD c) {
    return static_cast<int>(c >> 24);
}
constexpr int RedOf(DWORD c) {
    return static_cast<int>((c >> 16) & 0xFF);
}
constexpr int GreenOf(DWORD c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int BlueOf(DWORD c) {
    return static_cast<int>(c & 0xFF);
}
constexpr DWORD PackArgb(unsigned a, unsigned r, unsigned g, unsigned b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// 0xFF000000 | red << 16 | green << 8 | blue.
constexpr DWORD MakeArgb(int red, int green, int blue) {
    return 0xFF000000u | (static_cast<DWORD>(red) << 16) | (static_cast<DWORD>(green) << 8) |
           static_cast<DWORD>(blue);
}
constexpr DWORD MakeOpaque(DWORD colour) {
    return colour | 0xFF000000u;
}

// n / s truncated for 0 < s < 2^17 and 0 <= n <= 255 s, the sums every colour mix divides:
// n x (1/s) is within 2^-44 of n / s, whose distance below the next integer is at least
// 1/s >= 2^-17, so adding 2^-20 before truncating lifts exact quotients and no others.
class SumDivider {
public:
    static constexpr unsigned kMaxSum = 1u << 17;
    explicit SumDivider(unsigned s) : m_inverse(1.0 / s) {}
    unsigned operator()(unsigned n) const {
        return static_cast<unsigned>(n * m_inverse + 0x1p-20);
    }

private:
    double m_inverse;
};

// Mix of a and b by weight w (255 = all a) on alpha-weighted sums:
// wa = A(a)*w, wb = A(b)*(255-w), s = wa+wb; alpha = s/255; ch = (ch(a)*wa + ch(b)*wb)/s.
inline DWORD BlendArgb(DWORD a, DWORD b, int w);

// src over dst at opacity op, the 255 form: c = A(src)*op;
// A(dst)=0: src rgb, alpha c/255; else d = (65025-c)*A(dst)/255,
// alpha = A(dst) + (255-A(dst))*(c/255)/255, ch = (ch(src)*c + ch(dst)*d)/(c+d).
inline DWORD AlphaOver(DWORD src, DWORD dst, int op);

// Colour s over dst at coverage m, the 0xFF00 form used by the single-mask painters:
// f = A(s)*m; A(dst)=0: s rgb, alpha f>>8; else g = ((0xFF00-f)*A(dst))>>8,
// alpha = A(dst) + (((255-A(dst))*(f/255))>>8), ch = (ch(s)*f + ch(dst)*g)/(f+g).
// Coverage 0 leaves dst.
inline DWORD MaskOverArgb(DWORD s, DWORD dst, int m);

// s over dst at full coverage: ws = 255*A(s), wd = (255-A(s))*A(dst);
// alpha = A(dst) + (255-A(dst))*A(s)/255, ch = (ch(s)*ws + ch(dst)*wd)/(ws+wd).
inline DWORD FullCoverageOver(DWORD s, DWORD dst);

// Picture pixel s over dst: ws = A(s), wd = (255-A(s))*A(dst)/255;
// alpha as FullCoverageOver, ch = (ch(s)*ws + ch(dst)*wd)/(ws+wd).
DWORD ImageOverArgb(DWORD s, DWORD dst);

// Each byte (alpha included) of a and b mixed as (a*(256-f) + b*f) >> 8.
DWORD LerpBytes256(DWORD a, DWORD b, int f);

// Process-wide ramp for GradientAt: a copy of `count` colours over positions 0..range.
void SetGradientTable(const DWORD* colours, int count, int range);
// scale = ((n-1) << 24) / range; t = (scale*p) >> 16, i = t >> 8, f = t & 255,
// byte = (table[i]*(256-f) + table[i+1]*f) >> 8.
DWORD GradientAt(int position);

// The mixing operators are inline: the paint loops call them per pixel.
namespace argb_detail {
// Mixes the three colour channels of a and b with weights wa and wb (wa + wb > 0), each
// channel (ch(a)*wa + ch(b)*wb) / (wa + wb) truncated, through one reciprocal.
inline DWORD MixChannels(DWORD a, unsigned wa, DWORD b, unsigned wb, unsigned alpha) {
    const SumDivider divide(wa + wb);
    const unsigned r = divide(RedOf(a) * wa + RedOf(b) * wb);
    const unsigned g = divide(GreenOf(a) * wa + GreenOf(b) * wb);
    const unsigned bl = divide(BlueOf(a) * wa + BlueOf(b) * wb);
    return PackArgb(alpha, r, g, bl);
}

// The same over an opaque destination, where every caller's weights sum to 255 x 255: a
// constant divisor, which the compiler turns into a multiplication.
inline DWORD MixChannelsOver65025(DWORD a, unsigned wa, DWORD b, unsigned wb) {
    constexpr unsigned s = 65025;
    const unsigned r = (RedOf(a) * wa + RedOf(b) * wb) / s;
    const unsigned g = (GreenOf(a) * wa + GreenOf(b) * wb) / s;
    const unsigned bl = (BlueOf(a) * wa + BlueOf(b) * wb) / s;
    return PackArgb(255, r, g, bl);
}
}  // namespace argb_detail

inline DWORD BlendArgb(DWORD a, DWORD b, int w) {
    if (w >= 255) return a;
    if (w <= 0) return b;
    const unsigned wa = AlphaOf(a) * static_cast<unsigned>(w);
    const unsigned wb = AlphaOf(b) * static_cast<unsigned>(255 - w);
    const unsigned s = wa + wb;
    if (s == 0) return 0;
    return argb_detail::MixChannels(a, wa, b, wb, s / 255);
}

inline DWORD AlphaOver(DWORD src, DWORD dst, int op) {
    const unsigned as = AlphaOf(src);
    if (op <= 0 || as == 0) return dst;
    if (op >= 255 && as == 255) return src;
    if (op > 255) op = 255;
    const unsigned c = as * static_cast<unsigned>(op);
    const unsigned ad = AlphaOf(dst);
    if (ad == 0) return (src & 0x00FFFFFFu) | ((c / 255) << 24);
    // Opaque: d = 65025 - c, alpha 255.
    if (ad == 255) return argb_detail::MixChannelsOver65025(src, c, dst, 65025 - c);
    const unsigned d = (65025 - c) * ad / 255;
    const unsigned alpha = ad + (255 - ad) * (c / 255) / 255;
    return argb_detail::MixChannels(src, c, dst, d, alpha);
}

inline DWORD MaskOverArgb(DWORD s, DWORD dst, int m) {
    if (m <= 0) return dst;
    const unsigned as = AlphaOf(s);
    if (m >= 255 && as == 255) return s;
    if (m > 255) m = 255;
    const unsigned f = as * static_cast<unsigned>(m);
    const unsigned ad = AlphaOf(dst);
    if (ad == 0) return (s & 0x00FFFFFFu) | ((f >> 8) << 24);
    const unsigned g = ((0xFF00u - f) * ad) >> 8;
    const unsigned alpha = ad + (((255 - ad) * (f / 255)) >> 8);
    return argb_detail::MixChannels(s, f, dst, g, alpha);
}

inline DWORD FullCoverageOver(DWORD s, DWORD dst) {
    const unsigned as = AlphaOf(s);
    const unsigned ad = AlphaOf(dst);
    if (as == 255 || ad == 0) return s;
    // Opaque: ws + wd = 65025, alpha 255.
    if (ad == 255) return argb_detail::MixChannelsOver65025(s, 255 * as, dst, (255 - as) * 255);
    const unsigned ws = 255 * as;
    const unsigned wd = (255 - as) * ad;
    const unsigned alpha = ad + (255 - ad) * as / 255;
    return argb_detail::MixChannels(s, ws, dst, wd, alpha);
}
