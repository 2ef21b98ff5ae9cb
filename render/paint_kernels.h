// Row kernels of the mask painters. Each has a scalar reference form; the scalar forms with
// memos and the vector forms (paint_kernels_simd.h) are faster ones that give the same bytes.
#pragma once

#include <cstdint>

#include "render/argb_color.h"
#include "render/paint_kernels_simd.h"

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

// What a two-mask pixel paints, before the destination: colour and coverage. Where both
// masks are partial the colour is the face blended over the faded border; `mix` gives it.
template <class Mix>
DWORD TwoMaskPixelWith(DWORD dst, int m1, int m2, DWORD c1, DWORD c2, Mix&& mix) {
    if (m1 == 0 && m2 == 0) return dst;
    if (m1 == 255 || m2 == 0) return m1 == 255 ? FullCoverageOver(c1, dst) : AlphaOver(c1, dst, m1);
    if (m1 == 0) return m2 == 255 ? FullCoverageOver(c2, dst) : AlphaOver(c2, dst, m2);
    return FullCoverageOver(mix(m1, m2), dst);
}

// TwoMaskPixel of one colour pair, with the blend of partial face over partial border
// remembered per (m1, m2) in a small table: it depends on no destination.
class TwoMaskMemo {
public:
    TwoMaskMemo(DWORD c1, DWORD c2) : m_c1(c1), m_c2(c2) {}
    DWORD GetFace() const { return m_c1; }
    DWORD At(DWORD dst, int m1, int m2) {
        return TwoMaskPixelWith(dst, m1, m2, m_c1, m_c2, *this);
    }

    // The face blended over the border faded to m2, at face weight m1 (both 1..254).
    DWORD operator()(int m1, int m2) {
        const unsigned key = static_cast<unsigned>(m1) << 8 | static_cast<unsigned>(m2);
        const unsigned slot = (key ^ key >> 6) & (kSlots - 1);
        if (m_key[slot] != key) {
            m_key[slot] = static_cast<uint16_t>(key);
            m_mixed[slot] = BlendArgb(m_c1, FadedBorder(m_c2, m2), m1);
        }
        return m_mixed[slot];
    }
    // c2 with its alpha scaled by m2 / 255.
    static DWORD FadedBorder(DWORD c2, int m2) {
        return (c2 & 0x00FFFFFFu) | (static_cast<DWORD>(AlphaOf(c2) * m2 / 255) << 24);
    }

private:
    static constexpr unsigned kSlots = 1024;
    DWORD m_c1, m_c2;
    uint16_t m_key[kSlots] = {};  // 0 never comes: both masks are partial there
    DWORD m_mixed[kSlots];
};

// dst[i] = MaskOverArgb(colour, dst[i], cov[i]); the last (dst, cov) result is reused.
void PaintMaskRowReference(DWORD* dst, const BYTE* cov, int n, DWORD colour);
// The same in the fastest form this machine has.
void PaintMaskRow(DWORD* dst, const BYTE* cov, int n, DWORD colour);
// The same without vectors, through a memo that may serve every row of one paint.
void PaintMaskRow(DWORD* dst, const BYTE* cov, int n, MaskOverMemo& memo);

// dst[i] = TwoMaskPixel(dst[i], m1[i], m2[i], c1, c2).
void PaintTwoMasksRowReference(DWORD* dst, const BYTE* m1, const BYTE* m2, int n, DWORD c1,
                               DWORD c2);
void PaintTwoMasksRow(DWORD* dst, const BYTE* m1, const BYTE* m2, int n, DWORD c1, DWORD c2);
void PaintTwoMasksRow(DWORD* dst, const BYTE* m1, const BYTE* m2, int n, TwoMaskMemo& memo);

// The rows of one paint of a colour through a mask, in the fastest form; the scalar form
// keeps its memo from row to row.
class MaskRowPainter {
public:
#if TOVIK_PAINT_SIMD
    explicit MaskRowPainter(DWORD colour) : m_colour(colour) {}
    void Paint(DWORD* dst, const BYTE* cov, int n) { simd::PaintMaskRow(dst, cov, n, m_colour); }

private:
    DWORD m_colour;
#else
    explicit MaskRowPainter(DWORD colour) : m_memo(colour) {}
    void Paint(DWORD* dst, const BYTE* cov, int n) { PaintMaskRow(dst, cov, n, m_memo); }

private:
    MaskOverMemo m_memo;
#endif
};

// The rows of one paint of a face and a border colour through two masks, likewise.
class TwoMasksRowPainter {
public:
#if TOVIK_PAINT_SIMD
    TwoMasksRowPainter(DWORD c1, DWORD c2) : m_face(c1), m_border(c2) {}
    void Paint(DWORD* dst, const BYTE* m1, const BYTE* m2, int n) {
        simd::PaintTwoMasksRow(dst, m1, m2, n, m_face, m_border);
    }

private:
    DWORD m_face, m_border;
#else
    TwoMasksRowPainter(DWORD c1, DWORD c2) : m_memo(c1, c2) {}
    void Paint(DWORD* dst, const BYTE* m1, const BYTE* m2, int n) {
        PaintTwoMasksRow(dst, m1, m2, n, m_memo);
    }

private:
    TwoMaskMemo m_memo;
#endif
};

// dst[i] = MaskOverArgb(src[i], dst[i], cov[i]).
void PaintMaskTextureRow(DWORD* dst, const BYTE* cov, const DWORD* src, int n);
// dst[i] = TwoMaskPixel(dst[i], m1[i], m2[i], s1[i], s2[i]).
void PaintTwoMasksTextureRow(DWORD* dst, const BYTE* m1, const BYTE* m2, const DWORD* s1,
                             const DWORD* s2, int n);

}  // namespace paint
