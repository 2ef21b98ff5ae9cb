/*
 * Keeps an image as one contiguous block laid out as a bitmap file: file header, info header,
 * optional bit-field masks, colour table and pixels. Each way in (archive load, file bytes, packed
 * DIB, RawBitmap) ends in Adopt, which keeps the block only if IsSoundBlock accepts it and
 * otherwise leaves the image empty. The accessors then read header fields at fixed offsets in
 * m_block and answer zero or null for an empty image. PickKeyColor chooses, from a fixed list of
 * candidate colours, one that the opaque pixels of an image use least.
 */
#include "catalogue/dib.h"

#include <algorithm>
#include <map>

#include "catalogue/byte_order.h"
#include "catalogue/dib_pixels.h"

namespace catalogue {

using platform::ArchiveException;
using platform::FwArchive;

const platform::FwClassInfo CDib::classInfo{"CDib", 0};

// PickKeyColor starts its search at index 1, so the first entry is chosen only when it is strictly
// the least used.
const uint32_t g_keyColorCandidates[16] = {
    0x000000, 0xFFFFFF, 0x808080, 0xC0C0C0, 0x000080, 0x0000FF, 0x008080, 0x00FFFF,
    0x008000, 0x00FF00, 0x808000, 0xFFFF00, 0x800000, 0xFF0000, 0x800080, 0xFF00FF,
};

namespace {

constexpr uint16_t kBM = 0x4D42;

bool IsKnownDepth(uint32_t bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// The block must already have its final length: that length is written as the file size, and
// bitsOffset as the start of the pixels.
void WriteFileHeader(std::vector<uint8_t>& block, uint32_t bitsOffset) {
    PutU16(block.data(), kBM);
    PutU32(block.data() + 2, static_cast<uint32_t>(block.size()));
    PutU32(block.data() + 6, 0);
    PutU32(block.data() + 10, bitsOffset);
}

}  // namespace

// Width and height are widened to 64 bits so that negating the most negative height cannot
// overflow. An RLE image is accepted only bottom-up (positive height) and without a pixel-size
// check, as its compressed length is not computed; any other image needs its rows times absolute
// height to fit after bitsOffset.
bool CDib::IsSoundBlock(std::span<const uint8_t> b) {
    if (b.size() < kFileHeaderSize + kInfoHeaderSize || b.size() > 0xFFFFFFFFu) return false;
    if (GetU16(b.data()) != kBM) return false;
    const uint8_t* info = b.data() + kFileHeaderSize;
    const uint32_t biSize = GetU32(info);
    const uint32_t bitsOffset = GetU32(b.data() + 10);
    if (biSize < kInfoHeaderSize || biSize > b.size() - kFileHeaderSize) return false;
    if (bitsOffset < kFileHeaderSize + biSize || bitsOffset > b.size()) return false;
    const int64_t width = GetI32(info + 4);
    const int64_t height = GetI32(info + 8);
    const uint32_t bits = GetU16(info + 14);
    const uint32_t compression = GetU32(info + 16);
    if (width <= 0 || height == 0 || !IsKnownDepth(bits)) return false;
    if (compression == BI_RLE8 || compression == BI_RLE4) return height > 0;
    if (compression != BI_RGB && compression != BI_BITFIELDS) return false;
    const uint64_t rows = DibRowBytes(static_cast<uint64_t>(width), bits);
    return rows * static_cast<uint64_t>(height < 0 ? -height : height) <= b.size() - bitsOffset;
}

// A rejected block frees the image, so a failed call never leaves the previous image behind. The
// bit depth is cached from the info header's biBitCount.
bool CDib::Adopt(std::vector<uint8_t> block) {
    if (!IsSoundBlock(block)) {
        Free();
        return false;
    }
    m_block = std::move(block);
    m_bitCount = GetU16(m_block.data() + kFileHeaderSize + 14);
    return true;
}

void CDib::Free() {
    m_block.clear();
    m_block.shrink_to_fit();
    m_bitCount = 0;
}

// Stored as a tag word, a byte count and the raw block. On load a count of 0 returns with the
// image untouched; an unknown tag skips the bytes and also leaves the image as it was; a plain
// block that fails the checks frees the image and throws.
void CDib::Serialize(FwArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteWord(kTagPlain);
        ar.WriteDword(GetSize());
        if (!m_block.empty()) ar.WriteRaw(m_block.data(), m_block.size());
        return;
    }
    const uint16_t tag = ar.ReadWord();
    const uint32_t count = ar.ReadDword();
    if (count == 0) return;
    // Always consumed, so that what follows in the archive is read from its own place.
    std::vector<uint8_t> data = ar.ReadBytes(count);
    if (tag != kTagPlain) return;  // no compression is known to this program
    if (!Adopt(std::move(data))) throw ArchiveException(ArchiveException::generic);
}

bool CDib::CreateFromPackedDib(std::span<const uint8_t> packed) {
    Free();
    if (packed.size() < kInfoHeaderSize) return false;
    const uint8_t* src = packed.data();
    const uint32_t biSize = GetU32(src);
    if (biSize < kInfoHeaderSize || biSize > packed.size()) return false;
    const int64_t width = GetI32(src + 4);
    const int64_t height = GetI32(src + 8);
    // Planes and bits per plane multiply; e.g. 1 plane at 8 bits and 2 planes at 4 bits both give
    // 8, and the copy is written back as 1 plane at that depth.
    const uint32_t bits = uint32_t{GetU16(src + 12)} * GetU16(src + 14);
    const uint32_t compression = GetU32(src + 16);
    const uint32_t sizeImage = GetU32(src + 20);
    const uint32_t clrUsed = GetU32(src + 32);
    if (width <= 0 || height == 0 || !IsKnownDepth(bits)) return false;
    uint64_t entries = 0;
    if (bits < 16) {
        // Below 16 bits the table has biClrUsed entries, or 2^bits when that is 0; e.g. 8 bits
        // with biClrUsed 0 gives 256 entries, 1024 bytes.
        const uint64_t full = uint64_t{1} << bits;
        if (clrUsed > full) return false;
        entries = clrUsed ? clrUsed : full;
    }
    // Masks of a bit-field image follow a 40-byte header; larger headers hold them inside.
    const uint64_t masks = compression == BI_BITFIELDS ? 12 : 0;
    // With a larger header the masks are the 12 bytes after its first 40 and are copied from
    // there, while the table starts at biSize; the copy always has the short header with the masks
    // right after it.
    const uint64_t tableAt = biSize == kInfoHeaderSize ? kInfoHeaderSize + masks : biSize;
    const uint64_t absHeight = static_cast<uint64_t>(height < 0 ? -height : height);
    const uint64_t computed = DibRowBytes(static_cast<uint64_t>(width), bits) * absHeight;
    const bool rle = compression == BI_RLE4 || compression == BI_RLE8;
    // RLE needs a stated biSizeImage since its length cannot be computed; an uncompressed image
    // may state more than computed, never less.
    uint64_t image = sizeImage ? sizeImage : computed;
    if (rle && sizeImage == 0) return false;
    if (!rle && image < computed) return false;
    const uint64_t bitsAt = tableAt + entries * 4;
    // Both checks are done apart so that bitsAt plus image cannot overflow; the next check keeps
    // the total within the DWORD file-size field.
    if (bitsAt > packed.size() || image > packed.size() - bitsAt) return false;
    const uint64_t headerBytes = kFileHeaderSize + kInfoHeaderSize + masks + entries * 4;
    if (headerBytes + image > 0xFFFFFFFFu) return false;

    std::vector<uint8_t> block(static_cast<size_t>(headerBytes + image));
    // Always true; tells the optimiser the headers fit, which it doubts at -O3.
    if (block.size() < kFileHeaderSize + kInfoHeaderSize) return false;
    uint8_t* out = block.data() + kFileHeaderSize;
    std::copy_n(src, kInfoHeaderSize, out);
    // The copy is normalised: biSize becomes the short header's size whatever the source used.
    PutU32(out, kInfoHeaderSize);
    PutU16(out + 12, 1);
    PutU16(out + 14, static_cast<uint16_t>(bits));
    if (masks) std::copy_n(src + kInfoHeaderSize, masks, out + kInfoHeaderSize);
    std::copy_n(src + tableAt, entries * 4, out + kInfoHeaderSize + masks);
    std::copy_n(src + bitsAt, image, block.data() + headerBytes);
    WriteFileHeader(block, static_cast<uint32_t>(headerBytes));
    return Adopt(std::move(block));
}

std::vector<uint8_t> CDib::CopyToPackedDib() const {
    if (m_block.empty()) return {};
    return {m_block.begin() + kFileHeaderSize, m_block.end()};
}

bool CDib::ReadFromFile(std::span<const uint8_t> fileBytes) {
    return Adopt({fileBytes.begin(), fileBytes.end()});
}

// A depth of 1, 4, 8 or 24 is kept; any other request, 16 included, gives 32 bits.
bool CDib::CreateFromBitmap(const RawBitmap& bitmap, int askedBits) {
    Free();
    if (bitmap.width <= 0 || bitmap.height <= 0 ||
        bitmap.pixels.size() != static_cast<size_t>(bitmap.width) * bitmap.height)
        return false;
    const int bits =
        askedBits == 1 || askedBits == 4 || askedBits == 8 || askedBits == 24 ? askedBits : 32;
    // The colour table: black and white for masks, else the colours met, in order.
    std::vector<uint32_t> table;
    std::map<uint32_t, uint8_t> index;
    if (bits == 1) {
        table = {0x000000, 0xFFFFFF};
    } else if (bits < 16) {
        // Colours are looked up without alpha and indexed in the order first met; one distinct
        // colour too many fails, e.g. a 17th at 4 bits.
        for (uint32_t argb : bitmap.pixels) {
            const uint32_t rgb = argb & 0xFFFFFF;
            if (index.count(rgb)) continue;
            if (table.size() == (size_t{1} << bits)) return false;
            index.emplace(rgb, static_cast<uint8_t>(table.size()));
            table.push_back(rgb);
        }
        // Unused entries are padded with zeros so the table always has 2^bits entries.
        table.resize(size_t{1} << bits, 0);
    }
    const uint64_t row = DibRowBytes(bitmap.width, bits);
    const size_t headerBytes = kFileHeaderSize + kInfoHeaderSize + table.size() * 4;
    // Zero-filled, so the bit-packing cases can OR into bytes and the row padding stays zero;
    // biCompression stays zero as well.
    std::vector<uint8_t> block(headerBytes + row * bitmap.height);
    uint8_t* info = block.data() + kFileHeaderSize;
    PutU32(info, kInfoHeaderSize);
    PutU32(info + 4, static_cast<uint32_t>(bitmap.width));
    // The height is written positive, which marks the rows as bottom-up.
    PutU32(info + 8, static_cast<uint32_t>(bitmap.height));
    PutU16(info + 12, 1);
    PutU16(info + 14, static_cast<uint16_t>(bits));
    PutU32(info + 20, static_cast<uint32_t>(row * bitmap.height));
    for (size_t i = 0; i < table.size(); ++i) {
        uint8_t* q = info + kInfoHeaderSize + i * 4;  // RGBQUAD: blue, green, red, 0
        q[0] = static_cast<uint8_t>(table[i]);
        q[1] = static_cast<uint8_t>(table[i] >> 8);
        q[2] = static_cast<uint8_t>(table[i] >> 16);
    }
    for (int y = 0; y < bitmap.height; ++y) {
        // Rows are stored bottom-up.
        uint8_t* dst = block.data() + headerBytes + row * (bitmap.height - 1 - y);
        for (int x = 0; x < bitmap.width; ++x) {
            const uint32_t p = bitmap.At(x, y);
            const uint8_t r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
            switch (bits) {
                case 1:
                    // A light pixel is white (bit 1), a dark one black: (r + g + b) / 3 >= 128.
                    if (r + g + b >= 384) dst[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
                    break;
                case 4:
                    // Even x fills the high nibble, odd x the low one; e.g. x = 3 goes into the
                    // low nibble of byte 1.
                    dst[x / 2] |= static_cast<uint8_t>(index[p & 0xFFFFFF] << (x % 2 ? 0 : 4));
                    break;
                case 8:
                    dst[x] = index[p & 0xFFFFFF];
                    break;
                case 24:
                    dst[x * 3] = b, dst[x * 3 + 1] = g, dst[x * 3 + 2] = r;
                    break;
                default:
                    // The only depth that keeps alpha, in the fourth byte of each pixel.
                    dst[x * 4] = b, dst[x * 4 + 1] = g, dst[x * 4 + 2] = r,
                            dst[x * 4 + 3] = p >> 24;
                    break;
            }
        }
    }
    WriteFileHeader(block, static_cast<uint32_t>(headerBytes));
    return Adopt(std::move(block));
}

int CDib::GetWidth() const {
    return m_block.empty() ? 0 : GetI32(&m_block[kFileHeaderSize + 4]);
}
int CDib::GetHeight() const {
    return m_block.empty() ? 0 : GetI32(&m_block[kFileHeaderSize + 8]);
}
void CDib::GetDimensions(int& width, int& height) const {
    width = GetWidth();
    height = GetHeight();
}
const uint8_t* CDib::GetBits() const {
    // The pixels start where the file header's offset field says, not right after the table.
    return m_block.empty() ? nullptr : m_block.data() + GetU32(&m_block[10]);
}
bool CDib::IsCompressed() const {
    // Any compression other than BI_RGB counts, bit fields included.
    return !m_block.empty() && GetU32(&m_block[kFileHeaderSize + 16]) != BI_RGB;
}

DibInfoHeader CDib::GetInfoHeader() const {
    DibInfoHeader h;
    if (m_block.empty()) return h;
    const uint8_t* p = m_block.data() + kFileHeaderSize;
    h.biSize = GetU32(p);
    h.biWidth = GetI32(p + 4);
    h.biHeight = GetI32(p + 8);
    h.biPlanes = GetU16(p + 12);
    h.biBitCount = GetU16(p + 14);
    h.biCompression = GetU32(p + 16);
    h.biSizeImage = GetU32(p + 20);
    h.biXPelsPerMeter = GetI32(p + 24);
    h.biYPelsPerMeter = GetI32(p + 28);
    h.biClrUsed = GetU32(p + 32);
    h.biClrImportant = GetU32(p + 36);
    return h;
}

int CDib::ColorTableEntries() const {
    if (m_block.empty()) return 0;
    // The room is measured between the table's start and the pixels, clamped to zero if the pixels
    // start earlier; the answer is the smaller of that room and the wanted count, e.g. 8 bits
    // wanting 256 entries with room for 16 answers 16. Images of 16 bits or more want none.
    const size_t room =
        (GetU32(&m_block[10]) - std::min<size_t>(GetU32(&m_block[10]), ColorTableOffset())) / 4;
    const uint32_t used = GetU32(&m_block[kFileHeaderSize + 32]);
    const size_t wanted = m_bitCount < 16 ? (used ? used : size_t{1} << m_bitCount) : 0;
    return static_cast<int>(std::min(room, wanted));
}

// The info header plus the first table entry only; that entry stays zero when there is no table,
// and everything stays zero for an empty image.
std::vector<uint8_t> CDib::GetBitmapInfo() const {
    std::vector<uint8_t> out(kInfoHeaderSize + 4, 0);
    if (m_block.empty()) return out;
    std::copy_n(m_block.begin() + kFileHeaderSize, kInfoHeaderSize, out.begin());
    if (ColorTableEntries() > 0)
        std::copy_n(m_block.begin() + ColorTableOffset(), 4, out.begin() + kInfoHeaderSize);
    return out;
}

// Only 8-bit images have a palette here; each entry gives its first three bytes, blue, green and
// red. A table with no entries still answers true, with no triples.
bool CDib::GetPalette(std::vector<uint8_t>& triples) const {
    if (m_bitCount != 8) return false;
    const int n = ColorTableEntries();
    triples.clear();
    for (int i = 0; i < n; ++i) {
        const uint8_t* q = m_block.data() + ColorTableOffset() + i * 4;
        triples.insert(triples.end(), q, q + 3);
    }
    return true;
}

// A no-op unless the image is 1 bit with at least two table entries; the values go in as whole
// table entries.
void CDib::SetMonoColors(uint32_t colour0, uint32_t colour1) {
    if (m_bitCount != 1 || ColorTableEntries() < 2) return;
    PutU32(&m_block[ColorTableOffset()], colour0);
    PutU32(&m_block[ColorTableOffset() + 4], colour1);
}

bool CDib::GetMonoColors(uint32_t& colour0, uint32_t& colour1) const {
    if (m_bitCount != 1 || ColorTableEntries() < 2) return false;
    colour0 = GetU32(&m_block[ColorTableOffset()]);
    colour1 = GetU32(&m_block[ColorTableOffset() + 4]);
    return true;
}

// Counts how often opaque pixels (mask byte 0) match each candidate exactly, over the shortest of
// count, the triples and the mask. Answers -1 when no pixel is transparent. Otherwise the first
// candidate from index 1 that no opaque pixel uses, else the least used of all sixteen, ties going
// to the lower index. E.g. if candidate 1 is unused the answer is 1. The answer is an index into
// g_keyColorCandidates, not a colour.
int PickKeyColor(std::span<const uint8_t> triples, std::span<const uint8_t> mask, size_t count) {
    count = std::min({count, triples.size() / 3, mask.size()});
    int uses[16] = {};
    bool anyTransparent = false;
    for (size_t i = 0; i < count; ++i) {
        if (mask[i] != 0) {
            anyTransparent = true;
            continue;
        }
        // COLORREF 0x00BBGGRR from a blue-green-red triple.
        const uint32_t c =
            uint32_t{triples[i * 3]} << 16 | uint32_t{triples[i * 3 + 1]} << 8 | triples[i * 3 + 2];
        for (int k = 0; k < 16; ++k)
            if (g_keyColorCandidates[k] == c) {
                ++uses[k];
                break;
            }
    }
    if (!anyTransparent) return -1;
    for (int k = 1; k < 16; ++k)
        if (uses[k] == 0) return k;
    int best = 0;
    for (int k = 1; k < 16; ++k)
        if (uses[k] < uses[best]) best = k;
    return best;
}

}  // namespace catalogue
