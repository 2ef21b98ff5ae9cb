/*
 * Drives the caret's lit and dark state with a repeating timer. Restart lights it and restarts the
 * timer, each timeout flips it and repaints, and Stop leaves it lit with the timer stopped.
 */
#include "app/view/caret_blink.h"

#include <QApplication>

CCaretBlink::CCaretBlink(std::function<void()> repaint) : m_repaint(std::move(repaint)) {
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Toggle(); });
}

void CCaretBlink::Restart() {
    const bool wasLit = m_lit;
    m_lit = true;
    // The flash time is a whole lit-and-dark cycle.
    const int phase = QApplication::cursorFlashTime() / 2;
    // A flash time of 0 or 1 gives a phase of 0 after the integer halving, so the timer stops and
    // the caret stays lit.
    if (phase > 0)
        m_timer.start(phase);
    else
        m_timer.stop();
    if (!wasLit) m_repaint();
}

void CCaretBlink::Stop() {
    m_timer.stop();
    m_lit = true;
}

void CCaretBlink::Toggle() {
    m_lit = !m_lit;
    m_repaint();
}
