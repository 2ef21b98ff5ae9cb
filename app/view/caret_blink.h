// The text caret's blinking: lit and dark in turn at half the desktop's cursor flash time,
// lit again at once whenever the operator types or the caret moves, so that it stays solid
// while typing. A flash time of 0 means the desktop wants no blinking.
#pragma once

#include <QTimer>
#include <functional>

class CCaretBlink {
public:
    // `repaint` is called whenever the caret turns lit or dark.
    explicit CCaretBlink(std::function<void()> repaint);

    // Lit now, and the next turn a whole phase away (the flash time is read again).
    void Restart();
    // No blinking while the caret cannot be seen.
    void Stop();
    bool IsLit() const { return m_lit; }
    const QTimer& Timer() const { return m_timer; }

private:
    void Toggle();

    QTimer m_timer;
    bool m_lit = true;
    std::function<void()> m_repaint;
};
