// Pixel layouts of the imaging kit's bitmaps, and the row converters between them and
// 32-bit 0xAARRGGBB. 16 bits: x555 (bit 15 unused); 24 bits: bytes B, G, R; 32 bits:
// bytes B, G, R, A.
#pragma once

#include <cstddef>
#include <cstdint>

inline bool IsKitDepth(int bitsPerPixel) {
    return bitsPerPixel == 16 || bitsPerPixel == 24 || bitsPerPixel == 32;
}

// Widens a 5-bit channel to 8 bits: v << 3 | v >> 2 (0 -> 0, 31 -> 255).
inline uint32_t Expand5(uint32_t v) {
    return (v << 3) | (v >> 2);
}

// x555 -> 0xFFRRGGBB.
inline uint32_t X555ToArgb(uint16_t v) {
    return 0xFF000000u | Expand5((v >> 10) & 31) << 16 | Expand5((v >> 5) & 31) << 8 |
           Expand5(v & 31);
}

// 0xAARRGGBB -> x555, each channel c >> 3.
inline uint16_t ArgbToX555(uint32_t c) {
    return static_cast<uint16_t>(((c >> 19) & 31) << 10 | ((c >> 11) & 31) << 5 | ((c >> 3) & 31));
}

// One row of `width` pixels of the given depth to 0xAARRGGBB (alpha 255 below 32 bits).
void UnpackKitRow(const uint8_t* src, int bitsPerPixel, int width, uint32_t* dst);
// One row of 0xAARRGGBB to the given depth (alpha dropped below 32 bits).
void PackKitRow(const uint32_t* src, int bitsPerPixel, int width, uint8_t* dst);
