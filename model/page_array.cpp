/*
 * Keeps an owning, ordered vector of pages. It inserts new pages or clones at a checked index,
 * deletes ranges, and writes or reads a count-prefixed list of page records. Copies and reads are
 * built in a local vector and moved in with one insert, so a throw part-way leaves the array as it
 * was.
 */
#include "model/page_array.h"

#include "model/editor_hooks.h"
#include "model/page.h"
#include "model/page_effect.h"
#include "platform/fw_archive.h"

namespace {

// The smallest page record: transition record and the stream's end byte.
constexpr uint64_t kMinPageRecord = 7 * 4 + 1;

}  // namespace

CPageArray::CPageArray(IDocumentOwner* owner) : m_owner(owner) {}

CPageArray::~CPageArray() = default;

bool CPageArray::InsertNewPage(int index) {
    if (index < 0 || index > GetCount()) return false;
    m_pages.insert(m_pages.begin() + index, std::make_unique<CPage>(this));
    return true;
}

bool CPageArray::InsertPageCopy(int index, const CPage& page) {
    if (index < 0 || index > GetCount()) return false;
    m_pages.insert(m_pages.begin() + index, page.Clone(this));
    return true;
}

bool CPageArray::CopyPages(int index, const CPageArray& source, int first, int last) {
    if (index < 0 || index > GetCount() || first < 0 || last < first || last >= source.GetCount() ||
        &source == this) {
        return false;
    }
    std::vector<std::unique_ptr<CPage>> copies;
    // Every clone is made before anything is inserted, so a throwing Clone leaves this array
    // untouched.
    for (int i = first; i <= last; ++i) copies.push_back(source.GetAt(i)->Clone(this));
    m_pages.insert(m_pages.begin() + index, std::make_move_iterator(copies.begin()),
                   std::make_move_iterator(copies.end()));
    return true;
}

bool CPageArray::DeletePages(int first, int last) {
    if (first < 0 || last < first || last >= GetCount()) return false;
    m_pages.erase(m_pages.begin() + first, m_pages.begin() + last + 1);
    return true;
}

void CPageArray::WritePages(int first, int last, platform::FwArchive& ar) const {
    // An inverted range writes a count of 0; Serialize on an empty array passes 0 and -1, so only
    // the count is written.
    const int count = last >= first ? last - first + 1 : 0;
    ar.WriteInt(count);
    for (int i = 0; i < count; ++i) m_pages.at(first + i)->Serialize(ar);
}

void CPageArray::ReadPages(int index, platform::FwArchive& ar) {
    // An index outside 0..GetCount() means append.
    if (index < 0 || index > GetCount()) index = GetCount();
    const int32_t count = ar.ReadInt();
    if (count < 0) throw platform::ArchiveException(platform::ArchiveException::badIndex);
    // Each record needs at least 29 bytes, so a count no remaining bytes could hold is refused
    // before any page is built. For example, with 100 bytes left at most 3 pages may follow.
    if (static_cast<uint64_t>(count) > ar.BytesLeft() / kMinPageRecord) {
        throw platform::ArchiveException(platform::ArchiveException::endOfFile);
    }
    std::vector<std::unique_ptr<CPage>> read;
    for (int32_t i = 0; i < count; ++i) {
        read.push_back(CPage::ReadNew(this, ar));
    }
    m_pages.insert(m_pages.begin() + index, std::make_move_iterator(read.begin()),
                   std::make_move_iterator(read.end()));
}

void CPageArray::Serialize(platform::FwArchive& ar) {
    if (ar.IsStoring()) {
        WritePages(0, GetCount() - 1, ar);
    } else {
        // Loading does not clear the array first; the read pages follow the existing ones.
        ReadPages(GetCount(), ar);
    }
}

void CPageArray::NotifyOwner() {
    // Arrays made without an owner, such as the page clipboard, notify no one.
    if (m_owner) m_owner->SetModifiedFlag(true);
}
