#include "app/common/private_message.h"

#include <QCoreApplication>
#include <QObject>

#include "app/common/posted_event_order.h"

CPrivateMessageEvent::CPrivateMessageEvent(int message, intptr_t wParam, intptr_t lParam,
                                           std::any record)
    : QEvent(TypeOf(message)), message(message), wParam(wParam), lParam(lParam),
      record(std::move(record)) {}

int CPrivateMessageEvent::MessageOf(const QEvent* event) {
    if (!event) return 0;
    auto* ours = dynamic_cast<const CPrivateMessageEvent*>(event);
    return ours ? ours->message : 0;
}

bool PostPrivateMessage(QObject* target, int message, intptr_t wParam, intptr_t lParam,
                        std::any record) {
    if (!target) return false;
    auto* event = new CPrivateMessageEvent(message, wParam, lParam, std::move(record));
    BeforePostingEvent();
    QCoreApplication::postEvent(target, event);
    return true;
}
