/*
 * Scalar row kernels that paint ARGB destination rows through byte coverage masks, either one
 * colour through one mask or a face and a border colour through two. The reference forms recompute
 * a pixel only when its coverage or destination differs from the last pixel computed. The memo
 * forms split each row into runs: zero-coverage runs are skipped eight bytes at a time, full runs
 * of an opaque colour are filled, and the rest go pixel by pixel through the memo. The colour
 * entry points hand each row to a row painter, which picks the vector or the memo form. The
 * texture forms take a colour per pixel, so they remember nothing.
 */
#include "render/paint_kernels.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace paint {

namespace {

// memcpy reads eight coverage bytes from any alignment; since the value is only compared with
// zero, byte order does not matter.
uint64_t Load8(const BYTE* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The end of the run of zero coverage from i, eight bytes at a time while it lasts.
int ZeroRunEnd(const BYTE* cov, int i, int n) {
    while (i + 8 <= n && Load8(cov + i) == 0) i += 8;
    while (i < n && cov[i] == 0) ++i;
    return i;
}

// The OR of both words is zero only where every byte of both masks is zero.
int ZeroRunEnd(const BYTE* m1, const BYTE* m2, int i, int n) {
    while (i + 8 <= n && (Load8(m1 + i) | Load8(m2 + i)) == 0) i += 8;
    while (i < n && m1[i] == 0 && m2[i] == 0) ++i;
    return i;
}

}  // namespace

DWORD TwoMaskPixel(DWORD dst, int m1, int m2, DWORD c1, DWORD c2) {
    // This is the same blend that TwoMaskMemo's operator() keeps in its table, so the reference
    // form and the memo form give the same bytes.
    const auto mix = [&](int a, int b) { return BlendArgb(c1, TwoMaskMemo::FadedBorder(c2, b), a); };
    return TwoMaskPixelWith(dst, m1, m2, c1, c2, mix);
}

void PaintMaskRowReference(DWORD* dst, const BYTE* cov, int n, DWORD colour) {
    DWORD lastDst = 0, lastResult = 0;
    // -1 matches no coverage byte, so the first covered pixel is always computed.
    int lastCov = -1;
    for (int i = 0; i < n; ++i) {
        const int m = cov[i];
        // Zero coverage is skipped before the check, so it never replaces the remembered pair.
        if (m == 0) continue;
        if (m != lastCov || dst[i] != lastDst) {
            lastCov = m;
            lastDst = dst[i];
            lastResult = MaskOverArgb(colour, lastDst, m);
        }
        dst[i] = lastResult;
    }
}

void PaintMaskRow(DWORD* dst, const BYTE* cov, int n, DWORD colour) {
    MaskRowPainter(colour).Paint(dst, cov, n);
}

void PaintMaskRow(DWORD* dst, const BYTE* cov, int n, MaskOverMemo& memo) {
    // Runs of no coverage are skipped and runs of full coverage of an opaque colour filled
    // outright; the rest goes pixel by pixel through the memo.
    const DWORD colour = memo.GetColour();
    const bool opaque = AlphaOf(colour) == 255;
    int i = 0;
    while (i < n) {
        int j = i;
        if (cov[i] == 0) {
            j = ZeroRunEnd(cov, i, n);
        } else if (opaque && cov[i] == 255) {
            while (j < n && cov[j] == 255) ++j;
            // This fill assumes that full coverage of an opaque colour gives exactly that colour.
            std::fill(dst + i, dst + j, colour);
        } else {
            // The run stops at zero coverage or at an opaque full pixel, so the next pass takes
            // the skip or fill branch. At least one pixel is consumed, because cov[i] itself fits
            // neither case.
            for (; j < n && cov[j] != 0 && !(opaque && cov[j] == 255); ++j)
                dst[j] = memo.At(dst[j], cov[j]);
        }
        i = j;
    }
}

void PaintTwoMasksRowReference(DWORD* dst, const BYTE* m1, const BYTE* m2, int n, DWORD c1,
                               DWORD c2) {
    DWORD lastDst = 0, lastResult = 0;
    // Both are -1 so the first covered pixel always computes.
    int last1 = -1, last2 = -1;
    for (int i = 0; i < n; ++i) {
        if (m1[i] == 0 && m2[i] == 0) continue;
        if (m1[i] != last1 || m2[i] != last2 || dst[i] != lastDst) {
            last1 = m1[i];
            last2 = m2[i];
            lastDst = dst[i];
            lastResult = TwoMaskPixel(lastDst, last1, last2, c1, c2);
        }
        dst[i] = lastResult;
    }
}

void PaintTwoMasksRow(DWORD* dst, const BYTE* m1, const BYTE* m2, int n, DWORD c1, DWORD c2) {
    TwoMasksRowPainter(c1, c2).Paint(dst, m1, m2, n);
}

void PaintTwoMasksRow(DWORD* dst, const BYTE* m1, const BYTE* m2, int n, TwoMaskMemo& memo) {
    // Same split as PaintMaskRow: empty runs skipped, solid face runs of an opaque face
    // colour filled, the rest per pixel through the memo.
    const DWORD c1 = memo.GetFace();
    const bool opaque = AlphaOf(c1) == 255;
    int i = 0;
    while (i < n) {
        int j = i;
        if (m1[i] == 0 && m2[i] == 0) {
            j = ZeroRunEnd(m1, m2, i, n);
        } else if (opaque && m1[i] == 255) {
            while (j < n && m1[j] == 255) ++j;
            std::fill(dst + i, dst + j, c1);
        } else {
            for (; j < n && !(m1[j] == 0 && m2[j] == 0) && !(opaque && m1[j] == 255); ++j)
                dst[j] = memo.At(dst[j], m1[j], m2[j]);
        }
        i = j;
    }
}

void PaintMaskTextureRow(DWORD* dst, const BYTE* cov, const DWORD* src, int n) {
    for (int i = 0; i < n; ++i)
        if (cov[i] != 0) dst[i] = MaskOverArgb(src[i], dst[i], cov[i]);
}

void PaintTwoMasksTextureRow(DWORD* dst, const BYTE* m1, const BYTE* m2, const DWORD* s1,
                             const DWORD* s2, int n) {
    // Pixels with no coverage in either mask need no test here, because TwoMaskPixel returns dst
    // when both masks are 0.
    for (int i = 0; i < n; ++i) dst[i] = TwoMaskPixel(dst[i], m1[i], m2[i], s1[i], s2[i]);
}

}  // namespace paint
