// Pixel access inside a packed bitmap's rows, for every depth the bitmaps hold: palette
// indices of 1, 4 and 8 bits, 16-bit 555 or bit-field pixels, 24-bit and 32-bit pixels.
#pragma once

#include <cstdint>
#include <span>

namespace catalogue {

// Bytes of one row: width x bits rounded up to whole 32-bit words.
inline uint64_t DibRowBytes(uint64_t width, uint64_t bits) {
    return (width * bits + 31) / 32 * 4;
}

// The raw value of pixel x of a row (a palette index, or the pixel's bytes little-endian).
uint32_t DibPixelValue(const uint8_t* row, int x, int bits);
// Stores a raw value; a pixel of less than a byte replaces only its own bits.
void SetDibPixelValue(uint8_t* row, int x, int bits, uint32_t value);

// How a raw value becomes 0xFFRRGGBB: the colour table for palette depths, the bit-field
// masks (or 555 for 16 bits without them), the bytes as blue, green, red otherwise.
class DibColourDecoder {
public:
    DibColourDecoder(int bits, std::span<const uint8_t> table, const uint32_t* masks);
    uint32_t Colour(uint32_t value) const;

private:
    static uint32_t Channel(uint32_t value, uint32_t mask);
    int m_bits;
    std::span<const uint8_t> m_table;  // blue, green, red, reserved per entry
    uint32_t m_masks[3] = {};
};

}  // namespace catalogue
