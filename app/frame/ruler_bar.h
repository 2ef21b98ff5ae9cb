// A ruler along the top or left edge of a document window: a scale in frame pixels that
// follows the view's zoom and scroll, and two markers that delimit a margin range.
#pragma once

#include <QFont>
#include <QWidget>

#include "app/frame/ruler_scale.h"

class CRulerBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kThickness = 16;

    CRulerBar(bool horizontal, int inset, int lower, int upper, QWidget* parent = nullptr);

    // The scale spans `count` frame pixels from bar pixel `start` to `end`.
    void SetRange(int count, int start, int end, bool redraw = true);
    // The frame pixel at the scale start.
    void SetScrollOrigin(int origin, bool redraw = true);

    bool IsHorizontal() const { return m_horizontal; }
    int Inset() const { return m_inset; }
    const RulerScale& Scale() const { return m_scale; }
    int GetLower() const { return m_markers.lower; }
    int GetUpper() const { return m_markers.upper; }
    const RulerMarkers& Markers() const { return m_markers; }

    QSize sizeHint() const override;

signals:
    void MarkersChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int AxisPosition(const QPoint& point) const;

    RulerMarkers m_markers;
    bool m_horizontal;
    int m_inset;
    RulerScale m_scale;
    QFont m_labelFont;
    RulerGrab m_grab = RulerGrab::none;
    int m_grabOffset = 0;
};
