// Row kernels of the mask painters. Each has a scalar reference form; PaintMaskRow and
// PaintTwoMasksRow are faster forms that must give the same bytes.
#pragma once

#include <cstdint>

#include "render/argb_color.h"

namespace paint {

// Two-mask pixel: m1 = m2 = 0 keeps dst; m1 = 255 or m2 = 0 paints c1 at m1; m1 = 0 paints
// c2 at m2; else BlendArgb(c1, c2 with alpha A(c2)*m2/255, m1) at 255. Coverage 255 uses
// FullCoverageOver, below 255 AlphaOver.
DWORD TwoMaskPixel(DWORD dst, int m1, int m2, DWORD c1, DWORD c2);

// MaskOverArgb of one colour, remembered per coverage for the destination last seen with it:
// text over a plain background mixes few distinct pairs, so a paint divides once per pair.
class MaskOverMemo {
public:
    explicit MaskOverMemo(DWORD colour) : m_colour(colour) {}
    DWORD GetColour() const { return m_colour; }
    DWORD At(DWORD dst, int m) {
        if (!m_known[m] || m_dst[m] != dst) {
            m_known[m] = true;
            m_dst[m] = dst;
            m_out[m] = MaskOverArgb(m_colour, dst, m);
        }
        return m_out[m];
    }

private:
    DWORD m_colour;
    bool m_known[256] = {};
    DWORD m_dst[256];
    DWORD m_out[256];
};

// TwoMaskPixel of one colour pair, remembered in a small table of (m1, m2, dst) keys.
class TwoMaskMemo {
public:
    TwoMaskMemo(DWORD c1, DWORD c2);
    DWORD GetFace() const { return m_c1; }
    DWORD At(DWORD dst, int m1, int m2) {
        const uint64_t key = dst | static_cast<uint64_t>(m1) << 32 | static_cast<uint64_t>(m2) << 40;
        const unsigned slot = static_cast<unsigned>((key * 0x9E3779B97F4A7C15ull) >> (64 - kBits));
        if (m_key[slot] != key) {
            m_key[slot] = key;
            m_out[slot] = TwoMaskPixel(dst, m1, m2, m_c1, m_c2);
        }
        return m_out[slot];
    }

private:
    static constexpr int kBits = 9;
    DWORD m_c1, m_c2;
    uint64_t m_key[1u << kBits];  // an empty slot holds a key no pixel makes
    DWORD m_out[1u << kBits];
};

// dst[i] = MaskOverArgb(colour, dst[i], cov[i]); the last (dst, cov) result is reused.
void PaintMaskRowReference(DWORD* dst, const BYTE* cov, int n, DWORD colour);
void PaintMaskRow(DWORD* dst, const BYTE* cov, int n, DWORD colour);
// The same through a memo that lives for every row of one paint.
void PaintMaskRow(DWORD* dst, const BYTE* cov, int n, MaskOverMemo& memo);

// dst[i] = TwoMaskPixel(dst[i], m1[i], m2[i], c1, c2).
void PaintTwoMasksRowReference(DWORD* dst, const BYTE* m1, const BYTE* m2, int n, DWORD c1,
                               DWORD c2);
void PaintTwoMasksRow(DWORD* dst, const BYTE* m1, const BYTE* m2, int n, DWORD c1, DWORD c2);
void PaintTwoMasksRow(DWORD* dst, const BYTE* m1, const BYTE* m2, int n, TwoMaskMemo& memo);

// dst[i] = MaskOverArgb(src[i], dst[i], cov[i]).
void PaintMaskTextureRow(DWORD* dst, const BYTE* cov, const DWORD* src, int n);
// dst[i] = TwoMaskPixel(dst[i], m1[i], m2[i], s1[i], s2[i]).
void PaintTwoMasksTextureRow(DWORD* dst, const BYTE* m1, const BYTE* m2, const DWORD* s1,
                             const DWORD* s2, int n);

}  // namespace paint
