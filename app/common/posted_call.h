// A call run on a receiver's thread, posted from any thread. Unlike a call queued with
// QMetaObject::invokeMethod it is an event of the program's own, so ThreadSanitizer is told
// that the call runs after what the posting thread did before posting it.
#pragma once

#include <functional>

class QEvent;
class QObject;

// Queues the call for the receiver (null: nothing is posted). It runs when the receiver's
// event() hands the event to RunPostedCall, and never once the receiver is gone.
bool PostCall(QObject* receiver, std::function<void()> call);

// Runs the call when the event is one PostCall posted; whether it was.
bool RunPostedCall(QEvent* event);
