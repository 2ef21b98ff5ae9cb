#include "app/common/posted_event_order.h"

#if defined(__SANITIZE_THREAD__)
#define TOVIK_ORDER_POSTS 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TOVIK_ORDER_POSTS 1
#endif
#endif

#ifdef TOVIK_ORDER_POSTS
#include <sanitizer/tsan_interface.h>

#include <qnamespace.h>

namespace {

char g_posts;  // only its address is used, as the queue's lock

// Qt calls this before it delivers any event, posted or sent, to its receiver and filters.
bool AfterTakingEvent(void**) {
    __tsan_acquire(&g_posts);
    return false;  // Qt delivers the event as usual
}

const bool g_hooked = QInternal::registerCallback(QInternal::EventNotifyCallback, AfterTakingEvent);

}  // namespace

void BeforePostingEvent() {
    __tsan_release(&g_posts);
}
#else
void BeforePostingEvent() {}
#endif
