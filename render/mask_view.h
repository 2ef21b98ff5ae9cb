// Coverage bytes to paint through, wherever they live: a canvas mask or a plane kept from an
// earlier cell. Rows top-down, a stride apart, over a logical rectangle.
#pragma once

#include <cstdint>

#include "platform/geometry.h"

class CCoverageMask;

struct MaskView {
    const uint8_t* origin = nullptr;  // the byte at rect's top-left
    intptr_t stride = 0;
    CRect rect;  // empty when there are no bytes

    MaskView() = default;
    MaskView(const uint8_t* bytes, intptr_t rowBytes, const CRect& covered)
        : origin(bytes), stride(rowBytes), rect(covered) {}
    // The whole of a mask; a mask without bytes covers nothing. Implicit, so that painting
    // takes a mask where it takes a view.
    MaskView(const CCoverageMask& mask);  // NOLINT(google-explicit-constructor)

    // No checks: the point must lie in rect.
    const uint8_t* PixelAddress(CPoint p) const {
        return origin + stride * (p.y - rect.top) + (p.x - rect.left);
    }
};
