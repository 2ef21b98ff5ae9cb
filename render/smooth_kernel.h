// The 2 x 2 smoothing behind CCoverageMask::Smooth2x2: a plain reference and a faster form.
#pragma once

#include <cstdint>

namespace smooth {

// Smooths width x rows bytes (rows stride apart, top row first) in place from their old values:
// interior (p + left + up + up-left) >> 2; left column (p + up) >> 2; top row (p + left) >> 2;
// top-left p >> 2 (the edges darken on purpose).
void Smooth2x2Reference(uint8_t* top, int stride, int width, int rows);
// The same bytes: each row mixed from the old rows into a buffer the compiler vectorises,
// then copied back, bottom row first so the row above is still old.
void Smooth2x2(uint8_t* top, int stride, int width, int rows);

}  // namespace smooth
