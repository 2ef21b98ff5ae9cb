// Writes that skip the key colour and blend into what the page holds.
#include "boardlib/qx710_board.h"

namespace {

// Destination index of (x, y) in 1024-pixel rows, x wrapped at 1024 and y at 2048.
size_t WrappedIndex(int x, int y) {
    return (static_cast<size_t>(y) & 0x7FF) * 1024 + (static_cast<size_t>(x) & 0x3FF);
}

}  // namespace

uint32_t CQX710Board::BlendPixel(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24;
    if ((d >> 24) == 0xFF || a == 0) return s;
    // Each colour component = (S x (255 - a) + D x a) / 255; top byte = a x D's top / 255.
    uint32_t out = (a * (d >> 24) / 255) << 24;
    for (int shift : {16, 8, 0}) {
        const uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
        out |= ((sc * (255 - a) + dc * a) / 255) << shift;
    }
    return out;
}

void CQX710Board::FillRectBlend(bool page0, int x, int y, int w, int h, uint32_t colour) {
    if (!m_opened || colour == m_clearColour) return;
    uint32_t* page = PageMemory(page0);
    for (int i = 0; i < h; ++i)
        for (int j = 0; j < w; ++j) {
            uint32_t& d = page[WrappedIndex(x + j, y + i)];
            d = (colour >> 24) == 0 ? colour : BlendPixel(colour, d);
        }
    FlushPage(page0);
}

void CQX710Board::BlitBlend(bool page0, int x, int y, int w, int h, const uint32_t* src, int srcX, int srcY,
                            int srcStride) {
    BlitFlags(page0, x, y, w, h, src, srcX, srcY, srcStride, 0x8000);
}

void CQX710Board::BlitFlags(bool page0, int x, int y, int w, int h, const uint32_t* src, int srcX, int srcY,
                            int srcStride, int flags) {
    if (!m_opened || !src) return;
    const bool reverse = flags & 1, transpose = flags & 2, blend = flags & 0x8000;
    uint32_t* page = PageMemory(page0);
    for (int i = 0; i < h; ++i)
        for (int j = 0; j < w; ++j) {
            // Destination row i takes source row i (or the row from the end), or source
            // column i when transposed.
            int sr = transpose ? j : i, sc = transpose ? i : j;
            if (reverse) sr = (transpose ? w : h) - 1 - sr;
            const uint32_t s = src[static_cast<ptrdiff_t>(srcY + sr) * srcStride + srcX + sc];
            uint32_t& d = page[WrappedIndex(x + j, y + i)];
            if (!blend)
                d = s;
            else if (s != m_clearColour)
                d = (s >> 24) == 0 ? s : BlendPixel(s, d);
        }
    FlushPage(page0);
}
