// The order Qt's posted-event queue gives, told to ThreadSanitizer. Qt is not built with it,
// so the lock of that queue is unseen, and what a thread wrote before posting an event would
// look as if it raced with the GUI thread handling the event. Outside ThreadSanitizer builds
// this is nothing.
#pragma once

// Called by a thread just before it posts an event it has built (everything it wrote so far is
// ordered before the handling of every event after it). A call queued with
// QMetaObject::invokeMethod is built inside Qt, after this could be called: from another
// thread, post a private message instead.
void BeforePostingEvent();
