// The program's private window messages as Qt events: the same numbers, posted to the
// window that handles them. Across threads they travel through the receiver's event queue.
#pragma once

#include <any>
#include <cstdint>

#include "app/common/posted_event_order.h"

class QObject;

enum PrivateMessage : int {
    WM_USER_EFFECT = 100,      // transition settings or page type (effect page, effect combo)
    WM_USER_CHAR_ATTR = 101,   // character attribute pane
    WM_USER_TEXT_FILL = 102,   // text fills
    WM_USER_SHAPE_ATTR = 103,  // shape attribute pane
    WM_USER_SHAPE_FILL = 104,  // shape fills
    WM_USER_PLAYOUT = 108,     // playout notification: code and page
    WM_USER_DROP_FILL = 110,   // a fill swatch dropped on the colour pane
    WM_USER_KEY = 111,         // a virtual key from the keypad or the keyboard hook
    WM_USER_PREVIEW = 112,     // the prepared picture for the preview window
    WM_USER_SCRIPTURE = 7000,  // the scripture program's answer: lParam 1 asks for a crawl page
};

class CPrivateMessageEvent : public COrderedEvent {
public:
    CPrivateMessageEvent(int message, intptr_t wParam, intptr_t lParam, std::any record = {});

    static QEvent::Type TypeOf(int message) { return QEvent::Type(QEvent::User + message); }
    // The message number of an event of ours, or 0.
    static int MessageOf(const QEvent* event);

    int message;
    intptr_t wParam;
    intptr_t lParam;
    std::any record;  // a copy of the sender's record, where the message carries one
};

// Queues the message for the target (null: nothing is posted); false when nothing was posted.
// Its handling is ordered after what the posting thread did before.
bool PostPrivateMessage(QObject* target, int message, intptr_t wParam = 0, intptr_t lParam = 0,
                        std::any record = {});
