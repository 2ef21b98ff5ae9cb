/*
 * Installs itself as an application-wide event filter on construction and removes itself on
 * destruction, so keys are caught exactly while the object lives. Presses and releases that map to
 * a keypad key are both consumed. Only the press is posted to the target, as a private message
 * carrying the mapped key.
 */
#include "app/onair/keyboard_hook.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include "app/common/numpad_key_event.h"
#include "app/common/private_message.h"

CRunBarKeyboardHook::CRunBarKeyboardHook(QObject* target) : m_target(target) {
    QCoreApplication::instance()->installEventFilter(this);
}

CRunBarKeyboardHook::~CRunBarKeyboardHook() {
    // The application object may already be gone when the hook is destroyed, so it is checked
    // first.
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool CRunBarKeyboardHook::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return QObject::eventFilter(watched, event);
    const int key = MapNumpadKey(*static_cast<QKeyEvent*>(event));
    // Unmapped keys pass on. Once the target is deleted its QPointer reads null and keypad keys
    // pass on too.
    if (key == 0 || !m_target) return false;
    // Both halves of the stroke are swallowed; the bar hears the press.
    if (type == QEvent::KeyPress) PostPrivateMessage(m_target, WM_USER_KEY, key);
    return true;
}
