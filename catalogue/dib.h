// One device-independent bitmap kept as a single block laid out like a .bmp file: the
// 14-byte file header, a 40-byte info header, the colour table and the pixel rows. Every
// block taken from outside (a file, the clipboard, an archive) is checked before use.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/fw_archive.h"

namespace catalogue {

// Pixels handed in by the windows: top-down rows of 0xAARRGGBB.
struct RawBitmap {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

struct DibInfoHeader {
    uint32_t biSize = 0;
    int32_t biWidth = 0;
    int32_t biHeight = 0;
    uint16_t biPlanes = 0;
    uint16_t biBitCount = 0;
    uint32_t biCompression = 0;
    uint32_t biSizeImage = 0;
    int32_t biXPelsPerMeter = 0;
    int32_t biYPelsPerMeter = 0;
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;
};

// A point of a destination, and the top-left corner of a mapped image's box.
struct DibPoint {
    int x = 0;
    int y = 0;
};

inline constexpr uint32_t BI_RGB = 0;
inline constexpr uint32_t BI_RLE8 = 1;
inline constexpr uint32_t BI_RLE4 = 2;
inline constexpr uint32_t BI_BITFIELDS = 3;

class CDib final : public platform::FwObject {
public:
    static const platform::FwClassInfo classInfo;       // "CDib", schema 0
    static constexpr uint16_t kTagPlain = 0x4142;       // "BA"
    static constexpr uint16_t kTagCompressed = 0x5A42;  // "BZ"
    static constexpr size_t kFileHeaderSize = 14;
    static constexpr size_t kInfoHeaderSize = 40;

    CDib() = default;
    CDib(const CDib&) = default;
    CDib& operator=(const CDib&) = default;

    const platform::FwClassInfo& GetClassInfo() const override { return classInfo; }
    // "BA", a DWORD count and the block. A block that does not hold a sound bitmap is an
    // archive error; a tag other than "BA" is skipped and leaves the image as it was.
    void Serialize(platform::FwArchive& ar) override;
    int Reserved1() const { return 0; }

    void Free();
    bool IsEmpty() const { return m_block.empty(); }

    // Builds the image at 1, 4, 8 or 24 bits; any other depth takes the source's own (32).
    // False (and empty) when the pixels do not fit the depth's colour table.
    bool CreateFromBitmap(const RawBitmap& bitmap, int bitCount);
    // The clipboard form: everything after the file header. False on any size that does not
    // agree with the bytes given.
    bool CreateFromPackedDib(std::span<const uint8_t> packed);
    std::vector<uint8_t> CopyToPackedDib() const;
    // A whole .bmp file image; false (and empty) unless it is a sound bitmap.
    bool ReadFromFile(std::span<const uint8_t> fileBytes);
    std::vector<uint8_t> WriteToFile() const { return m_block; }

    int GetBitCount() const { return m_bitCount; }
    uint32_t GetSize() const { return static_cast<uint32_t>(m_block.size()); }
    int GetWidth() const;
    int GetHeight() const;  // as recorded (negative for top-down rows)
    void GetDimensions(int& width, int& height) const;
    const uint8_t* GetBits() const;
    bool IsCompressed() const;
    DibInfoHeader GetInfoHeader() const;
    // The info header and the first colour-table entry (zero when there is none).
    std::vector<uint8_t> GetBitmapInfo() const;
    // 8-bit images only: the colour-table entries there are, as blue-green-red triples.
    bool GetPalette(std::vector<uint8_t>& triples) const;
    void SetMonoColors(uint32_t colour0, uint32_t colour1);  // COLORREF
    bool GetMonoColors(uint32_t& colour0, uint32_t& colour1) const;
    // The block as a .bmp file image.
    const std::vector<uint8_t>& Block() const { return m_block; }

    // Drawing. A device surface here is a RawBitmap (top-down 0xAARRGGBB pixels).
    // The image as a screen bitmap would hold it: opaque pixels in the colours of its table
    // (a 1-bit image in black and white when `monoBlackWhite`); nothing for an empty image or
    // compressed rows.
    std::optional<RawBitmap> DevicePixels(bool monoBlackWhite) const;
    // The image becomes the bitmap selected into `dc`, a 1-bit image through black and
    // white; answers the bitmap that was selected, for the caller to select back, and the
    // new size. Nothing (a size of 0 x 0 for an empty image) when it cannot be converted,
    // and `dc` stays as it was.
    std::optional<RawBitmap> SelectInto(RawBitmap& dc, int* width, int* height) const;
    // Stretches the image into the rectangle without blending, leaving the surface as it was
    // where the image has the transparent colour (a COLORREF). False for an empty image.
    bool DrawTransparent(RawBitmap& dc, int x, int y, int width, int height,
                         uint32_t transparent) const;
    // Maps the image onto the parallelogram whose corners P0, P1 and P2 receive its top-left,
    // top-right and bottom-left pixels (P3 only widens the box): `image` of the box's size and
    // the image's depth and table, `mask` of 1 bit set where a pixel was copied, `origin` the
    // box's top-left corner. False for an empty, top-down or compressed image, for points on
    // one line, and for a box wider or taller than kMaxMapSide.
    static constexpr int kMaxMapSide = 4096;
    bool MapToParallelogram(int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3,
                            CDib& image, CDib& mask, DibPoint& origin) const;

    // The checks every block from outside passes: "BM", header sizes, offsets, depth and rows.
    static bool IsSoundBlock(std::span<const uint8_t> block);

private:
    bool Adopt(std::vector<uint8_t> block);
    size_t ColorTableOffset() const { return kFileHeaderSize + kInfoHeaderSize; }
    int ColorTableEntries() const;
    // The three masks of a bit-field image, else null.
    const uint32_t* BitFieldMasks(uint32_t (&masks)[3]) const;

    std::vector<uint8_t> m_block;
    int m_bitCount = 0;
};

// Chooses a key colour for an icon's transparent pixels from g_keyColorCandidates: triples
// are blue-green-red, a mask byte of 0 marks an opaque pixel. -1 when nothing is transparent.
int PickKeyColor(std::span<const uint8_t> triples, std::span<const uint8_t> mask, size_t count);
extern const uint32_t g_keyColorCandidates[16];  // COLORREF 0x00BBGGRR

void RegisterCatalogueClasses();

}  // namespace catalogue
