// Vector forms of the single- and two-mask row kernels: an SSE2 form four pixels at a time,
// an AVX2 form eight at a time and an AVX-512 form sixteen at a time, the widest the
// processor has taken. They give the bytes of
// PaintMaskRowReference and PaintTwoMasksRowReference.
#pragma once

#include "render/argb_color.h"

#if defined(__x86_64__) && defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
#define TOVIK_PAINT_SIMD 1
#else
#define TOVIK_PAINT_SIMD 0
#endif

#if TOVIK_PAINT_SIMD
namespace paint::simd {

// dst[i] = MaskOverArgb(colour, dst[i], cov[i]).
void PaintMaskRowSse2(DWORD* dst, const BYTE* cov, int n, DWORD colour);
void PaintMaskRowAvx2(DWORD* dst, const BYTE* cov, int n, DWORD colour);
// dst[i] = TwoMaskPixel(dst[i], m1[i], m2[i], c1, c2).
void PaintTwoMasksRowSse2(DWORD* dst, const BYTE* m1, const BYTE* m2, int n, DWORD c1, DWORD c2);
void PaintTwoMasksRowAvx2(DWORD* dst, const BYTE* m1, const BYTE* m2, int n, DWORD c1, DWORD c2);
void PaintMaskRowAvx512(DWORD* dst, const BYTE* cov, int n, DWORD colour);
void PaintTwoMasksRowAvx512(DWORD* dst, const BYTE* m1, const BYTE* m2, int n, DWORD c1, DWORD c2);

// Whether this processor (and its system) runs the AVX2 forms.
bool HasAvx2();
// Whether it runs the AVX-512 forms (foundation, byte and word, vector length, dword).
bool HasAvx512();

// The best form for this processor.
void PaintMaskRow(DWORD* dst, const BYTE* cov, int n, DWORD colour);
void PaintTwoMasksRow(DWORD* dst, const BYTE* m1, const BYTE* m2, int n, DWORD c1, DWORD c2);

}  // namespace paint::simd
#endif
