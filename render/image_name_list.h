// Which image objects of which editing view name which picture file. Entries are shared by
// owner and path (letters compared without case, CP949-aware) and counted; an image object
// keeps the position of its entry for the path and for whether the operator declined to
// locate the file when it was missing.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

// The editing view that the referring page belongs to (or the active view).
using ImageOwnerKey = const void*;

struct ImageNameEntry {
    int32_t nRefCount = 0;
    ImageOwnerKey ownerKey = nullptr;
    std::string path;
    int32_t bDeclined = 0;
};

// Stays valid while the entry is referenced; null means no entry.
using ImageNamePosition = ImageNameEntry*;

class CImageNameList {
public:
    CImageNameList() = default;
    CImageNameList(const CImageNameList&) = delete;
    CImageNameList& operator=(const CImageNameList&) = delete;

    // The entry of that owner and path (a new one with count 0 and flag 0 when there is
    // none), its count raised by one.
    ImageNamePosition AddRef(std::string_view path, ImageOwnerKey ownerKey);
    // Count lowered by one; the entry goes at 0. A null position does nothing.
    void Release(ImageNamePosition position);

    std::string GetPath(ImageNamePosition position) const;
    // Renames the file of every object that shares the entry.
    void SetPath(ImageNamePosition position, std::string_view path);
    int32_t GetDeclined(ImageNamePosition position) const;
    void SetDeclined(ImageNamePosition position, int32_t declined);
    int32_t GetRefCount(ImageNamePosition position) const;
    int GetCount() const;

private:
    // Entries are reached from the run thread too (pages cloned for playout).
    mutable std::mutex m_lock;
    std::list<std::unique_ptr<ImageNameEntry>> m_entries;
};

extern CImageNameList g_imageFileList;
