/*
 * A self-painted progress bar over an integer range, 0..100 until SetRange changes it, filled in
 * proportion to the position and labelled with its text or a truncated percentage. SetPos repaints
 * at once, but only when the filled width in pixels changes, so small steps cost no paint.
 * resizeEvent forgets the last width so the next SetPos paints. paintEvent puts bar, background
 * and twice-clipped text into a pixmap and copies it onto the widget in one draw; it draws nothing
 * while the range is empty or inverted.
 */
#include "app/package/percent_progress_ctrl.h"

#include <QPainter>
#include <QPixmap>

CPercentProgressCtrl::CPercentProgressCtrl(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    const QPalette p = palette();
    m_barColour = p.color(QPalette::Highlight);
    m_bgColour = p.color(QPalette::Base);
    // The text takes the fill colour and the bar text takes the background colour, so each part of
    // the text contrasts with what lies under it.
    m_textColour = p.color(QPalette::Highlight);
    m_barTextColour = p.color(QPalette::Base);
    setMinimumHeight(20);
}

void CPercentProgressCtrl::SetRange(int lower, int upper) {
    m_lower = lower;
    m_upper = upper;
}

double CPercentProgressCtrl::Fraction() const {
    // There is no clamping here: callers check that upper is above lower first. For example, a
    // range of 0..200 at position 50 gives 0.25.
    return double(m_pos - m_lower) / double(m_upper - m_lower);
}

int CPercentProgressCtrl::SetPos(int position) {
    const int previous = m_pos;
    m_pos = position;
    if (m_upper > m_lower) {
        // On a bar 120 pixels wide, 0.25 fills 30 pixels; steps that still round to 30 pixels do
        // not repaint.
        const int width = static_cast<int>(Fraction() * this->width());
        if (width != m_lastWidth) {
            m_lastWidth = width;
            // repaint paints at once, not at the next event-loop pass.
            repaint();
        }
    }
    return previous;
}

int CPercentProgressCtrl::SetStep(int step) {
    const int previous = m_step;
    m_step = step;
    return previous;
}

void CPercentProgressCtrl::SetShowText(bool show) {
    // The paint is queued only when the setting actually changes.
    if (show != m_showText) update();
    m_showText = show;
}

void CPercentProgressCtrl::SetText(const QString& text) {
    if (text == m_text) return;
    m_text = text;
    update();
}

QString CPercentProgressCtrl::ShownText() const {
    if (!m_text.isEmpty()) return m_text;
    if (m_upper <= m_lower) return {};
    // The percentage is truncated, so 0.999 shows "99%" and only the upper limit shows "100%".
    return QStringLiteral("%1%").arg(static_cast<int>(Fraction() * 100));
}

void CPercentProgressCtrl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // -1 is no width an in-range position can produce, so the next SetPos sees a change and
    // repaints at the new size.
    m_lastWidth = -1;
}

void CPercentProgressCtrl::paintEvent(QPaintEvent*) {
    ++m_paints;
    // An empty or inverted range leaves the widget unpainted.
    if (m_lower >= m_upper) return;
    const QRect client = rect();
    QPixmap buffer(client.size());
    QPainter p(&buffer);
    const int filled = static_cast<int>(client.width() * Fraction());
    // A position below the lower limit gives a negative fill, which is drawn as an empty bar.
    const QRect bar(client.left(), client.top(), std::max(0, filled), client.height());
    const QRect rest(client.left() + bar.width(), client.top(), client.width() - bar.width(),
                     client.height());
    p.fillRect(bar, m_barColour);
    p.fillRect(rest, m_bgColour);
    if (m_showText) {
        const QString text = ShownText();
        // The same centred text twice: inverted over the bar, plain over the rest.
        p.setClipRect(bar);
        p.setPen(m_barTextColour);
        p.drawText(client, Qt::AlignCenter | Qt::TextSingleLine, text);
        p.setClipRect(rest);
        p.setPen(m_textColour);
        p.drawText(client, Qt::AlignCenter | Qt::TextSingleLine, text);
    }
    p.end();
    QPainter(this).drawPixmap(0, 0, buffer);
}
