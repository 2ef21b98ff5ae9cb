// Writes each shared attribute of one stream once and refers to it by index afterwards.
// One table per stream being written or read, so that several threads can each serialise
// their own pages at the same time.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "render/attr_archive.h"
#include "render/shared_attr.h"

class SharedAttrTable {
public:
    SharedAttrTable() = default;
    SharedAttrTable(const SharedAttrTable&) = delete;
    SharedAttrTable& operator=(const SharedAttrTable&) = delete;
    ~SharedAttrTable() { Empty(); }

    int32_t GetCount() const { return m_nCount; }

    // Writing. Each write is a stream of its own: marks left by earlier writes do not count.
    void BeginWrite();
    // The index to write for attr; isNew says that its record must follow in this stream.
    int32_t MarkForWrite(CSharedAttr& attr, bool& isNew);

    // Reading: the table is empty before and after a stream.
    void BeginRead() { Empty(); }
    void EndRead() { Empty(); }
    // The attribute that an index read from the stream designates: an earlier one of the
    // same kind, or, when the index is the count, a new one whose record is read now.
    // Any other index is a corrupt stream. The caller takes its own reference.
    template <class T>
    T* Resolve(int32_t index, platform::FwArchive& ar);

private:
    void Empty();

    int32_t m_nCount = 0;
    uint64_t m_stream = 0;  // the write's number, 0 while not writing
    // While reading, the table holds a reference to each entry so that a stream that
    // fails half-way frees what it created.
    std::vector<AttrRef<CSharedAttr>> m_entries;
};

template <class T>
T* SharedAttrTable::Resolve(int32_t index, platform::FwArchive& ar) {
    if (index >= 0 && index < m_nCount) {
        T* known = dynamic_cast<T*>(m_entries[index].get());
        if (!known) ThrowBadAttrIndex();
        return known;
    }
    if (index != m_nCount) ThrowBadAttrIndex();
    auto fresh = std::make_unique<T>();
    fresh->Serialize(ar);
    T* p = fresh.release();
    m_entries.emplace_back(p);
    ++m_nCount;
    return p;
}
