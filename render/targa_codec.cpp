/*
 * Reads and writes Targa pictures for KitBitmap. ParseHeader checks the 18-byte header and rejects
 * any type, depth, map or size that the decoder does not handle, and ReadTargaInfo stops there.
 * DecodeTarga then skips the image ID and builds an ARGB colour map for mapped pictures. It checks
 * that enough input remains and fills a 32-bit bitmap through ReadPixels and PixelReader.
 * EncodeTarga writes only uncompressed 24- or 32-bit true colour, bottom row first.
 */
#include "render/targa_codec.h"

#include <algorithm>
#include <cstring>

#include "render/byte_cursor.h"
#include "render/kit_pixel_format.h"
#include "render/picture_limits.h"

namespace {

constexpr size_t kHeaderSize = 18;
constexpr uint8_t kTopOrigin = 0x20;
constexpr uint8_t kRightOrigin = 0x10;

// Holds the header fields in their file order; the four origin bytes are skipped while parsing and
// not kept.
struct TargaHeader {
    uint8_t idLength = 0;
    uint8_t mapType = 0;
    uint8_t imageType = 0;
    uint16_t mapFirst = 0;
    uint16_t mapLength = 0;
    uint8_t mapEntryBits = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t depth = 0;
    uint8_t descriptor = 0;

    // Kind drops the run-length bit, so types 9, 10 and 11 give 1, 2 and 3, just as types 1, 2 and
    // 3 do.
    int Kind() const { return imageType & 7; }  // 1 mapped, 2 true colour, 3 grey
    // After ParseHeader only types 9 to 11 reach 9 or more, so this means run-length coded.
    bool Rle() const { return imageType >= 9; }
    // Rounds the depth up to whole bytes: 15 bits take 2 bytes and 24 take 3.
    size_t PixelBytes() const { return (depth + 7) / 8; }
    size_t MapEntryBytes() const { return (mapEntryBits + 7) / 8; }
};

bool IsColourDepth(int bits) {
    return bits == 15 || bits == 16 || bits == 24 || bits == 32;
}

std::optional<TargaHeader> ParseHeader(std::span<const uint8_t> file) {
    ByteCursor in(file);
    TargaHeader h;
    h.idLength = in.U8();
    h.mapType = in.U8();
    h.imageType = in.U8();
    h.mapFirst = in.U16();
    h.mapLength = in.U16();
    h.mapEntryBits = in.U8();
    in.Skip(4);  // origin
    h.width = in.U16();
    h.height = in.U16();
    h.depth = in.U8();
    h.descriptor = in.U8();
    // The file is rejected when the cursor is no longer Ok after the header, or when the map type
    // is above 1.
    if (!in.Ok() || h.mapType > 1) return std::nullopt;
    if (h.imageType != 1 && h.imageType != 2 && h.imageType != 3 && h.imageType != 9 &&
        h.imageType != 10 && h.imageType != 11)
        return std::nullopt;
    if ((h.descriptor & 0xC0) != 0) return std::nullopt;  // interleaved rows: not a form in use
    // A map needs entries and a colour depth. A true-colour or grey picture may still carry one,
    // which DecodeTarga reads past without using.
    if (h.mapType == 1 && (h.mapLength == 0 || !IsColourDepth(h.mapEntryBits))) return std::nullopt;
    switch (h.Kind()) {
        case 1:
            // Mapped pixels are 8- or 16-bit indexes and need a map.
            if (h.mapType != 1 || (h.depth != 8 && h.depth != 16)) return std::nullopt;
            break;
        case 2:
            if (!IsColourDepth(h.depth)) return std::nullopt;
            break;
        default:
            // Grey pictures, kind 3, take only 8-bit pixels.
            if (h.depth != 8) return std::nullopt;
    }
    if (!PictureSizeAllowed(h.width, h.height)) return std::nullopt;
    return h;
}

// A 15/16/24/32-bit Targa colour (as stored, little-endian) to 0xAARRGGBB.
uint32_t ColourToArgb(const uint8_t* p, int bits) {
    switch (bits) {
        case 32:
            return uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
        case 24:
            return 0xFF000000u | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
        default:
            // Both 15 and 16 bits go through X555ToArgb from the two bytes, read little-endian.
            return X555ToArgb(static_cast<uint16_t>(p[0] | p[1] << 8));
    }
}

// Turns the stored value of one pixel into 0xAARRGGBB; false for an index outside the map.
class PixelReader {
public:
    PixelReader(const TargaHeader& h, std::vector<uint32_t> map)
        : m_kind(h.Kind()), m_depth(h.depth), m_mapFirst(h.mapFirst), m_map(std::move(map)) {}

