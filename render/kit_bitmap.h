// The imaging kit's picture: `height` rows of `width` pixels at 16, 24 or 32 bits per
// pixel (layouts in kit_pixel_format.h), packed without padding. Row 0 is the top row, or
// the bottom row when the bitmap is bottom-up (a loaded file keeps its own row order and
// reports it, so callers flip as they read).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class KitBitmap {
public:
    KitBitmap() = default;

    // An all-zero bitmap of that size and depth. Fails (leaving the bitmap empty) for a
    // depth other than 16, 24 or 32 or a size beyond the picture limits.
    bool Create(int width, int height, int bitsPerPixel, bool bottomUp = false);
    void Free();

    bool IsEmpty() const { return m_bits.empty(); }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int BitsPerPixel() const { return m_bpp; }
    bool IsBottomUp() const { return m_bottomUp; }
    size_t RowBytes() const { return static_cast<size_t>(m_width) * (m_bpp / 8); }

    // Copies up to `bytes` (at most one row) of row `row` in the bitmap's depth; returns the
    // bytes copied, 0 for a row out of range.
    size_t ReadRow(int row, void* dst, size_t bytes) const;
    size_t WriteRow(int row, const void* src, size_t bytes);

    // Resamples to the new size in the same depth and row order; false for a size beyond
    // the picture limits (the bitmap is then unchanged).
    bool Resize(int width, int height);

    // Unchecked row access for the codecs; row < Height().
    uint8_t* Row(int row) { return m_bits.data() + static_cast<size_t>(row) * RowBytes(); }
    const uint8_t* Row(int row) const {
        return m_bits.data() + static_cast<size_t>(row) * RowBytes();
    }

private:
    int m_width = 0;
    int m_height = 0;
    int m_bpp = 0;
    bool m_bottomUp = false;
    std::vector<uint8_t> m_bits;
};
