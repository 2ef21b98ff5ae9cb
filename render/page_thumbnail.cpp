#include "render/page_thumbnail.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <vector>

#include "devices/frame_geometry.h"
#include "platform/fw_archive.h"
#include "render/argb_surface.h"

std::atomic<int> g_thumbnailVersion{0};

CPageThumbnail::CPageThumbnail(CSize size)
    : m_width(std::max(size.cx, 0)), m_height(std::max(size.cy, 0)) {
    Clear();
    NewVersion();
}

CPageThumbnail::CPageThumbnail(CSize size, Unfilled)
    : m_width(std::max(size.cx, 0)), m_height(std::max(size.cy, 0)) {
    NewVersion();
}

const WORD* CPageThumbnail::GetPixels() const {
    // Images take scan lines that start on 32-bit boundaries.
    if (!m_borrowed || reinterpret_cast<uintptr_t>(m_borrowed.get()) % 4 != 0) Own();
    return m_borrowed ? reinterpret_cast<const WORD*>(m_borrowed.get()) : m_pixels.data();
}

const void* CPageThumbnail::CellBytes() const {
    if (m_borrowed) return m_borrowed.get();
    Own();
    return m_pixels.data();
}

void CPageThumbnail::Own() const {
    if (m_later) {
        decltype(m_pixels) own(CellCount());
        m_later.ReadInto(own.data(), own.size() * sizeof(WORD));
        m_pixels.swap(own);
        m_later = {};
        return;
    }
    if (!m_borrowed) {
        // A thumbnail made for reading that was never read is black.
        if (m_pixels.size() != CellCount()) m_pixels.assign(CellCount(), WORD{0});
        return;
    }
    decltype(m_pixels) own(CellCount());
    if (!own.empty()) std::memcpy(own.data(), m_borrowed.get(), own.size() * sizeof(WORD));
    m_pixels.swap(own);
    m_borrowed.reset();
}

void CPageThumbnail::OwnUnset() {
    m_borrowed.reset();
    m_later = {};
    if (m_pixels.size() != CellCount()) m_pixels = decltype(m_pixels)(CellCount());
}

void CPageThumbnail::ReadableCells() {
    // Cells of its own to read into; a failed read keeps what it did not reach.
    if (m_borrowed || m_later) {
        Own();
    } else {
        OwnUnset();
    }
}

void CPageThumbnail::Clear() {
    m_borrowed.reset();
    m_later = {};
    // Sized without setting, then zeroed at once: the allocator would set them one by one.
    m_pixels.resize(CellCount());
    if (!m_pixels.empty()) std::memset(m_pixels.data(), 0, m_pixels.size() * sizeof(WORD));
}

void CPageThumbnail::Update(const CArgbSurface& image) {
    const CRect source = image.GetImageRect();
    CRect r;
    if (!r.IntersectRect(source, m_dirty)) {
        m_dirty.SetRectEmpty();
        return;
    }
    r.OffsetRect(-source.left, -source.top);
    const int64_t w = source.Width(), h = source.Height(), tw = m_width, th = m_height;
    // Cells touched by R, rounding outwards.
    const int left = static_cast<int>(tw * r.left / w);
    const int top = static_cast<int>(th * r.top / h);
    const int right = static_cast<int>((tw * r.right + w - 1) / w);
    const int bottom = static_cast<int>((th * r.bottom + h - 1) / h);
    Own();
    const int cellRight = std::max(left, std::min(right, m_width));
    // Sums of one row of cells, taken a source line at a time: each line is read once, in
    // order, rather than a short run per cell.
    std::vector<int64_t> sums(static_cast<size_t>(cellRight - left) * 3);
    for (int y = top; y < std::min(bottom, m_height); ++y) {
        const int y0 = static_cast<int>(y * h / th), y1 = static_cast<int>((y + 1) * h / th);
        std::fill(sums.begin(), sums.end(), 0);
        for (int sy = y0; sy < y1; ++sy) {
            const DWORD* line = image.PixelAddress(source.left, source.top + sy);
            int64_t* sum = sums.data();
            for (int x = left; x < cellRight; ++x, sum += 3) {
                const int x0 = static_cast<int>(x * w / tw),
                          x1 = static_cast<int>((x + 1) * w / tw);
                for (int sx = x0; sx < x1; ++sx) {
                    const DWORD c = line[sx];
                    // Transparent pixels add nothing, and most of a title's frame is.
                    if (c < 0x01000000u) continue;
                    const int a = AlphaOf(c);
                    sum[0] += RedOf(c) * a;
                    sum[1] += GreenOf(c) * a;
                    sum[2] += BlueOf(c) * a;
                }
            }
        }
        const int64_t* sum = sums.data();
        for (int x = left; x < cellRight; ++x, sum += 3) {
            const int x0 = static_cast<int>(x * w / tw), x1 = static_cast<int>((x + 1) * w / tw);
            const int64_t count = static_cast<int64_t>(x1 - x0) * (y1 - y0) * 255;
            // An image smaller than the thumbnail leaves cells without source pixels as they are.
            if (count == 0) continue;
            // Block average composited over black: sum(ch x alpha) / (cols x rows x 255).
            m_pixels[static_cast<size_t>(y) * m_width + x] =
                static_cast<WORD>(((sum[0] / count) >> 3) << 10 | ((sum[1] / count) >> 3) << 5 |
                                  ((sum[2] / count) >> 3));
        }
    }
    NewVersion();
    m_dirty.SetRectEmpty();
}

