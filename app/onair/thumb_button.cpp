/*
 * Holds a 120 x 90 RGB555 picture and a page number, and paints them framed, with the number shown
 * from 1 in the lower right corner. The number decides how it is drawn: kEmpty gives a plain
 * raised panel, any other negative the framed picture without text. Each setter repaints at once.
 */
#include "app/onair/thumb_button.h"

#include <qdrawutil.h>
#include <QPainter>

#include <cstring>

CThumbButton::CThumbButton(QWidget* parent)
    : QAbstractButton(parent), m_picture(kWidth, kHeight, QImage::Format_RGB555) {
    m_picture.fill(Qt::black);
    setFocusPolicy(Qt::NoFocus);
}

void CThumbButton::SetImage(int number, const uint16_t* pixels) {
    m_number = number;
    if (pixels) {
        // Copied row by row through scanLine, so the source's packed 240-byte rows land correctly
        // whatever the image's row stride.
        for (int y = 0; y < kHeight; ++y)
            std::memcpy(m_picture.scanLine(y), pixels + static_cast<size_t>(y) * kWidth,
                        kWidth * sizeof(uint16_t));
    } else {
        m_picture.fill(Qt::black);
    }
    repaint();
}

void CThumbButton::CopyFrom(const CThumbButton& other) {
    // A deep copy, so later changes to either button's picture leave the other unchanged.
    m_picture = other.m_picture.copy();
    m_number = other.m_number;
    repaint();
}

void CThumbButton::ClearPicture() {
    m_picture.fill(Qt::black);
    repaint();
}

void CThumbButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_number == kEmpty) {
        // A flat button face: nothing is prepared.
        qDrawShadePanel(&painter, rect(), palette(), isDown(), 1,
                        &palette().brush(QPalette::Button));
        return;
    }
    // Two nested sunken rectangles around the picture.
    const QRect outer = rect();
    qDrawShadeRect(&painter, outer, palette(), true, 1);
    qDrawShadeRect(&painter, outer.adjusted(1, 1, -1, -1), palette(), true, 1);
    const QRect inner = outer.adjusted(2, 2, -2, -2);
    painter.drawImage(inner, m_picture);
    // Any negative number other than kEmpty, such as kPictureOnly, shows no text.
    if (m_number < 0) return;
    const QString text = QString::number(m_number + 1);
    const QRect corner = inner.adjusted(0, 0, -3, -2);
    const int flags = Qt::AlignRight | Qt::AlignBottom | Qt::TextSingleLine;
    // Black text first, then light gray one pixel up and left, so the number has a shadow.
    painter.setPen(Qt::black);
    painter.drawText(corner, flags, text);
    painter.setPen(QColor(224, 224, 224));
    painter.drawText(corner.translated(-1, -1), flags, text);
}
