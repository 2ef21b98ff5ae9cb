/*
 * Reads and writes BMP files against the kit's bitmap type. ParseHeader checks the file and info
 * headers, settles compression, bit masks and palette placement, and returns offsets that
 * DecodeBmp then reads without checking them again; ReadBmpInfo uses only that header. DecodeBmp
 * turns palette indices, RLE codes expanded by DecodeRle, rows already in a kit layout, or
 * arbitrary bit fields read through Field into 32-bit ARGB, filling a KitBitmap created with the
 * file's row order. EncodeBmp writes 24-bit files, and 32-bit ones with a bit-field header, bottom
 * row first.
 */
#include "render/bmp_codec.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "render/byte_cursor.h"
#include "render/kit_pixel_format.h"
#include "render/picture_limits.h"

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6;
constexpr uint32_t kV4HeaderSize = 108;

struct BmpHeader {
    uint32_t pixelOffset = 0;
    uint32_t headerSize = 0;
    int32_t width = 0;
    int32_t height = 0;  // rows; the file says top-down by a negative height
    bool topDown = false;
    int bpp = 0;
    uint32_t compression = kRgb;
    uint32_t colours = 0;
    uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
    size_t paletteOffset = 0;
    size_t paletteEntryBytes = 4;

    bool Indexed() const { return bpp <= 8; }
    // Rows are padded to whole 32-bit words: a width of 3 at 24 bpp gives (72 + 31) / 32 * 4 = 12
    // bytes.
    size_t Stride() const { return (size_t(width) * bpp + 31) / 32 * 4; }
};

bool IsHeaderSize(uint32_t s) {
    return s == 12 || s == 40 || s == 52 || s == 56 || s == 64 || s == 108 || s == 124;
}

