#include <algorithm>
#include <cmath>

#include "catalogue/byte_order.h"
#include "catalogue/dib.h"
#include "catalogue/dib_pixels.h"

namespace catalogue {

namespace {

// A packed bitmap of w x h at `bits` whose headers (and colour table or masks) are given,
// its rows zero; the file header written.
std::vector<uint8_t> BlankBlock(std::span<const uint8_t> headers, int w, int h, int bits) {
    const uint64_t image = DibRowBytes(static_cast<uint64_t>(w), static_cast<uint64_t>(bits)) *
                           static_cast<uint64_t>(h);
    std::vector<uint8_t> block(CDib::kFileHeaderSize + headers.size() + image);
    std::copy(headers.begin(), headers.end(), block.begin() + CDib::kFileHeaderSize);
    uint8_t* info = block.data() + CDib::kFileHeaderSize;
    PutU32(info + 4, static_cast<uint32_t>(w));
    PutU32(info + 8, static_cast<uint32_t>(h));
    PutU32(info + 20, static_cast<uint32_t>(image));
    PutU16(block.data(), 0x4D42);
    PutU32(block.data() + 2, static_cast<uint32_t>(block.size()));
    PutU32(block.data() + 6, 0);
    PutU32(block.data() + 10, static_cast<uint32_t>(CDib::kFileHeaderSize + headers.size()));
    return block;
}

}  // namespace

bool CDib::MapToParallelogram(int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3,
                              CDib& image, CDib& mask, DibPoint& origin) const {
    if (IsEmpty()) return false;
    const DibInfoHeader info = GetInfoHeader();
    if (info.biHeight < 0 || (info.biCompression != BI_RGB && info.biCompression != BI_BITFIELDS))
        return false;
    // Points on one line give no parallelogram (and nothing to divide by).
    const int64_t d = int64_t{x2 - x0} * (y1 - y0) - int64_t{y2 - y0} * (x1 - x0);
    if (d == 0) return false;
    const int left = std::min({x0, x1, x2, x3}), right = std::max({x0, x1, x2, x3});
    const int top = std::min({y0, y1, y2, y3}), bottom = std::max({y0, y1, y2, y3});
    const int64_t boxW = int64_t{right} - left + 1, boxH = int64_t{bottom} - top + 1;
    if (boxW > kMaxMapSide || boxH > kMaxMapSide) return false;
    const int w = static_cast<int>(boxW), h = static_cast<int>(boxH);
    const int srcW = info.biWidth, srcH = info.biHeight, bits = m_bitCount;

    // The image takes the source's headers and colour table (or masks); the mask is 1 bit,
    // entry 0 black and entry 1 white.
    const size_t bitsAt = GetU32(m_block.data() + 10);
    std::vector<uint8_t> imageBlock = BlankBlock(
        std::span(m_block).subspan(kFileHeaderSize, bitsAt - kFileHeaderSize), w, h, bits);
    uint8_t maskHeaders[kInfoHeaderSize + 8] = {};
    PutU32(maskHeaders, kInfoHeaderSize);
    PutU16(maskHeaders + 12, 1);
    PutU16(maskHeaders + 14, 1);
    PutU32(maskHeaders + kInfoHeaderSize + 4, 0x00FFFFFF);
    std::vector<uint8_t> maskBlock = BlankBlock(maskHeaders, w, h, 1);

    const uint64_t srcRow = DibRowBytes(static_cast<uint64_t>(srcW), static_cast<uint64_t>(bits));
    const uint64_t dstRow = DibRowBytes(static_cast<uint64_t>(w), static_cast<uint64_t>(bits));
    const uint64_t maskRow = DibRowBytes(static_cast<uint64_t>(w), 1);
    const uint8_t* src = m_block.data() + bitsAt;
    uint8_t* dst = imageBlock.data() + GetU32(imageBlock.data() + 10);
    uint8_t* dstMask = maskBlock.data() + GetU32(maskBlock.data() + 10);
    const double dd = static_cast<double>(d);
    for (int v = 0; v < h; ++v) {
        const double dv = static_cast<double>(top + v) - y0;
        for (int u = 0; u < w; ++u) {
            const double du = static_cast<double>(left + u) - x0;
            // Back to the source, counted from its top-left pixel (P0); P1 is its top-right
            // and P2 its bottom-left pixel.
            const double col = ((1.0 - srcW) * du * (y2 - y0) + (srcW - 1.0) * dv * (x2 - x0)) / dd;
            const double row = ((srcH - 1.0) * du * (y1 - y0) + (1.0 - srcH) * dv * (x1 - x0)) / dd;
            if (!(col > -1.0 && col < srcW && row > -1.0 && row < srcH)) continue;
            const int sx = static_cast<int>(std::trunc(col)),
                      sy = static_cast<int>(std::trunc(row));
            // Rows are stored from the bottom up.
            const uint8_t* from = src + static_cast<size_t>(srcH - 1 - sy) * srcRow;
            uint8_t* to = dst + static_cast<size_t>(h - 1 - v) * dstRow;
            SetDibPixelValue(to, u, bits, DibPixelValue(from, sx, bits));
            SetDibPixelValue(dstMask + static_cast<size_t>(h - 1 - v) * maskRow, u, 1, 1);
        }
    }
    if (!image.Adopt(std::move(imageBlock)) || !mask.Adopt(std::move(maskBlock))) return false;
    origin = {left, top};
    return true;
}

}  // namespace catalogue