    bool Convert(const uint8_t* p, uint32_t& out) const {
        if (m_kind == 3) {
            // A grey byte is copied into all three channels: 0x80 gives 0xFF808080.
            out = 0xFF000000u | p[0] * 0x010101u;
        } else if (m_kind == 1) {
            const uint32_t index = m_depth == 8 ? p[0] : uint32_t(p[0] | p[1] << 8);
            // Indexes count from mapFirst. With mapFirst 16 and 100 entries, 16 to 115 are valid,
            // while 10 or 116 fail. The unsigned subtraction is reached only once index is at
            // least mapFirst.
            if (index < m_mapFirst || index - m_mapFirst >= m_map.size()) return false;
            out = m_map[index - m_mapFirst];
        } else {
            out = ColourToArgb(p, m_depth);
        }
        return true;
    }

private:
    int m_kind;
    int m_depth;
    uint32_t m_mapFirst;
    std::vector<uint32_t> m_map;
};

// Reads `count` pixels from `in` into `dst` (file order), raw or run-length coded. Packets
// may cross rows but never the end of the picture.
bool ReadPixels(ByteCursor& in, const TargaHeader& h, const PixelReader& reader, uint32_t* dst,
                size_t count) {
    const size_t bpp = h.PixelBytes();
    if (!h.Rle()) {
        const auto raw = in.Take(count * bpp);
        if (!in.Ok()) return false;
        if (h.Kind() == 2) {  // true colour is laid out as the kit's own rows
            // Raw true-colour pixels skip PixelReader. A 15-bit depth is passed as 16, since both
            // take two bytes.
            UnpackKitRow(raw.data(), h.depth == 15 ? 16 : h.depth, static_cast<int>(count), dst);
            return true;
        }
        for (size_t i = 0; i < count; ++i)
            if (!reader.Convert(raw.data() + i * bpp, dst[i])) return false;
        return true;
    }
    size_t done = 0;
    while (done < count) {
        const uint8_t packet = in.U8();
        // The low seven bits hold one less than the pixel count, so a packet covers 1 to 128
        // pixels. A packet running past count fails the read instead of being cut short.
        const size_t n = (packet & 0x7F) + 1u;
        if (!in.Ok() || n > count - done) return false;
        // With the high bit set, one value is repeated n times; otherwise n stored values follow.
        if (packet & 0x80) {
            const auto value = in.Take(bpp);
            uint32_t c = 0;
            if (!in.Ok() || !reader.Convert(value.data(), c)) return false;
            std::fill_n(dst + done, n, c);
        } else {
            const auto raw = in.Take(n * bpp);
            if (!in.Ok()) return false;
            for (size_t i = 0; i < n; ++i)
                if (!reader.Convert(raw.data() + i * bpp, dst[done + i])) return false;
        }
        done += n;
    }
    return true;
}

}  // namespace

std::optional<PictureInfo> ReadTargaInfo(std::span<const uint8_t> file) {
    const auto h = ParseHeader(file);
    if (!h) return std::nullopt;
    return PictureInfo{PictureFormat::Targa, h->width, h->height, h->depth,
                       (h->descriptor & kTopOrigin) == 0};
}