std::optional<BmpHeader> ParseHeader(std::span<const uint8_t> file) {
    ByteCursor in(file);
    if (in.U8() != 'B' || in.U8() != 'M') return std::nullopt;
    in.Skip(8);  // file size (often wrong), reserved
    BmpHeader h;
    h.pixelOffset = in.U32();
    h.headerSize = in.U32();
    // The header size counts its own four bytes, so the remaining headerSize - 4 bytes must all be
    // present.
    if (!in.Ok() || !IsHeaderSize(h.headerSize) || in.Remaining() < h.headerSize - 4)
        return std::nullopt;
    int64_t height = 0;
    int planes = 0;
    // The 12-byte header has unsigned 16-bit sizes, so it cannot mark a top-down file.
    if (h.headerSize == 12) {
        h.width = in.U16();
        height = in.U16();
        planes = in.U16();
        h.bpp = in.U16();
        h.paletteEntryBytes = 3;
    } else {
        h.width = in.I32();
        height = in.I32();
        planes = in.U16();
        h.bpp = in.U16();
        h.compression = in.U32();
        in.Skip(12);  // image size, resolution
        h.colours = in.U32();
        in.Skip(4);  // important colours
        // Headers of 52 bytes or more carry the red, green and blue masks, and those of 56 or more
        // also carry alpha.
        if (h.headerSize >= 52)
            for (int i = 0; i < (h.headerSize >= 56 ? 4 : 3); ++i) h.masks[i] = in.U32();
    }
    if (!in.Ok() || planes != 1) return std::nullopt;
    h.topDown = height < 0;
    // height is 64-bit, so negating the most negative 32-bit value cannot overflow.
    height = height < 0 ? -height : height;
    if (!PictureSizeAllowed(h.width, height)) return std::nullopt;
    h.height = static_cast<int32_t>(height);

    // pos tracks what follows the info header: the masks of a 40-byte bit-field header, then the
    // palette.
    size_t pos = kFileHeaderSize + h.headerSize;
    switch (h.compression) {
        case kRgb:
            if (h.bpp != 1 && h.bpp != 4 && h.bpp != 8 && h.bpp != 16 && h.bpp != 24 && h.bpp != 32)
                return std::nullopt;
            break;
        case kRle8:
        case kRle4:
            if (h.bpp != (h.compression == kRle8 ? 8 : 4)) return std::nullopt;
            break;
        case kBitFields:
        case kAlphaBitFields:
            // OS/2 2.x headers use these numbers for other codings.
            if ((h.bpp != 16 && h.bpp != 32) || h.headerSize == 64) return std::nullopt;
            // A 40-byte header keeps its masks just after itself, so they are read from pos and
            // skipped over.
            if (h.headerSize == 40) {
                ByteCursor masks(file, pos);
                const int n = h.compression == kAlphaBitFields ? 4 : 3;
                for (int i = 0; i < n; ++i) h.masks[i] = masks.U32();
                if (!masks.Ok()) return std::nullopt;
                pos += 4 * n;
            }
            break;
        default:
            return std::nullopt;
    }
    if (h.compression == kRgb && h.bpp > 8) {
        // Plain 16 and 32 bits have fixed layouts whatever a long header holds.
        const uint32_t x555[4] = {0x7C00, 0x03E0, 0x001F, 0};
        const uint32_t bgra[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
        std::memcpy(h.masks, h.bpp == 16 ? x555 : bgra, sizeof h.masks);
    }
    if (h.Indexed()) {
        const uint32_t most = 1u << h.bpp;
        if (h.colours > 256) return std::nullopt;
        if (h.colours == 0 && h.pixelOffset > pos) {
            // No count given: the full palette, or as much of it as lies before the pixels.
            h.colours = static_cast<uint32_t>(
                std::min<size_t>(most, (h.pixelOffset - pos) / h.paletteEntryBytes));
        }
        // The palette never exceeds 1 << bpp entries: a 4-bit file claiming 100 colours keeps 16.
        h.colours = std::min(h.colours, most);
        h.paletteOffset = pos;
        pos += size_t{h.colours} * h.paletteEntryBytes;
    }
    // This keeps the palette before the pixel data and that data inside the file, which
    // DecodeBmp's unchecked palette reads rely on.
    if (pos > h.pixelOffset || h.pixelOffset > file.size()) return std::nullopt;
    return h;
}

// One bit field of a pixel value, as a contiguous mask: shift and width.
struct Field {
    int shift = 0;
    int bits = 0;
    // A zero mask leaves bits 0 and passes. A mask must be one run of ones: 0x50 gives shift 4 and
    // bits 2, and 0x5 is not 0x3, so it fails.
    bool Set(uint32_t mask) {
        if (mask == 0) return true;
        shift = std::countr_zero(mask);
        bits = std::popcount(mask);
        return (mask >> shift) == (bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1);
    }
    // The field widened to 8 bits by repeating its bits (5 bits: v << 3 | v >> 2, as the
    // kit's 555 pixels) or cut to its top 8 bits; `absent` when the mask is 0.
    uint32_t Get(uint32_t v, uint32_t absent) const {
        if (bits == 0) return absent;
        // The 64-bit mask lets a 32-bit field shift by 32 without undefined behaviour.
        const uint64_t field = (v >> shift) & ((uint64_t{1} << bits) - 1);
        if (bits >= 8) return static_cast<uint32_t>(field >> (bits - 8));
        uint64_t wide = 0;
        int filled = 0;
        // The field is repeated until at least 8 bits are filled. For 5 bits of value 16, wide =
        // 16 << 5 | 16 = 528, and 528 >> 2 = 132.
        for (; filled < 8; filled += bits) wide = (wide << bits) | field;
        return static_cast<uint32_t>(wide >> (filled - 8));
    }
};

bool DecodeRle(std::span<const uint8_t> data, const BmpHeader& h, std::vector<uint8_t>& indices) {
    // Indices one byte per pixel in file row order; pixels the codes skip keep index 0, and
    // pixels beyond the row or the picture are dropped (some writers pad odd rows).
    ByteCursor in(data);
    const size_t w = size_t(h.width), rows = size_t(h.height);
    size_t x = 0, y = 0;
    const bool four = h.compression == kRle4;
    const auto put = [&](size_t i, uint8_t index) {
        // A delta can move y past the last row and runs can pass the row end, so out-of-range
        // writes are dropped here.
        if (y < rows && x + i < w) indices[y * w + x + i] = index;
    };
    while (in.Remaining() > 0 && y < rows) {
        const uint8_t count = in.U8();
        const uint8_t value = in.U8();
        if (!in.Ok()) return false;
        if (count > 0) {
            for (size_t i = 0; i < count; ++i)
                put(i, four ? (i & 1 ? value & 15 : value >> 4) : value);
            // x is clamped at the width, so an overlong run never wraps into the next row.
            x = std::min(x + count, w);
        } else if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            return true;
        } else if (value == 2) {
            const size_t dx = in.U8(), dy = in.U8();
            if (!in.Ok()) return false;
            x = std::min(x + dx, w);
            y += dy;
        } else {
            const size_t n = value;
            const size_t bytes = four ? (n + 1) / 2 : n;
            const auto raw = in.Take(bytes);
            // Literal data shorter by an odd byte is followed by one pad byte.
            in.Skip(bytes & 1);  // literal runs are padded to a word
            if (!in.Ok()) return false;
            for (size_t i = 0; i < n; ++i)
                put(i, four ? (i & 1 ? raw[i / 2] & 15 : raw[i / 2] >> 4) : raw[i]);
            x = std::min(x + n, w);
        }
    }
    return true;  // the data ended at a code boundary without the end mark
}

}  // namespace

