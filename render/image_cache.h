// The process-wide picture cache: the most recently used pictures by file name (compared
// exactly, letter case included), newest first. Lookups and clearing may come from the GUI,
// playout and clock threads at once; a caller keeps the shared pointer while it draws, so a
// picture pushed out or cleared meanwhile stays valid until the caller lets it go.
#pragma once

#include <list>
#include <memory>
#include <mutex>
#include <string_view>

#include "render/cached_image.h"

class CImageCache {
public:
    explicit CImageCache(int capacity);
    ~CImageCache();
    CImageCache(const CImageCache&) = delete;
    CImageCache& operator=(const CImageCache&) = delete;

    // Never null: a file that cannot be read gives an empty picture, which stays cached.
    std::shared_ptr<const CCachedImage> Lookup(std::string_view fileName);
    // Forgets every picture, so pictures changed by other programs are read again.
    void RemoveAll();

    int GetCount() const;
    int GetCapacity() const { return m_capacity; }

private:
    std::shared_ptr<const CCachedImage> FindAndRaise(std::string_view fileName);

    mutable std::mutex m_lock;
    std::list<std::shared_ptr<const CCachedImage>> m_images;  // head: most recently used
    const int m_capacity;
    int m_count = 0;
};

extern CImageCache g_imageCache;
