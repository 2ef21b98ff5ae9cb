/*
 * Reads and writes raw pixel values inside packed rows and turns them into colours. Values under 8
 * bits are packed from the high bits of each byte down, and wider values are little-endian bytes.
 * DibColourDecoder keeps the depth, a view of the colour table that must outlive it, and three
 * masks fixed at construction. Colour then maps each raw value through them.
 */
#include "catalogue/dib_pixels.h"

#include <bit>

namespace catalogue {

uint32_t DibPixelValue(const uint8_t* row, int x, int bits) {
    if (bits < 8) {
        // Pixel x sits in byte x x bits / 8, leftmost pixel in the high bits.
        const int at = x * bits;
        // Example at 4 bits: x = 3 gives at 12, byte 1, shift 0 (the low nibble); x = 2 gives byte
        // 1, shift 4.
        const int shift = 8 - bits - at % 8;
        return (row[at / 8] >> shift) & ((1u << bits) - 1);
    }
    const uint8_t* p = row + static_cast<size_t>(x) * (bits / 8);
    uint32_t v = 0;
    // Bytes are taken from last to first, so byte 0 ends up least significant.
    for (int i = bits / 8 - 1; i >= 0; --i) v = v << 8 | p[i];
    return v;
}

void SetDibPixelValue(uint8_t* row, int x, int bits, uint32_t value) {
    if (bits < 8) {
        const int at = x * bits;
        const int shift = 8 - bits - at % 8;
        const uint8_t mask = static_cast<uint8_t>(((1u << bits) - 1) << shift);
        // The other pixels sharing the byte are kept, and value bits above the depth are dropped
        // by the mask.
        row[at / 8] = static_cast<uint8_t>((row[at / 8] & ~mask) | ((value << shift) & mask));
        return;
    }
    uint8_t* p = row + static_cast<size_t>(x) * (bits / 8);
    for (int i = 0; i < bits / 8; ++i) p[i] = static_cast<uint8_t>(value >> (8 * i));
}

DibColourDecoder::DibColourDecoder(int bits, std::span<const uint8_t> table, const uint32_t* masks)
    : m_bits(bits), m_table(table) {
    if (masks) {
        for (int i = 0; i < 3; ++i) m_masks[i] = masks[i];
    } else if (bits == 16) {
        m_masks[0] = 0x7C00, m_masks[1] = 0x03E0, m_masks[2] = 0x001F;
    } else if (bits == 32) {
        m_masks[0] = 0xFF0000, m_masks[1] = 0xFF00, m_masks[2] = 0xFF;
    }
}

// The masked bits scaled to 0..255.
uint32_t DibColourDecoder::Channel(uint32_t value, uint32_t mask) {
    if (!mask) return 0;
    const int shift = std::countr_zero(mask);
    const uint32_t top = mask >> shift;
    // Example with mask 0x7C00: shift 10 and top 31, so a field of 31 gives 255 and a field of 16
    // gives 4080 / 31 = 131.
    return ((value & mask) >> shift) * 255 / top;
}

uint32_t DibColourDecoder::Colour(uint32_t value) const {
    if (m_bits <= 8) {
        // An index whose 4-byte entry would run past the table gives opaque black.
        if (static_cast<size_t>(value) * 4 + 3 > m_table.size())
            return 0xFF000000u;  // outside the table
        const uint8_t* e = m_table.data() + static_cast<size_t>(value) * 4;
        return 0xFF000000u | uint32_t{e[2]} << 16 | uint32_t{e[1]} << 8 | e[0];
    }
    // The stored bytes are blue, green, red, so read little-endian they already sit as 0xRRGGBB.
    if (m_bits == 24) return 0xFF000000u | (value & 0xFFFFFF);
    return 0xFF000000u | Channel(value, m_masks[0]) << 16 | Channel(value, m_masks[1]) << 8 |
           Channel(value, m_masks[2]);
}

}  // namespace catalogue
