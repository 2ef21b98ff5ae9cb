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
DWORD BlendArgb(DWORD a, DWORD b, int w);

// src over dst at opacity op, the 255 form: c = A(src)*op;
// A(dst)=0: src rgb, alpha c/255; else d = (65025-c)*A(dst)/255,
// alpha = A(dst) + (255-A(dst))*(c/255)/255, ch = (ch(src)*c + ch(dst)*d)/(c+d).
DWORD AlphaOver(DWORD src, DWORD dst, int op);

// Colour s over dst at coverage m, the 0xFF00 form used by the single-mask painters:
// f = A(s)*m; A(dst)=0: s rgb, alpha f>>8; else g = ((0xFF00-f)*A(dst))>>8,
// alpha = A(dst) + (((255-A(dst))*(f/255))>>8), ch = (ch(s)*f + ch(dst)*g)/(f+g).
// Coverage 0 leaves dst.
DWORD MaskOverArgb(DWORD s, DWORD dst, int m);

// s over dst at full coverage: ws = 255*A(s), wd = (255-A(s))*A(dst);
// alpha = A(dst) + (255-A(dst))*A(s)/255, ch = (ch(s)*ws + ch(dst)*wd)/(ws+wd).
DWORD FullCoverageOver(DWORD s, DWORD dst);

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
