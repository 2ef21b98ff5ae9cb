// Row kernels of the mask painters. Each has a scalar reference form; PaintMaskRow and
// PaintTwoMasksRow are faster forms that must give the same bytes.
#pragma once

#include "render/argb_color.h"

namespace paint {

// Two-mask pixel: m1 = m2 = 0 keeps dst; m1 = 255 or m2 = 0 paints c1 at m1; m1 = 0 paints
// c2 at m2; else BlendArgb(c1, c2 with alpha A(c2)*m2/255, m1) at 255. Coverage 255 uses
// FullCoverageOver, below 255 AlphaOver.
DWORD TwoMaskPixel(DWORD dst, int m1, int m2, DWORD c1, DWORD c2);

// dst[i] = MaskOverArgb(colour, dst[i], cov[i]); the last (dst, cov) result is reused.
void PaintMaskRowReference(DWORD* dst, const BYTE* cov, int n, DWORD colour);
void PaintMaskRow(DWORD* dst, const BYTE* cov, int n, DWORD colour);

// dst[i] = TwoMaskPixel(dst[i], m1[i], m2[i], c1, c2).
void PaintTwoMasksRowReference(DWORD* dst, const BYTE* m1, const BYTE* m2, int n, DWORD c1,
                               DWORD c2);
void PaintTwoMasksRow(DWORD* dst, const BYTE* m1, const BYTE* m2, int n, DWORD c1, DWORD c2);

// dst[i] = MaskOverArgb(src[i], dst[i], cov[i]).
void PaintMaskTextureRow(DWORD* dst, const BYTE* cov, const DWORD* src, int n);
// dst[i] = TwoMaskPixel(dst[i], m1[i], m2[i], s1[i], s2[i]).
void PaintTwoMasksTextureRow(DWORD* dst, const BYTE* m1, const BYTE* m2, const DWORD* s1,
                             const DWORD* s2, int n);

}  // namespace paint
