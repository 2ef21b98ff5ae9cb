// Idle processing. After every burst of operator input or posted work, once the event
// queue has run empty, the handler is called with a rising count (0, 1, 2 ...) on each
// pass of an otherwise empty event loop for as long as it returns true; the next input
// or posted event starts a new idle phase at 0. Timers and paints do not.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

class CIdleDriver : public QObject {
public:
    // `onIdle(count)` returns true while it wants more idle passes.
    explicit CIdleDriver(std::function<bool(int)> onIdle, QObject* parent = nullptr);
    ~CIdleDriver() override;

    bool IsIdling() const { return m_timer.isActive(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void StartPhase();
    void Pass();

    std::function<bool(int)> m_onIdle;
    QTimer m_timer;
    int m_count = 0;
};
