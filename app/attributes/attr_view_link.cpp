#include "app/attributes/attr_view_link.h"

#include "app/common/private_message.h"

namespace {
IAttrViewLink* g_link = nullptr;
}

IAttrViewLink* GetAttrViewLink() {
    return g_link;
}

void SetAttrViewLink(IAttrViewLink* link) {
    g_link = link;
}

bool PostToActiveView(int message, intptr_t wParam, intptr_t lParam, std::any record) {
    QObject* target = g_link ? g_link->Target() : nullptr;
    return PostPrivateMessage(target, message, wParam, lParam, std::move(record));
}
