// A view of a rasterised grey glyph: coverage bytes (0..255), rows top-down and padded to a
// multiple of 4 bytes, and its black box relative to the pen point on the baseline.
#pragma once

#include <cstdint>

#include "platform/geometry.h"

struct GreyGlyph {
    const uint8_t* bits = nullptr;
    int stride = 0;  // (box width + 3) & ~3
    CRect box;       // (left, -top, left + width, rows - top) around the pen point
};