bool DecodeTarga(std::span<const uint8_t> file, KitBitmap& out) {
    out.Free();
    const auto h = ParseHeader(file);
    if (!h) return false;
    ByteCursor in(file, kHeaderSize);
    in.Skip(h->idLength);
    std::vector<uint32_t> map;
    if (h->mapType == 1) {
        const size_t entry = h->MapEntryBytes();
        const auto raw = in.Take(size_t{h->mapLength} * entry);
        if (!in.Ok()) return false;
        if (h->Kind() == 1) {
            map.resize(h->mapLength);
            for (size_t i = 0; i < map.size(); ++i)
                map[i] = ColourToArgb(raw.data() + i * entry, h->mapEntryBits);
            if (h->mapEntryBits != 32)
                for (auto& c : map) c |= 0xFF000000u;
        }
    }
    // The smallest input that could hold every pixel, checked before the allocation.
    const size_t count = size_t{h->width} * h->height;
    const size_t bpp = h->PixelBytes();
    // Raw data needs count * bpp bytes. Run-length data needs at least one header byte and one
    // value per 128 pixels: 1000 pixels at 24 bits give 8 packets of 4 bytes, 32 bytes.
    const size_t least = h->Rle() ? (count + 127) / 128 * (1 + bpp) : count * bpp;
    if (in.Remaining() < least) return false;

    KitBitmap bitmap;
    // The last argument is true when the top-origin bit is clear, where the file's rows run bottom
    // first.
    if (!bitmap.Create(h->width, h->height, 32, (h->descriptor & kTopOrigin) == 0)) return false;
    auto* pixels = reinterpret_cast<uint32_t*>(bitmap.Row(0));
    // ReadPixels fills all count pixels from Row(0) on, in file order.
    if (!ReadPixels(in, *h, PixelReader(*h, std::move(map)), pixels, count)) return false;
    if (h->Kind() != 2 || h->depth != 32) {
        // Alpha only comes from 32-bit pixels.
        for (size_t i = 0; i < count; ++i) pixels[i] |= 0xFF000000u;
    }
    // With a right origin, each row is reversed in place.
    if (h->descriptor & kRightOrigin)
        for (int y = 0; y < h->height; ++y)
            std::reverse(pixels + size_t(y) * h->width, pixels + size_t(y + 1) * h->width);
    out = std::move(bitmap);
    return true;
}

std::vector<uint8_t> EncodeTarga(const KitBitmap& bitmap, int bitsPerPixel) {
    // An empty bitmap or any other depth gives an empty vector.
    if (bitmap.IsEmpty() || (bitsPerPixel != 24 && bitsPerPixel != 32)) return {};
    const int w = bitmap.Width(), h = bitmap.Height();
    const size_t rowBytes = size_t(w) * (bitsPerPixel / 8);
    std::vector<uint8_t> file(kHeaderSize + rowBytes * h, 0);
    file[2] = 2;  // uncompressed true colour
    // Width and height are stored as little-endian 16-bit values, so only their low 16 bits are
    // kept.
    file[12] = static_cast<uint8_t>(w);
    file[13] = static_cast<uint8_t>(w >> 8);
    file[14] = static_cast<uint8_t>(h);
    file[15] = static_cast<uint8_t>(h >> 8);
    file[16] = static_cast<uint8_t>(bitsPerPixel);
    file[17] = bitsPerPixel == 32 ? 8 : 0;  // alpha bits; bottom-left origin
    std::vector<uint32_t> argb(w);
    for (int i = 0; i < h; ++i) {
        // File row i is the i-th row from the bottom.
        const int row = bitmap.IsBottomUp() ? i : h - 1 - i;
        UnpackKitRow(bitmap.Row(row), bitmap.BitsPerPixel(), w, argb.data());
        // Each row passes through ARGB, so any depth that UnpackKitRow reads can be written as 24
        // or 32 bits.
        PackKitRow(argb.data(), bitsPerPixel, w, file.data() + kHeaderSize + rowBytes * i);
    }
    return file;
}
