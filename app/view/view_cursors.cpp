/*
 * Builds the view's cursors as 32 by 32 pixmaps painted from vector paths: black fill, white
 * 1.5-pixel outline, antialiased. DoubleArrow and Pointer supply the shapes, and Draw paints one
 * or two paths onto a transparent pixmap. Make turns a kind number into a QCursor with its hot
 * spot. ViewCursor builds each kind on first request and keeps it in function-local statics, so
 * later calls reuse it; kinds outside 0 to 8 fall back to 0, which Make answers with the system
 * arrow.
 */
#include "app/view/view_cursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <array>
#include <cmath>

namespace {

// kSize / 2 = 16 is both where the arrows are centred and the hot spot of every centred cursor.
constexpr int kSize = 32;

// A double-headed arrow through the centre at the angle (degrees, 0 = left-right).
QPainterPath DoubleArrow(double degrees) {
    // The arrow is drawn about (0,0), 24 pixels tip to tip with a 4-pixel shaft, so the rotation
    // turns it about its own middle before the translation moves it to (16,16).
    QPainterPath path;
    path.moveTo(-12, 0);
    path.lineTo(-7, -5);
    path.lineTo(-7, -2);
    path.lineTo(7, -2);
    path.lineTo(7, -5);
    path.lineTo(12, 0);
    path.lineTo(7, 5);
    path.lineTo(7, 2);
    path.lineTo(-7, 2);
    path.lineTo(-7, 5);
    path.closeSubpath();
    QTransform t;
    t.translate(kSize / 2, kSize / 2);
    t.rotate(degrees);
    return t.map(path);
}

// The tip sits at (1,1), which is why every pointer-based cursor below uses (1,1) as its hot spot.
QPainterPath Pointer() {
    QPainterPath path;
    path.moveTo(1, 1);
    path.lineTo(1, 18);
    path.lineTo(5, 14);
    path.lineTo(8, 21);
    path.lineTo(11, 20);
    path.lineTo(8, 13);
    path.lineTo(13, 13);
    path.closeSubpath();
    return path;
}

QPixmap Draw(const QPainterPath& shape, const QPainterPath& extra = QPainterPath()) {
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(Qt::black);
    p.drawPath(shape);
    if (!extra.isEmpty()) p.drawPath(extra);
    return pixmap;
}

QCursor Make(int kind) {
    QPainterPath box;
    switch (kind) {
        case 1: {
            box.addRect(14, 16, 10, 8);
            return QCursor(Draw(Pointer(), box), 1, 1);
        }
        case 2: {
            // The cross of two arrows is centred at (16,16), then shifted 4 pixels to (20,20) so
            // it sits below and right of the pointer's tip.
            QPainterPath cross = DoubleArrow(0).united(DoubleArrow(90));
            cross.translate(4, 4);
            return QCursor(Draw(Pointer(), cross), 1, 1);
        }
        case 3: {
            QPainterPath plus;
            plus.addRect(20, 14, 10, 3);
            plus.addRect(23, 11, 3, 9);
            return QCursor(Draw(Pointer(), plus), 1, 1);
        }
        case 4: {
            QPainterPath beam;
            beam.addRect(11, 4, 10, 2);
            beam.addRect(15, 6, 2, 20);
            beam.addRect(11, 26, 10, 2);
            // The I-beam is drawn without the pointer, and its hot spot at the pixmap centre falls
            // on the beam's stem.
            return QCursor(Draw(beam), kSize / 2, kSize / 2);
        }
        case 5:
            return QCursor(Draw(DoubleArrow(0)), kSize / 2, kSize / 2);
        case 6:
            return QCursor(Draw(DoubleArrow(90)), kSize / 2, kSize / 2);
        case 7:
            return QCursor(Draw(DoubleArrow(45)), kSize / 2, kSize / 2);
        case 8:
            return QCursor(Draw(DoubleArrow(-45)), kSize / 2, kSize / 2);
        default:
            return QCursor(Qt::ArrowCursor);
    }
}

}  // namespace

QCursor ViewCursor(int kind) {
    static std::array<QCursor, 9> cursors;
    // made[] marks the slots already built, so each kind's paths are painted only once per
    // process.
    static std::array<bool, 9> made{};
    // Out-of-range kinds such as -1 or 9 are clamped to 0 and get the plain arrow; this also keeps
    // the array index in bounds.
    if (kind < 0 || kind > 8) kind = 0;
    if (!made[kind]) {
        cursors[kind] = Make(kind);
        made[kind] = true;
    }
    return cursors[kind];
}
