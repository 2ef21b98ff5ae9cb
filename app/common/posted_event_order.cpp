#include "app/common/posted_event_order.h"

#include <QCoreApplication>

#if defined(__SANITIZE_THREAD__)
#define TOVIK_ORDER_POSTS 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TOVIK_ORDER_POSTS 1
#endif
#endif

#ifdef TOVIK_ORDER_POSTS
#include <sanitizer/tsan_interface.h>

// The runtime's annotations that leave this thread's reads out of the checks.
extern "C" void AnnotateIgnoreReadsBegin(const char* file, int line);
extern "C" void AnnotateIgnoreReadsEnd(const char* file, int line);

namespace {

// Qt calls this before it delivers any event, posted or sent, to its receiver and filters:
// data is {receiver, event, result}. The event object itself is the post's sync, so only
// the delivery of an ordered event acquires, and only what was released when it was posted.
bool BeforeDelivery(void** data) {
    auto* event = static_cast<QEvent*>(data[1]);
    // Telling an ordered event from others reads it before the acquire that orders its
    // building on the posting thread; those reads alone are left unchecked.
    AnnotateIgnoreReadsBegin(__FILE__, __LINE__);
    const bool ordered =
        event && event->type() >= QEvent::User && dynamic_cast<COrderedEvent*>(event);
    AnnotateIgnoreReadsEnd(__FILE__, __LINE__);
    if (ordered) __tsan_acquire(event);
    return false;  // Qt delivers the event as usual
}

const bool g_hooked = QInternal::registerCallback(QInternal::EventNotifyCallback, BeforeDelivery);

}  // namespace

void PostOrderedEvent(QObject* target, COrderedEvent* event) {
    // Last before the post: once queued, the event may be handled and deleted at any moment.
    __tsan_release(event);
    QCoreApplication::postEvent(target, event);
}
#else
void PostOrderedEvent(QObject* target, COrderedEvent* event) {
    QCoreApplication::postEvent(target, event);
}
#endif
