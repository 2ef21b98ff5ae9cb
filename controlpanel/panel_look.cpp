/*
 * Draws the panel look entirely in code. The icon, a monitor with colour bars, is drawn at five
 * sizes and cached; the 8 by 8 background tile is also built once and cached. ApplyPanelLook sets
 * that tile as the dialog's window brush, and CPanelButton paints its face from the same tile
 * before drawing a bevelled edge, the caption and a focus frame, so a button face shows the same
 * pattern as the dialog.
 */
#include "controlpanel/panel_look.h"

#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QStyle>

namespace {

// The icon at one size, drawn on a 32-unit grid.
QPixmap IconPixmap(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Scaling by size / 32 lets all the drawing use 32-unit coordinates: at 16 pixels each unit is
    // half a pixel.
    p.scale(size / 32.0, size / 32.0);
    // Cabinet and stand.
    p.setPen(QPen(QColor(20, 28, 52), 1.2));
    p.setBrush(QColor(44, 60, 104));
    p.drawRoundedRect(QRectF(1.5, 3.5, 29, 21), 3, 3);
    p.setBrush(QColor(120, 130, 150));
    p.drawRect(QRectF(12, 24.5, 8, 3));
    p.drawRoundedRect(QRectF(7, 27.5, 18, 3), 1.5, 1.5);
    // The screen with seven bars, 75% colours.
    const QColor bars[7] = {QColor(192, 192, 192), QColor(192, 192, 0), QColor(0, 192, 192),
                            QColor(0, 192, 0),     QColor(192, 0, 192), QColor(192, 0, 0),
                            QColor(0, 0, 192)};
    p.setPen(Qt::NoPen);
    const QRectF screen(4, 6, 24, 16);
    // Each bar is one seventh of the 24-unit screen width, about 3.43 units, widened by 0.05 so
    // antialiased edges leave no gaps; the bars fill the top three quarters of the screen, 12 of
    // its 16 units.
    for (int i = 0; i < 7; ++i)
        p.fillRect(QRectF(screen.left() + i * screen.width() / 7, screen.top(),
                          screen.width() / 7 + 0.05, screen.height() * 0.75),
                   bars[i]);
    // The bottom quarter is white on the left half and black on the right.
    p.fillRect(QRectF(screen.left(), screen.top() + screen.height() * 0.75, screen.width() / 2,
                      screen.height() / 4),
               Qt::white);
    p.fillRect(QRectF(screen.center().x(), screen.top() + screen.height() * 0.75,
                      screen.width() / 2, screen.height() / 4),
               Qt::black);
    return pixmap;
}

QBrush PanelBrush() {
    return QBrush(PanelBackgroundTile());
}

}  // namespace

QIcon PanelIcon() {
    // Built on the first call and reused afterwards, with one pixmap per size.
    static const QIcon icon = [] {
        QIcon i;
        for (int size : {16, 24, 32, 48, 64}) i.addPixmap(IconPixmap(size));
        return i;
    }();
    return icon;
}

QPixmap PanelBackgroundTile() {
    // A steel-grey weave: each 8 x 8 tile carries a light and a dark diagonal dot row, so the
    // surface reads as brushed metal without drawing the eye from the controls.
    static const QPixmap tile = [] {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(QColor(212, 216, 224));
        // Row i gets a light dot at column i and a dark dot four columns on, wrapping round: row 6
        // has light at 6 and dark at 2.
        for (int i = 0; i < 8; ++i) {
            image.setPixelColor(i, i, QColor(226, 229, 236));
            image.setPixelColor((i + 4) % 8, i, QColor(198, 203, 213));
        }
        return QPixmap::fromImage(image);
    }();
    return tile;
}

void ApplyPanelLook(QWidget* dialog) {
    dialog->setWindowIcon(PanelIcon());
    QPalette palette = dialog->palette();
    palette.setBrush(QPalette::Window, PanelBrush());
    dialog->setPalette(palette);
    // Without this the window brush would not be painted behind the dialog.
    dialog->setAutoFillBackground(true);
}

CPanelButton::CPanelButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    // paintEvent fills the whole rect, so Qt need not clear behind the button first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize CPanelButton::sizeHint() const {
    const QSize text = fontMetrics().size(Qt::TextSingleLine | Qt::TextShowMnemonic, this->text());
    // Adds 12 pixels each side horizontally and 6 pixels top and bottom around the caption.
    return {text.width() + 24, text.height() + 12};
}

void CPanelButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, PanelBrush());
    // The edge: light above and to the left, dark below and to the right; the other way
    // round while pressed.
    const bool sunken = isDown() || isChecked();
    const QColor light(255, 255, 255), mid(160, 164, 172), dark(64, 64, 72);
    const QColor& topLeft = sunken ? dark : light;
    const QColor& bottomRight = sunken ? light : dark;
    p.setPen(topLeft);
    // The top and left lines stop one pixel short, so the bottom and right lines own the corners.
    p.drawLine(r.topLeft(), r.topRight() - QPoint(1, 0));
    p.drawLine(r.topLeft(), r.bottomLeft() - QPoint(0, 1));
    p.setPen(bottomRight);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    // An inner shadow one pixel inside the bottom and right edges, darker while sunken.
    p.setPen(sunken ? mid.darker(130) : mid);
    p.drawLine(r.left() + 1, r.bottom() - 1, r.right() - 1, r.bottom() - 1);
    p.drawLine(r.right() - 1, r.top() + 1, r.right() - 1, r.bottom() - 1);
    // The caption, one line, centred; nudged down and right while pressed.
    QRect text = r;
    if (sunken) text.translate(1, 1);
    p.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    p.drawText(text, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, this->text());
    if (hasFocus()) {
        p.setPen(QColor::fromRgb(kFocusFrame));
        p.setBrush(Qt::NoBrush);
        // On an 80 by 24 button, inset 3 gives a frame covering columns 3 to 76 and rows 3 to 20;
        // the extra -1 offsets the one pixel a 1-pixel pen adds beyond the rect's width and
        // height.
        p.drawRect(r.adjusted(kFocusInset, kFocusInset, -kFocusInset - 1, -kFocusInset - 1));
    }
}