std::optional<PictureInfo> ReadBmpInfo(std::span<const uint8_t> file) {
    const auto h = ParseHeader(file);
    if (!h) return std::nullopt;
    // The last value is true for bottom-up files.
    return PictureInfo{PictureFormat::Bmp, h->width, h->height, h->bpp, !h->topDown};
}

bool DecodeBmp(std::span<const uint8_t> file, KitBitmap& out) {
    out.Free();
    const auto h = ParseHeader(file);
    if (!h) return false;
    const auto data = file.subspan(h->pixelOffset);
    const bool rle = h->compression == kRle8 || h->compression == kRle4;
    // Every row of uncompressed data must be present; dividing instead of multiplying Stride by
    // height avoids overflow.
    if (!rle && data.size() / h->Stride() < size_t(h->height)) return false;

    std::vector<uint32_t> palette(256, 0xFF000000u);  // indices past the palette show black
    if (h->Indexed()) {
        for (size_t i = 0; i < h->colours; ++i) {
            const uint8_t* p = file.data() + h->paletteOffset + i * h->paletteEntryBytes;
            // Entries are stored blue, green, red; any fourth byte is ignored, and each colour is
            // made opaque.
            palette[i] = 0xFF000000u | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
        }
    }
    Field fields[4];
    // Masks must be contiguous, and direct-colour data other than 24 bits needs red, green and
    // blue masks. A missing alpha mask reads as 255.
    for (int i = 0; i < 4; ++i)
        if (!fields[i].Set(h->masks[i]) ||
            (i < 3 && h->masks[i] == 0 && !h->Indexed() && h->bpp != 24))
            return false;

    KitBitmap bitmap;
    if (!bitmap.Create(h->width, h->height, 32, !h->topDown)) return false;
    const size_t w = size_t(h->width);
    std::vector<uint8_t> indices;
    if (rle) {
        indices.assign(w * h->height, 0);
        if (!DecodeRle(data, *h, indices)) return false;
    }
    // Rows laid out as the kit's own (24 bits, x555, B G R A) are copied as such.
    const int kitDepth =
        h->bpp == 24 ? 24
        : h->bpp == 16 && h->masks[0] == 0x7C00 && h->masks[1] == 0x03E0 && h->masks[2] == 0x001F
            ? 16
        : h->bpp == 32 && h->masks[0] == 0x00FF0000 && h->masks[1] == 0x0000FF00 &&
                h->masks[2] == 0x000000FF && (h->masks[3] == 0xFF000000 || h->masks[3] == 0)
            ? 32
            : 0;
    bool anyAlpha = false;
    for (int y = 0; y < h->height; ++y) {
        // The bitmap has the file's row order, so file row y goes to bitmap row y.
        auto* dst = reinterpret_cast<uint32_t*>(bitmap.Row(y));
        const uint8_t* src = data.data() + (rle ? 0 : h->Stride() * y);
        if (rle) {
            for (size_t x = 0; x < w; ++x) dst[x] = palette[indices[y * w + x]];
        } else if (h->Indexed()) {
            const uint32_t mask = (1u << h->bpp) - 1;
            for (size_t x = 0; x < w; ++x) {
                const size_t bit = x * h->bpp;
                // Pixels are packed high bits first: at 4 bpp, x = 0 shifts by 4 for the high
                // nibble and x = 1 by 0 for the low one.
                dst[x] = palette[(src[bit / 8] >> (8 - h->bpp - bit % 8)) & mask];
            }
        } else if (kitDepth != 0) {
            UnpackKitRow(src, kitDepth, h->width, dst);
            // With no alpha mask, the fourth byte carries no alpha, so the pixels are made opaque.
            if (kitDepth == 32 && h->masks[3] == 0)
                for (size_t x = 0; x < w; ++x) dst[x] |= 0xFF000000u;
            if (kitDepth == 32)
                for (size_t x = 0; x < w; ++x) anyAlpha |= (dst[x] >> 24) != 0;
        } else {
            for (size_t x = 0; x < w; ++x) {
                const uint8_t* p = src + x * (h->bpp / 8);
                // The 16-bit and 32-bit values are read little-endian; 24-bit rows never get here
                // because they always take the kit path.
                const uint32_t v = h->bpp == 16 ? uint32_t(p[0] | p[1] << 8)
                                                : uint32_t{p[0]} | uint32_t{p[1]} << 8 |
                                                      uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
                dst[x] = fields[3].Get(v, 255) << 24 | fields[0].Get(v, 0) << 16 |
                         fields[1].Get(v, 0) << 8 | fields[2].Get(v, 0);
            }
        }
    }
    // A plain 32-bit file's fourth byte is usually unused and left 0: such a file is opaque.
    if (h->compression == kRgb && h->bpp == 32 && !anyAlpha) {
        for (int y = 0; y < h->height; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(bitmap.Row(y));
            for (size_t x = 0; x < w; ++x) row[x] |= 0xFF000000u;
        }
    }
    out = std::move(bitmap);
    return true;
}

