/*
 * Smooths a byte mask in place with a 2 x 2 box filter, in two forms that must give the same
 * bytes. The reference form works pixel by pixel, walking backwards. The row form mixes each row
 * into a side buffer and copies it back. Both go bottom row first, so the row above is still old
 * when it is read.
 */
#include "render/smooth_kernel.h"

#include <cstring>
#include <vector>

namespace smooth {

void Smooth2x2Reference(uint8_t* top, int stride, int width, int rows) {
    // From the bottom-right backwards, so every read is still the old value.
    for (int y = rows - 1; y >= 0; --y) {
        uint8_t* p = top + static_cast<intptr_t>(y) * stride;
        const uint8_t* up = y > 0 ? p - stride : nullptr;
        for (int x = width - 1; x >= 0; --x) {
            int v;
            if (up)
                v = x > 0 ? p[x] + p[x - 1] + up[x] + up[x - 1] : p[x] + up[x];
            else
                v = x > 0 ? p[x] + p[x - 1] : p[x];
            // Four old values of 200, 100, 60 and 40 sum to 400, and 400 >> 2 gives 100.
            p[x] = static_cast<uint8_t>(v >> 2);
        }
    }
}

namespace {

// out[x] = (p[x] + p[x-1] + up[x] + up[x-1]) >> 2 for x >= 1, out[0] = (p[0] + up[0]) >> 2.
void MixRows(const uint8_t* __restrict p, const uint8_t* __restrict up, uint8_t* __restrict out,
             int width) {
    // The left column has no left neighbour, so two values are summed but still divided by four: p
    // 80 and up 120 give 50.
    out[0] = static_cast<uint8_t>((p[0] + up[0]) >> 2);
    for (int x = 1; x < width; ++x)
        out[x] = static_cast<uint8_t>((p[x] + p[x - 1] + up[x] + up[x - 1]) >> 2);
}

// out[x] = (p[x] + p[x-1]) >> 2 for x >= 1, out[0] = p[0] >> 2.
void MixTopRow(const uint8_t* __restrict p, uint8_t* __restrict out, int width) {
    out[0] = static_cast<uint8_t>(p[0] >> 2);
    for (int x = 1; x < width; ++x) out[x] = static_cast<uint8_t>((p[x] + p[x - 1]) >> 2);
}

}  // namespace

void Smooth2x2(uint8_t* top, int stride, int width, int rows) {
    if (width <= 0 || rows <= 0) return;
    std::vector<uint8_t> mixed(static_cast<size_t>(width));
    for (int y = rows - 1; y >= 0; --y) {
        uint8_t* p = top + static_cast<intptr_t>(y) * stride;
        if (y > 0)
            MixRows(p, p - stride, mixed.data(), width);
        else
            MixTopRow(p, mixed.data(), width);
        std::memcpy(p, mixed.data(), static_cast<size_t>(width));
    }
}

}  // namespace smooth
