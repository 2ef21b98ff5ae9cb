/*
 * Caches decoded pictures by file name, most recently used first. Lookup searches under the lock,
 * decodes outside it, then searches again before inserting. Once the count reaches capacity, the
 * tail is dropped on each new insertion. Shared pointers held by callers keep pictures alive after
 * they leave the list.
 */
#include "render/image_cache.h"

// Holds ten pictures: looking up an eleventh distinct name drops the least recently used one.
CImageCache g_imageCache(10);

CImageCache::CImageCache(int capacity) : m_capacity(capacity < 1 ? 1 : capacity) {}

CImageCache::~CImageCache() = default;

std::shared_ptr<const CCachedImage> CImageCache::FindAndRaise(std::string_view fileName) {
    for (auto it = m_images.begin(); it != m_images.end(); ++it) {
        if ((*it)->GetFileName() == fileName) {
            // splice relinks the found node to the head without copying the pointer, which keeps
            // the list in recency order.
            m_images.splice(m_images.begin(), m_images, it);
            return m_images.front();
        }
    }
    return nullptr;
}

std::shared_ptr<const CCachedImage> CImageCache::Lookup(std::string_view fileName) {
    {
        std::lock_guard lock(m_lock);
        if (auto hit = FindAndRaise(fileName)) return hit;
    }
    // Read without the lock, so a large picture does not hold up the other threads' lookups.
    auto loaded = std::make_shared<const CCachedImage>(std::string(fileName));
    std::shared_ptr<const CCachedImage> evicted;  // freed after the lock is released
    std::lock_guard lock(m_lock);
    // A second search is needed because the lock was released during decoding. On a hit, this
    // thread's decoded copy is discarded, so a name is never listed twice.
    if (auto hit = FindAndRaise(fileName)) return hit;  // another thread was quicker
    m_images.push_front(loaded);
    // m_count grows only until capacity; after that every insertion is matched by one removal from
    // the tail.
    if (m_count < m_capacity) {
        ++m_count;
    } else {
        evicted = std::move(m_images.back());
        m_images.pop_back();
    }
    return loaded;
}

void CImageCache::RemoveAll() {
    std::list<std::shared_ptr<const CCachedImage>> old;
    {
        std::lock_guard lock(m_lock);
        // Swapping out the whole list makes the pictures get released when `old` is destroyed
        // after the lock is gone, not while other threads wait.
        old.swap(m_images);
        m_count = 0;
    }
}

int CImageCache::GetCount() const {
    std::lock_guard lock(m_lock);
    return m_count;
}
