// The small picture every page carries: RGB555 cells (bit 15 zero), top row first, re-sampled
// lazily from rendered frames over the part marked dirty. Cells of a document read from a
// file stay in the file until first wanted; read from other streams, in the block they were
// read into, shared. A page shown or rendered takes cells of its own; most pages of a long
// document never need to.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "platform/file_slice.h"
#include "platform/geometry.h"

namespace platform {
class FwArchive;
}
class CArgbSurface;
using WORD = uint16_t;

// Process-wide thumbnail counter: incremented before each assignment of a version.
extern std::atomic<int> g_thumbnailVersion;

class CPageThumbnail {
public:
    static constexpr CSize kSize{120, 90};

    // Black cells.
    explicit CPageThumbnail(CSize size = kSize);
    // No cells yet, for ReadUnfilled to give them at once: a read thumbnail takes its cells
    // from the file, and clearing them first cost as much as reading them.
    struct Unfilled {};
    CPageThumbnail(CSize size, Unfilled);
    CPageThumbnail(const CPageThumbnail&) = delete;
    CPageThumbnail& operator=(const CPageThumbnail&) = delete;

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    // Aligned for 32-bit scan lines (cells lying unaligned in a read block are copied first,
    // so not from two threads at once).
    const WORD* GetPixels() const;
    CRect GetDirtyRect() const { return m_dirty; }
    int GetVersion() const { return m_version; }

    // dirty = dirty union rect (no clipping).
    void AddDirtyRect(const CRect& rect) { m_dirty.UnionRect(m_dirty, rect); }
    // Re-samples the dirty part from a rendered frame image and empties the dirty rectangle.
    void Update(const CArgbSurface& image);
    // Pixels and dirty rectangle; the copy gets a version of its own.
    void CopyFrom(const CPageThumbnail& other);
    // The same, taking the other's pixels instead of copying them (the other keeps ours).
    void TakeFrom(CPageThumbnail& other);
    // Sets every cell (width x height words), e.g. from a resized picture; new version.
    void SetPixels(const WORD* pixels);
    // Storing writes width x height little-endian words; loading reads them for documents
    // above version 2 and always marks the whole frame dirty.
    void Serialize(platform::FwArchive& ar);
    // Loading into a thumbnail made Unfilled: the same as Serialize, and every cell not read
    // is black, a failed read included.
    void ReadUnfilled(platform::FwArchive& ar);

private:
    // Sizes the cells without setting them; a size and a value still set them all.
    template <class T>
    struct CellAllocator : std::allocator<T> {
        template <class U>
        struct rebind {
            using other = CellAllocator<U>;
        };
        CellAllocator() = default;
        template <class U>
        CellAllocator(const CellAllocator<U>&) noexcept {}
        template <class U, class... Args>
        void construct(U* p, Args&&... args) {
            if constexpr (sizeof...(Args) == 0) {
                ::new (static_cast<void*>(p)) U;
            } else {
                ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
            }
        }
    };

    size_t CellCount() const { return static_cast<size_t>(m_width) * m_height; }
    const void* CellBytes() const;
    // Cells of its own for writing, the borrowed ones copied.
    void Own() const;
    // Cells of its own, not set, the borrowed ones dropped.
    void OwnUnset();
    // Cells of its own to read into.
    void ReadableCells();
    void Clear();
    void NewVersion() { m_version = ++g_thumbnailVersion; }

    // Own cells; empty while borrowed.
    mutable std::vector<WORD, CellAllocator<WORD>> m_pixels;
    // Cells as read, in the block they were read into.
    mutable std::shared_ptr<const uint8_t> m_borrowed;
    // Cells not read yet: where they lie in the document's file.
    mutable platform::FileSlice m_later;
    int m_width;
    int m_height;
    CRect m_dirty;
    int m_version = 0;
};
