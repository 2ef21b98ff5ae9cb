/*
 * Draws selection marks and drag trackers for the model through IMarkPainter. Each rectangle comes
 * in frame coordinates, goes through a copy of the view's mapping into window pixels, and is then
 * turned into a QRect. Every method saves and restores the painter, so the caller's pen, brush and
 * brush origin survive the call. None of the methods sets a composition mode. Contrast comes
 * instead from pairs of dark and light strokes or hatches drawn one over the other.
 */
#include "app/view/view_mark_painter.h"

#include <QPainter>

namespace {

// CRect's right and bottom are one past the area, while QRect's corner constructor takes inclusive
// corners, hence the minus one. For example, CRect(10,10,20,15) becomes (10,10)-(19,14), which is
// 10 wide and 5 high. A CRect with right equal to left comes out 0 wide.
QRect ToQRect(const CRect& r) {
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

}  // namespace

CViewMarkPainter::CViewMarkPainter(QPainter& painter, const ViewMapping& mapping)
    : m_painter(painter), m_mapping(mapping) {}

void CViewMarkPainter::XorHatchRect(const CRect& rect) {
    CRect r = rect;
    // Normalizing lets a rectangle dragged up or left still give a positive size. Without it, the
    // inverted QRect would fail the isEmpty test below and nothing would be drawn.
    r.NormalizeRect();
    const QRect area = ToQRect(m_mapping.ToDisplayRect(r));
    if (area.isEmpty()) return;
    m_painter.save();
    m_painter.setPen(Qt::NoPen);
    // Both fills use the same back-diagonal pattern, but the white one's brush origin is shifted
    // one pixel right. Black and white lines then lie side by side, so one of them stands out on
    // any picture.
    m_painter.setBrushOrigin(0, 0);
    m_painter.fillRect(area, QBrush(QColor(0, 0, 0), Qt::BDiagPattern));
    m_painter.setBrushOrigin(1, 0);
    m_painter.fillRect(area, QBrush(QColor(255, 255, 255), Qt::BDiagPattern));
    m_painter.restore();
}

void CViewMarkPainter::HandleBox(const CRect& rect) {
    // Unlike the other methods, this one does not normalize, so the rectangle must already be
    // ordered.
    const QRect area = ToQRect(m_mapping.ToDisplayRect(rect));
    m_painter.save();
    m_painter.setPen(QPen(Qt::white, 1));
    m_painter.setBrush(Qt::black);
    // With a 1-pixel pen, drawRect covers width plus one pixels. Shrinking by one keeps the
    // outline inside the handle's area.
    m_painter.drawRect(area.adjusted(0, 0, -1, -1));
    m_painter.restore();
}

void CViewMarkPainter::XorTrackerRect(const CRect& rect) {
    CRect r = rect;
    r.NormalizeRect();
    const QRect area = ToQRect(m_mapping.ToDisplayRect(r));
    m_painter.save();
    m_painter.setBrush(Qt::NoBrush);
    m_painter.setPen(QPen(QColor(40, 40, 40), 1));
    // The dark outline is shifted one pixel down and right. The grey one, drawn after it at the
    // true position, covers it except along that one-pixel offset.
    m_painter.drawRect(area.adjusted(1, 1, 0, 0));
    m_painter.setPen(QPen(QColor(128, 128, 128), 1));
    m_painter.drawRect(area.adjusted(0, 0, -1, -1));
    m_painter.restore();
}

void CViewMarkPainter::XorTrackerEllipse(const CRect& rect) {
    CRect r = rect;
    r.NormalizeRect();
    const QRect area = ToQRect(m_mapping.ToDisplayRect(r));
    m_painter.save();
    m_painter.setBrush(Qt::NoBrush);
    m_painter.setPen(QPen(QColor(128, 128, 128), 1));
    // The ellipse is shrunk by one pixel for the same reason as the rectangles, so it stays
    // inscribed in the area.
    m_painter.drawEllipse(area.adjusted(0, 0, -1, -1));
    m_painter.restore();
}
