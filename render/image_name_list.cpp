/*
 * Keeps reference-counted records of picture paths per owner. AddRef finds or creates an entry and
 * returns its address as the position. The other calls read or change that entry under the same
 * lock. Release deletes the entry when its count reaches zero.
 */
#include "render/image_name_list.h"

#include "platform/cp949.h"

CImageNameList g_imageFileList;

ImageNamePosition CImageNameList::AddRef(std::string_view path, ImageOwnerKey ownerKey) {
    std::lock_guard lock(m_lock);
    // The search is linear. An entry matches only when both the owner and the case-insensitive
    // path agree, so one file used from two views gets two entries.
    for (const auto& e : m_entries) {
        if (e->ownerKey == ownerKey && platform::cp949::CompareNoCase(e->path, path) == 0) {
            ++e->nRefCount;
            return e.get();
        }
    }
    auto entry = std::make_unique<ImageNameEntry>();
    entry->ownerKey = ownerKey;
    entry->path = std::string(path);
    // Starting at 1 here is the same as a new entry at 0 raised by one.
    entry->nRefCount = 1;
    // Entries are held by unique_ptr, so the returned address stays fixed when other entries are
    // added or removed.
    m_entries.push_back(std::move(entry));
    return m_entries.back().get();
}

void CImageNameList::Release(ImageNamePosition position) {
    if (!position) return;
    std::lock_guard lock(m_lock);
    if (--position->nRefCount > 0) return;
    // Destroys the entry, so every position pointing at it is no longer usable.
    m_entries.remove_if([position](const auto& e) { return e.get() == position; });
}

std::string CImageNameList::GetPath(ImageNamePosition position) const {
    std::lock_guard lock(m_lock);
    // Returns a copy taken under the lock, so a concurrent SetPath cannot change the string the
    // caller holds.
    return position ? position->path : std::string();
}

void CImageNameList::SetPath(ImageNamePosition position, std::string_view path) {
    std::lock_guard lock(m_lock);
    if (position) position->path = std::string(path);
}

int32_t CImageNameList::GetDeclined(ImageNamePosition position) const {
    std::lock_guard lock(m_lock);
    return position ? position->bDeclined : 0;
}

void CImageNameList::SetDeclined(ImageNamePosition position, int32_t declined) {
    std::lock_guard lock(m_lock);
    if (position) position->bDeclined = declined;
}

int32_t CImageNameList::GetRefCount(ImageNamePosition position) const {
    std::lock_guard lock(m_lock);
    return position ? position->nRefCount : 0;
}

int CImageNameList::GetCount() const {
    std::lock_guard lock(m_lock);
    return static_cast<int>(m_entries.size());
}
