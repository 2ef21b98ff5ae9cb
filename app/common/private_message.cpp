/*
 * Builds private messages as ordered events and posts them. Each message number gets its own event
 * type, so handlers can tell messages apart by type. MessageOf reads the number back, or gives 0
 * for any other event.
 */
#include "app/common/private_message.h"

#include <QObject>

CPrivateMessageEvent::CPrivateMessageEvent(int message, intptr_t wParam, intptr_t lParam,
                                           std::any record)
    : COrderedEvent(TypeOf(message)),
      message(message),
      wParam(wParam),
      lParam(lParam),
      record(std::move(record)) {}

int CPrivateMessageEvent::MessageOf(const QEvent* event) {
    if (!event) return 0;
    // The dynamic_cast makes any event that is not one of ours give 0.
    auto* ours = dynamic_cast<const CPrivateMessageEvent*>(event);
    return ours ? ours->message : 0;
}

bool PostPrivateMessage(QObject* target, int message, intptr_t wParam, intptr_t lParam,
                        std::any record) {
    if (!target) return false;
    PostOrderedEvent(target, new CPrivateMessageEvent(message, wParam, lParam, std::move(record)));
    return true;
}
