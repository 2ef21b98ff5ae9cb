/*
 * Converts single rows between the kit's packed 16-, 24- and 32-bit layouts and 32-bit 0xAARRGGBB
 * words, one switch on the depth per direction; any other depth leaves the destination untouched.
 */
#include "render/kit_pixel_format.h"

#include <cstring>

void UnpackKitRow(const uint8_t* src, int bitsPerPixel, int width, uint32_t* dst) {
    switch (bitsPerPixel) {
        case 32:
            // On a little-endian machine the stored bytes B, G, R, A already form a 0xAARRGGBB
            // word, so the row is copied as is.
            std::memcpy(dst, src, static_cast<size_t>(width) * 4);
            break;
        case 24:
            for (int x = 0; x < width; ++x, src += 3)
                dst[x] = 0xFF000000u | uint32_t{src[2]} << 16 | uint32_t{src[1]} << 8 | src[0];
            break;
        case 16:
            for (int x = 0; x < width; ++x, src += 2)
                dst[x] = X555ToArgb(static_cast<uint16_t>(src[0] | src[1] << 8));
            break;
        default:
            break;
    }
}

void PackKitRow(const uint32_t* src, int bitsPerPixel, int width, uint8_t* dst) {
    switch (bitsPerPixel) {
        case 32:
            std::memcpy(dst, src, static_cast<size_t>(width) * 4);
            break;
        case 24:
            for (int x = 0; x < width; ++x, dst += 3) {
                // Only the low three bytes of the word are written, as B, G, R, so alpha is
                // dropped.
                dst[0] = static_cast<uint8_t>(src[x]);
                dst[1] = static_cast<uint8_t>(src[x] >> 8);
                dst[2] = static_cast<uint8_t>(src[x] >> 16);
            }
            break;
        case 16:
            for (int x = 0; x < width; ++x, dst += 2) {
                const uint16_t v = ArgbToX555(src[x]);
                // Low byte first, matching the read in UnpackKitRow.
                dst[0] = static_cast<uint8_t>(v);
                dst[1] = static_cast<uint8_t>(v >> 8);
            }
            break;
        default:
            break;
    }
}
