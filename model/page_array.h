// An ordered array of pages that owns them: the document's pages, the page clipboard, undo
// snapshots and the playout copy. Also the page list of the document file.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {
class FwArchive;
}
class CPage;
class IDocumentOwner;

class CPageArray {
public:
    explicit CPageArray(IDocumentOwner* owner = nullptr);
    CPageArray(const CPageArray&) = delete;
    CPageArray& operator=(const CPageArray&) = delete;
    ~CPageArray();

    int GetCount() const { return static_cast<int>(m_pages.size()); }
    CPage* GetAt(int index) const { return m_pages[index].get(); }
    CPage* operator[](int index) const { return GetAt(index); }

    // Index checks: false (nothing done) for an index or range outside the array.
    bool InsertNewPage(int index);
    bool InsertPageCopy(int index, const CPage& page);
    bool CopyPages(int index, const CPageArray& source, int first, int last);
    bool DeletePages(int first, int last);

    // int32 count, then each page's record.
    void WritePages(int first, int last, platform::FwArchive& ar) const;
    // Reads the pages into place at the index; on a bad record nothing is inserted.
    void ReadPages(int index, platform::FwArchive& ar);
    // Storing writes every page; loading appends.
    void Serialize(platform::FwArchive& ar);

    // Tells the owner (the document) that a page changed.
    void NotifyOwner();
    IDocumentOwner* GetOwner() const { return m_owner; }

    // Used by undo snapshots: kind, first and last page concerned.
    int32_t m_nKind = 0;
    int32_t m_nFirst = 0;
    int32_t m_nLast = 0;

private:
    IDocumentOwner* m_owner;
    std::vector<std::unique_ptr<CPage>> m_pages;
};