std::vector<uint8_t> EncodeBmp(const KitBitmap& bitmap, int bitsPerPixel) {
    if (bitmap.IsEmpty() || (bitsPerPixel != 24 && bitsPerPixel != 32)) return {};
    const int w = bitmap.Width(), h = bitmap.Height();
    // A 32-bit file gets the 108-byte header so it can declare an alpha mask; a 24-bit file gets
    // the 40-byte one.
    const uint32_t headerSize = bitsPerPixel == 32 ? kV4HeaderSize : 40;
    const size_t stride = (size_t(w) * bitsPerPixel + 31) / 32 * 4;
    const size_t offset = kFileHeaderSize + headerSize;
    // The buffer is zero-filled, so row padding and unwritten header fields are 0.
    std::vector<uint8_t> file(offset + stride * h, 0);
    size_t pos = 0;
    // put writes v little-endian, advancing pos by the given count of bytes.
    const auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) file[pos++] = static_cast<uint8_t>(v >> (8 * i));
    };
    put('B' | 'M' << 8, 2);
    put(static_cast<uint32_t>(file.size()), 4);
    put(0, 4);
    put(static_cast<uint32_t>(offset), 4);
    put(headerSize, 4);
    put(static_cast<uint32_t>(w), 4);
    put(static_cast<uint32_t>(h), 4);  // positive: bottom row first
    put(1, 2);
    put(static_cast<uint32_t>(bitsPerPixel), 2);
    // Declaring bit fields makes the masks written below state the B G R A layout, alpha included.
    put(bitsPerPixel == 32 ? kBitFields : kRgb, 4);
    put(static_cast<uint32_t>(stride * h), 4);
    put(2835, 4);  // 72 dpi
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    if (bitsPerPixel == 32) {
        put(0x00FF0000, 4);
        put(0x0000FF00, 4);
        put(0x000000FF, 4);
        put(0xFF000000, 4);
        put(0x73524742, 4);  // 'sRGB'; end points and gammas stay 0
    }
    std::vector<uint32_t> argb(w);
    for (int i = 0; i < h; ++i) {
        // File row i is the i-th row from the bottom: a bottom-up bitmap's rows are taken in
        // storage order, and a top-down bitmap's are taken in reverse.
        const int row = bitmap.IsBottomUp() ? i : h - 1 - i;
        UnpackKitRow(bitmap.Row(row), bitmap.BitsPerPixel(), w, argb.data());
        // Each row is widened to ARGB first and then packed to the output depth into its padded
        // stride.
        PackKitRow(argb.data(), bitsPerPixel, w, file.data() + offset + stride * i);
    }
    return file;
}
