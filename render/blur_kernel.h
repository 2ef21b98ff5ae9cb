// The box blur behind CCoverageMask::BoxBlur: a plain reference and a faster form.
#pragma once

#include <cstdint>

namespace blur {

// dst = the (2r+1) x (2r+1) box mean of src, width x height bytes each (rows srcStride and
// dstStride apart, not overlapping), with everything outside src counting as 0 and the
// divisor (2r+1)^2 everywhere, so edges fade: out = min(sum / (2r+1)^2, 255). Needs r >= 1.
void BoxBlurReference(const uint8_t* src, int srcStride, uint8_t* dst, int dstStride, int width,
                      int height, int r);
// The same bytes: row sums from a prefix of the column sums and the division through a
// reciprocal, in loops the compiler vectorises.
void BoxBlur(const uint8_t* src, int srcStride, uint8_t* dst, int dstStride, int width,
             int height, int r);

}  // namespace blur
