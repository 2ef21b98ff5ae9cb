#include "render/shared_attr_table.h"

int32_t SharedAttrTable::MarkForWrite(CSharedAttr& attr, bool& isNew) {
    isNew = attr.GetSaveMark() == 0;
    if (isNew) attr.SetSaveMark(++m_nCount);
    return attr.GetSaveMark() - 1;
}

void SharedAttrTable::Empty() {
    m_entries.clear();
    m_nCount = 0;
}