void CPageThumbnail::CopyFrom(const CPageThumbnail& other) {
    m_width = other.m_width;
    m_height = other.m_height;
    // Borrowed cells and cells left in the file are shared on: neither changes them.
    m_borrowed = other.m_borrowed;
    m_later = other.m_later;
    if (m_borrowed || m_later) {
        m_pixels = decltype(m_pixels)();
    } else {
        m_pixels = other.m_pixels;
    }
    m_dirty = other.m_dirty;
    NewVersion();
}

void CPageThumbnail::TakeFrom(CPageThumbnail& other) {
    std::swap(m_width, other.m_width);
    std::swap(m_height, other.m_height);
    m_pixels.swap(other.m_pixels);
    m_borrowed.swap(other.m_borrowed);
    std::swap(m_later, other.m_later);
    m_dirty = other.m_dirty;
    NewVersion();
}

void CPageThumbnail::SetPixels(const WORD* pixels) {
    OwnUnset();
    std::copy(pixels, pixels + m_pixels.size(), m_pixels.begin());
    NewVersion();
}

void CPageThumbnail::Serialize(platform::FwArchive& ar) {
    // Little-endian words: on a little-endian machine the cells are the bytes, one block.
    constexpr bool kSameOrder = std::endian::native == std::endian::little;
    const size_t bytes = CellCount() * 2;
    if (ar.IsStoring()) {
        if (m_later) {
            // Passed from the file read to the one written, without keeping them.
            const auto raw = std::make_unique_for_overwrite<uint8_t[]>(bytes);
            m_later.ReadInto(raw.get(), bytes);
            ar.WriteRaw(raw.get(), bytes);
        } else if constexpr (kSameOrder) {
            // Nothing changes a thumbnail while its document is written: the cells may go to
            // the file from where they lie.
            ar.WriteRawKept(CellBytes(), bytes);
        } else {
            const WORD* cells = GetPixels();
            std::vector<uint8_t> raw(bytes);
            for (size_t i = 0; i < CellCount(); ++i) {
                raw[2 * i] = static_cast<uint8_t>(cells[i]);
                raw[2 * i + 1] = static_cast<uint8_t>(cells[i] >> 8);
            }
            ar.WriteRaw(raw.data(), raw.size());
        }
        return;
    }
    if (ar.GetVersion() > 2) {
        // Checked whole before anything changes: a short stream throws and keeps the old cells.
        if (bytes > ar.BytesLeft())
            throw platform::ArchiveException(platform::ArchiveException::endOfFile);
        // Left in the file until wanted: most are never shown.
        if (platform::FileSlice later =
                kSameOrder && bytes ? ar.TakeLater(bytes) : platform::FileSlice{}) {
            m_later = std::move(later);
            m_borrowed.reset();
            m_pixels = decltype(m_pixels)();
        } else if constexpr (kSameOrder) {
            // Read from a file, the cells stay where they were read to.
            if (std::shared_ptr<const uint8_t> lent = bytes ? ar.TakeShared(bytes) : nullptr) {
                m_borrowed = std::move(lent);
                m_pixels = decltype(m_pixels)();
            } else {
                ReadableCells();
                ar.ReadExact(m_pixels.data(), bytes);
            }
        } else {
            const std::vector<uint8_t> raw = ar.ReadBytes(bytes);
            ReadableCells();
            for (size_t i = 0; i < CellCount(); ++i)
                m_pixels[i] = static_cast<WORD>(raw[2 * i] | raw[2 * i + 1] << 8);
        }
        NewVersion();
    }
    AddDirtyRect(g_frameRect);
}

void CPageThumbnail::ReadUnfilled(platform::FwArchive& ar) {
    // Only a whole block of cells read at once is left unset beforehand.
    const bool fromFile =
        ar.IsLoading() && ar.GetVersion() > 2 && CellCount() * 2 <= ar.BytesLeft();
    if (!fromFile) Clear();
    try {
        Serialize(ar);
    } catch (...) {
        Clear();
        throw;
    }
}
