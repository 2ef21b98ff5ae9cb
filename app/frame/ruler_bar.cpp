/*
 * Paints a ruler from its RulerScale and two RulerMarkers and lets the left button drag the
 * markers. RulerTicks, RulerLabels and RulerMarkerPosition supply every position; this widget only
 * shifts the drawing past the inset and paints. A press asks RulerHitTest what was grabbed; moves
 * and the release pass the axis position through RulerDragTo, repaint and emit MarkersChanged.
 */
#include "app/frame/ruler_bar.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

CRulerBar::CRulerBar(bool horizontal, int inset, int lower, int upper, QWidget* parent)
    : QWidget(parent), m_markers{lower, upper}, m_horizontal(horizontal), m_inset(inset) {
    m_labelFont.setFamily(QStringLiteral("DejaVu Sans"));
    m_labelFont.setPixelSize(10);
    if (horizontal)
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    else
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // The bar is kThickness pixels across its axis and stretches along it.
    setFixedHeight(horizontal ? kThickness : QWIDGETSIZE_MAX);
    if (!horizontal) setFixedWidth(kThickness);
}

QSize CRulerBar::sizeHint() const {
    // A very long hint makes the layout give the bar all the length it can.
    return m_horizontal ? QSize(32767, kThickness) : QSize(kThickness, 32767);
}

void CRulerBar::SetRange(int count, int start, int end, bool redraw) {
    m_scale.count = count;
    m_scale.scaleStart = start;
    m_scale.scaleEnd = end;
    // Passing false lets a caller change several values and repaint once.
    if (redraw) update();
}

void CRulerBar::SetScrollOrigin(int origin, bool redraw) {
    // An unchanged origin returns early and skips the repaint.
    if (origin == m_scale.origin) return;
    m_scale.origin = origin;
    if (redraw) update();
}

void CRulerBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& colours = palette();
    painter.fillRect(rect(), colours.color(QPalette::Button));
    // The drawing area starts after the inset along the axis.
    QRect area = rect();
    if (m_horizontal) {
        // After this translation, positions along the axis count from the end of the inset, and
        // the area shrinks by the same amount.
        painter.translate(m_inset, 0);
        area.setWidth(area.width() - m_inset);
    } else {
        painter.translate(0, m_inset);
        area.setHeight(area.height() - m_inset);
    }
    const double ppu = m_scale.PixelsPerUnit();
    // With no count or no pixels per unit only the background is painted: no ticks, labels or
    // markers.
    if (m_scale.count <= 0 || ppu <= 0) return;
    const int length = m_horizontal ? area.width() : area.height();
    const QColor shadow = colours.color(QPalette::Mid);
    painter.setPen(QPen(shadow, 1));
    const int left = 0, top = 0, width = area.width(), height = area.height();
    const int right = width, bottom = height;
    const QRect client(0, 0, width, height);
    for (const RulerTick& tick : RulerTicks(m_scale, length)) {
        if (m_horizontal) {
            const int x = static_cast<int>(std::floor(tick.position + left));
            // A tick reaches a quarter of the bar per length class: height 16 and class 2 start it
            // at y 8, so it runs 8 pixels up from the bottom edge.
            const QPoint from(x, bottom - height * tick.lengthClass / 4);
            // Ticks whose start falls outside the area are skipped.
            if (client.contains(from)) painter.drawLine(from, QPoint(x, bottom));
        } else {
            const int y = static_cast<int>(std::floor(tick.position + top));
            const QPoint from(right - width * tick.lengthClass / 4, y);
            if (client.contains(from)) painter.drawLine(from, QPoint(right, y));
        }
    }
    painter.setFont(m_labelFont);
    const QFontMetrics metrics(m_labelFont);
    for (const RulerLabel& label : RulerLabels(m_scale, length)) {
        const QString text = QString::fromStdString(label.text);
        const int textWidth = metrics.horizontalAdvance(text);
        if (m_horizontal) {
            // Labels sit 3 pixels past their rounded position; one that would start left of the
            // area is dropped.
            const int x = static_cast<int>(std::floor(label.position + left + 0.5)) + 3;
            const int y = top + (height - metrics.height()) / 2 - 3;
            if (x < 0) continue;
            painter.drawText(x, y + metrics.ascent(), text);
        } else {
            // Written upwards, turned by 90 degrees.
            const int x = left + (width - metrics.height()) / 2 - 3;
            const int y = static_cast<int>(std::floor(top + label.position + 0.5)) - 2;
            if (y < 0) continue;
            painter.save();
            // After the -90 degree turn the text runs upwards from the translated origin, so
            // moving it down by textWidth makes it end near the label position.
            painter.translate(x + metrics.ascent(), y + textWidth);
            painter.rotate(-90);
            painter.drawText(0, 0, text);
            painter.restore();
        }
    }
    painter.setPen(QPen(colours.color(QPalette::Shadow), 1));
    const int xl = RulerMarkerPosition(m_scale, m_markers.lower);
    const int xu = RulerMarkerPosition(m_scale, m_markers.upper);
    // Each marker is a triangle of 7 lines, each 2 pixels shorter: i 0 spans top + 1 to top + 14,
    // i 6 spans top + 7 to top + 8. The lower marker points away from xl one way, the upper one
    // from xu the other way.
    for (int i = 0; i <= 6; ++i) {
        if (m_horizontal) {
            painter.drawLine(left + xl + i, top + i + 1, left + xl + i, top + 14 - i);
            painter.drawLine(left + xu - i, top + i + 1, left + xu - i, top + 14 - i);
        } else {
            painter.drawLine(left + i + 1, top + xl + i, left + 14 - i, top + xl + i);
            painter.drawLine(left + i + 1, top + xu - i, left + 14 - i, top + xu - i);
        }
    }
}

int CRulerBar::AxisPosition(const QPoint& point) const {
    // Mouse positions lose the inset so they match the coordinates the scale was painted in.
    return (m_horizontal ? point.x() : point.y()) - m_inset;
}

void CRulerBar::mousePressEvent(QMouseEvent* event) {
    // Only the left button can grab; RulerHitTest decides which, if any, and m_grabOffset goes
    // along to later drags.
    if (event->button() != Qt::LeftButton) return;
    m_grab = RulerHitTest(m_scale, m_markers, AxisPosition(event->position().toPoint()),
                          m_grabOffset);
}

void CRulerBar::mouseMoveEvent(QMouseEvent* event) {
    // Moves without a grab, including other buttons' drags, change nothing.
    if (m_grab == RulerGrab::none) return;
    RulerDragTo(m_scale, m_markers, m_grab, AxisPosition(event->position().toPoint()), m_grabOffset);
    update();
    emit MarkersChanged();
}

void CRulerBar::mouseReleaseEvent(QMouseEvent* event) {
    // The release applies the final position once more, then ends the grab.
    if (m_grab == RulerGrab::none || event->button() != Qt::LeftButton) return;
    RulerDragTo(m_scale, m_markers, m_grab, AxisPosition(event->position().toPoint()), m_grabOffset);
    m_grab = RulerGrab::none;
    update();
    emit MarkersChanged();
}
