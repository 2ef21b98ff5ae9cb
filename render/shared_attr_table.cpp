#include "render/shared_attr_table.h"

#include <atomic>

namespace {

// Write numbers never repeat in a run: pages are written on several threads.
std::atomic<uint64_t> g_lastStream{0};

}  // namespace

void SharedAttrTable::BeginWrite() {
    Empty();
    m_stream = g_lastStream.fetch_add(1, std::memory_order_relaxed) + 1;
}

int32_t SharedAttrTable::MarkForWrite(CSharedAttr& attr, bool& isNew) {
    isNew = attr.GetSaveMark() == 0 || attr.GetMarkStream() != m_stream;
    if (isNew) {
        attr.SetSaveMark(++m_nCount);
        attr.SetMarkStream(m_stream);
    }
    return attr.GetSaveMark() - 1;
}

void SharedAttrTable::Empty() {
    m_entries.clear();
    m_nCount = 0;
}
