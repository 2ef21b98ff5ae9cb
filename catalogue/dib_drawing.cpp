/*
 * Turns the stored block into top-down 0xAARRGGBB pixels and puts them on a device surface.
 * DevicePixels decodes every row through DibColourDecoder, using the colour table or the bit-field
 * masks that BitFieldMasks finds. SelectInto and DrawTransparent both start from that result: the
 * first swaps it into the surface, and the second stretches it over the surface while leaving out
 * a key colour. Only BI_RGB and BI_BITFIELDS rows are decoded, so a compressed image makes each of
 * the three return nothing.
 */
#include <algorithm>

#include "catalogue/byte_order.h"
#include "catalogue/dib.h"
#include "catalogue/dib_pixels.h"

namespace catalogue {

const uint32_t* CDib::BitFieldMasks(uint32_t (&masks)[3]) const {
    const uint8_t* info = m_block.data() + kFileHeaderSize;
    const uint32_t biSize = GetU32(info);
    if (GetU32(info + 16) != BI_BITFIELDS) return nullptr;
    // A 40-byte header is followed by the three masks; larger headers hold them at 40.
    const size_t at = kFileHeaderSize + (biSize >= kInfoHeaderSize + 12 ? kInfoHeaderSize : biSize);
    // Null when the block ends before the third mask, which leaves the decoder on its default
    // masks.
    if (at + 12 > m_block.size()) return nullptr;
    for (int i = 0; i < 3; ++i) masks[i] = GetU32(m_block.data() + at + 4 * i);
    return masks;
}

std::optional<RawBitmap> CDib::DevicePixels(bool monoBlackWhite) const {
    if (IsEmpty()) return std::nullopt;
    const DibInfoHeader info = GetInfoHeader();
    if (info.biCompression != BI_RGB && info.biCompression != BI_BITFIELDS) return std::nullopt;
    const int width = info.biWidth, height = std::abs(info.biHeight), bits = m_bitCount;
    uint32_t masks[3];
    const uint32_t* fields = BitFieldMasks(masks);
    // When masks follow a 40-byte header, the table starts 12 bytes after them. The table runs up
    // to the pixel offset stored at byte 10, and it is empty when that offset comes first.
    const size_t tableAt =
        ColorTableOffset() +
        (fields && GetU32(m_block.data() + kFileHeaderSize) == kInfoHeaderSize ? 12 : 0);
    const size_t bitsAt = GetU32(m_block.data() + 10);
    std::span<const uint8_t> table(m_block.data() + std::min(tableAt, bitsAt),
                                   bitsAt - std::min(tableAt, bitsAt));
    // Two table entries in blue, green, red, reserved order: index 0 is black and index 1 is
    // white.
    static constexpr uint8_t kBlackWhite[8] = {0, 0, 0, 0, 255, 255, 255, 0};
    if (bits == 1 && monoBlackWhite) table = kBlackWhite;
    const DibColourDecoder decoder(bits, table, fields);
    const uint64_t rowBytes =
        DibRowBytes(static_cast<uint64_t>(width), static_cast<uint64_t>(bits));
    RawBitmap out{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
    for (int y = 0; y < height; ++y) {
        // Rows are stored bottom-up unless the height is negative.
        const int stored = info.biHeight > 0 ? height - 1 - y : y;
        // Example: a 3-pixel row at 24 bits holds 9 bytes padded to rowBytes 12, so stored row 2
        // starts 24 bytes past the pixel offset.
        const uint8_t* row = m_block.data() + bitsAt + static_cast<size_t>(stored) * rowBytes;
        for (int x = 0; x < width; ++x)
            out.pixels[static_cast<size_t>(y) * width + x] =
                decoder.Colour(DibPixelValue(row, x, bits));
    }
    return out;
}

// Both sizes are zeroed first, so a failed conversion reports 0 x 0. The surface is only touched
// after the conversion succeeds.
std::optional<RawBitmap> CDib::SelectInto(RawBitmap& dc, int* width, int* height) const {
    if (width) *width = 0;
    if (height) *height = 0;
    std::optional<RawBitmap> converted = DevicePixels(true);
    if (!converted) return std::nullopt;
    if (width) *width = converted->width;
    if (height) *height = converted->height;
    // The old surface is moved out and returned so the caller can put it back.
    RawBitmap previous = std::move(dc);
    dc = std::move(*converted);
    return previous;
}

bool CDib::DrawTransparent(RawBitmap& dc, int x, int y, int width, int height,
                           uint32_t transparent) const {
    std::optional<RawBitmap> image = DevicePixels(false);
    if (!image) return false;
    // The colour that is left out, as a device pixel.
    const uint32_t key = 0xFF000000u | (transparent & 0xFF) << 16 | (transparent & 0xFF00) |
                         (transparent >> 16 & 0xFF);
    // An empty rectangle draws nothing but still counts as success.
    if (width <= 0 || height <= 0) return true;
    // Stretched without blending: destination column j takes source column j x w / width.
    for (int j = std::max(0, -y); j < height && y + j < dc.height; ++j) {
        // The product is taken in 64 bits so large sizes cannot overflow int.
        const int sy = static_cast<int>(static_cast<int64_t>(j) * image->height / height);
        for (int i = std::max(0, -x); i < width && x + i < dc.width; ++i) {
            const int sx = static_cast<int>(static_cast<int64_t>(i) * image->width / width);
            const uint32_t p = image->At(sx, sy);
            if (p != key) dc.pixels[static_cast<size_t>(y + j) * dc.width + x + i] = p;
        }
    }
    return true;
}

}  // namespace catalogue
