// The order Qt's posted-event queue gives the program's own posted events, told to
// ThreadSanitizer. Qt is not built with it, so the lock of that queue is unseen, and what a
// thread wrote before posting an event would look as if it raced with the handling of that
// event on the receiver's thread. Outside ThreadSanitizer builds this is a plain postEvent.
#pragma once

#include <QEvent>

class QObject;

// An event of the program's own: when it goes through PostOrderedEvent, its handling is
// ordered after what the posting thread did before posting it.
class COrderedEvent : public QEvent {
public:
    using QEvent::QEvent;
};

// Posts the event to the target, which takes it over. Only the delivery of this one event is
// ordered after the post: other events, sent events and repaints on the receiver's thread
// are not, so a race with them is still reported. A call queued with
// QMetaObject::invokeMethod gets no such order: from another thread, post an ordered event
// (a private message or PostCall) instead.
void PostOrderedEvent(QObject* target, COrderedEvent* event);
