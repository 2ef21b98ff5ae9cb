// The on-air bar's keyboard hook: an application-wide event filter that takes the numeric
// keypad's keys before any window sees them, in either NumLock state, and hands them to
// the bar as WM_USER+111. Other keys, the dedicated arrow block and the main Enter key
// pass untouched.
#pragma once

#include <QObject>
#include <QPointer>

class CRunBarKeyboardHook : public QObject {
public:
    explicit CRunBarKeyboardHook(QObject* target);
    ~CRunBarKeyboardHook() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QObject> m_target;
};
