// The view's tooltip over an object: pale yellow, shown 100 ms after the pointer came to rest
// over the object and hidden by itself after ten times that, as the desktop's automatic
// tooltip delay does. It appears again each time the pointer comes back to the object.
#pragma once

#include <QColor>
#include <QLabel>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTimer>

class CObjectTip {
public:
    static constexpr int kDelayMs = 100;
    static constexpr int kShownMs = 10 * kDelayMs;
    static inline const QColor kColour{255, 232, 152};

    explicit CObjectTip(QWidget* owner);
    ~CObjectTip();

    // The pointer is over an object that names `text`, at the global point: the tip shows
    // after the delay unless it already shows or waits to show that text.
    void Point(const QString& text, QPoint globalPos);
    // The pointer left the object: the tip goes, and coming back shows it again.
    void Leave();

    const QString& Text() const { return m_text; }
    bool IsShown() const;
    const QTimer& DelayTimer() const { return m_delay; }
    QLabel* Label() const { return m_label; }

private:
    void Show();

    QPointer<QLabel> m_label;
    QString m_text;
    QPoint m_at;
    QTimer m_delay;
    QTimer m_hide;
};
