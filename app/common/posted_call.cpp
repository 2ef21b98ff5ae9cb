/*
 * Wraps a std::function in an ordered event posted to a receiver, and runs it when that receiver's
 * event() passes the event to RunPostedCall. The event type is registered once and shared by every
 * posted call, which is how RunPostedCall recognises them.
 */
#include "app/common/posted_call.h"

#include <QObject>

#include "app/common/posted_event_order.h"

namespace {

class CPostedCallEvent : public COrderedEvent {
public:
    explicit CPostedCallEvent(std::function<void()> call)
        : COrderedEvent(Type()), call(std::move(call)) {}

    static QEvent::Type Type() {
        // Registered on the first call only; the static keeps one type for the rest of the run.
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }

    std::function<void()> call;
};

}  // namespace

bool PostCall(QObject* receiver, std::function<void()> call) {
    if (!receiver) return false;
    PostOrderedEvent(receiver, new CPostedCallEvent(std::move(call)));
    return true;
}

bool RunPostedCall(QEvent* event) {
    if (!event || event->type() != CPostedCallEvent::Type()) return false;
    // The call runs on whatever thread delivers the event, which is the receiver's thread.
    static_cast<CPostedCallEvent*>(event)->call();
    return true;
}
