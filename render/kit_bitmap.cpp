/*
 * Stores a bitmap as one zero-filled byte vector of `height` rows of RowBytes each, with a depth
 * and a flag for bottom-up order. Create begins with Free, so a failed Create leaves the bitmap
 * empty. Row copies are clamped to one row. Resize resamples through 32-bit pixels and keeps the
 * depth and orientation.
 */
#include "render/kit_bitmap.h"

#include <algorithm>
#include <cstring>

#include "render/bitmap_resize.h"
#include "render/kit_pixel_format.h"
#include "render/picture_limits.h"

bool KitBitmap::Create(int width, int height, int bitsPerPixel, bool bottomUp) {
    Free();
    if (!IsKitDepth(bitsPerPixel) || !PictureSizeAllowed(width, height)) return false;
    m_width = width;
    m_height = height;
    m_bpp = bitsPerPixel;
    m_bottomUp = bottomUp;
    m_bits.assign(RowBytes() * static_cast<size_t>(height), 0);
    return true;
}

void KitBitmap::Free() {
    m_width = m_height = m_bpp = 0;
    m_bottomUp = false;
    // Swapping with an empty vector releases the capacity, which clear() would keep.
    std::vector<uint8_t>().swap(m_bits);
}

size_t KitBitmap::ReadRow(int row, void* dst, size_t bytes) const {
    if (IsEmpty() || row < 0 || row >= m_height) return 0;
    // Copies at most one row. An out-of-range row or an empty bitmap copies nothing and returns 0.
    const size_t n = std::min(bytes, RowBytes());
    std::memcpy(dst, Row(row), n);
    return n;
}

size_t KitBitmap::WriteRow(int row, const void* src, size_t bytes) {
    if (IsEmpty() || row < 0 || row >= m_height) return 0;
    const size_t n = std::min(bytes, RowBytes());
    std::memcpy(Row(row), src, n);
    return n;
}

bool KitBitmap::Resize(int width, int height) {
    if (IsEmpty() || !PictureSizeAllowed(width, height)) return false;
    // The same size returns true without touching the pixels.
    if (width == m_width && height == m_height) return true;
    // Resampled as 32-bit pixels, then packed back into the bitmap's depth.
    std::vector<uint32_t> src(static_cast<size_t>(m_width) * m_height);
    for (int y = 0; y < m_height; ++y)
        UnpackKitRow(Row(y), m_bpp, m_width, src.data() + static_cast<size_t>(y) * m_width);
    const std::vector<uint32_t> dst = ResizeArgb(src.data(), m_width, m_height, width, height);
    KitBitmap out;
    out.Create(width, height, m_bpp, m_bottomUp);
    for (int y = 0; y < height; ++y)
        PackKitRow(dst.data() + static_cast<size_t>(y) * width, m_bpp, width, out.Row(y));
    *this = std::move(out);
    return true;
}
