/*
 * Draws each toolbar picture with QPainter on a 32 x 32 grid. ToolIcon fills a transparent pixmap
 * and scales the painter from the grid to the requested size. Draw then picks shapes by command
 * id, so one set of coordinates serves every button size. Small helpers draw the recurring shapes:
 * a page with a cut corner, triangles, curved arrows, aligned lines, placement frames, size pairs
 * and stacking pairs. Draw's cases pass them flags or a kind number. PaletteCellImage and
 * LogoImage paint fixed-size pixmaps directly, without the grid scale.
 */
#include "app/frame/tool_art.h"

#include <QPainter>
#include <QPainterPath>

#include "app/frame/command_ids.h"

namespace {

// Every picture is drawn on a 32 x 32 grid and scaled to the button.
constexpr double kGrid = 32.0;

// A sheet whose top right corner is cut 6 grid units diagonally. The pen and brush it sets stay on
// the painter after it returns.
void Page(QPainter& p, QRectF r, QColor fill = Qt::white) {
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - 6, r.top());
    path.lineTo(r.right(), r.top() + 6);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setBrush(fill);
    p.setPen(QPen(QColor(60, 60, 70), 1.5));
    p.drawPath(path);
}

// The tip sits at (x, 16) with the base 9 units behind it: direction 1 points right, -1 left, so
// Triangle(p, 10, 1, ...) spans x 1 to 10.
void Triangle(QPainter& p, double x, double direction, QColor colour) {
    QPolygonF t;
    t << QPointF(x, 16) << QPointF(x - 9 * direction, 8) << QPointF(x - 9 * direction, 24);
    p.setBrush(colour);
    p.setPen(Qt::NoPen);
    p.drawPolygon(t);
}

// A curve rising from the bottom and bending over to the other side, ending above a downward
// arrowhead. Redo ends at x 24 and undo mirrors it to end at x 8, and the head's tip at y 18 lies
// below the curve's end at y 14.
void Arrow(QPainter& p, bool redo) {
    p.setPen(QPen(QColor(30, 90, 170), 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath arc;
    if (redo) {
        arc.moveTo(8, 24);
        arc.cubicTo(8, 10, 22, 8, 24, 14);
    } else {
        arc.moveTo(24, 24);
        arc.cubicTo(24, 10, 10, 8, 8, 14);
    }
    p.drawPath(arc);
    const double x = redo ? 24 : 8;
    p.setBrush(QColor(30, 90, 170));
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF() << QPointF(x - 5, 10) << QPointF(x + 5, 10) << QPointF(x, 18));
}

// Align 0 starts each line at x 5, 1 centres it on x 16 (width 14 starts at 9), and any other
// value ends it at x 27. The staggered widths, 6 units apart from y 7, make the alignment visible.
void Lines(QPainter& p, int align) {
    p.setPen(QPen(QColor(40, 40, 40), 2));
    const int widths[] = {22, 14, 20, 12};
    for (int i = 0; i < 4; ++i) {
        const int w = widths[i];
        const int x = align == 0 ? 5 : align == 1 ? 16 - w / 2 : 27 - w;
        p.drawLine(x, 7 + i * 6, x + w, 7 + i * 6);
    }
}

// Kind 0 draws a red dashed frame and the others a grey one. Kind 1 adds two blue marks above the
// frame, and kind 2 turns the block orange and adds a blue bar below it.
void Placement(QPainter& p, int kind) {
    p.setPen(QPen(kind == 0 ? QColor(200, 40, 40) : QColor(90, 90, 90), 1.5, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(4, 4, 24, 24));
    if (kind == 1) {
        p.setPen(QPen(QColor(30, 90, 170), 2));
        p.drawLine(8, 2, 8, 8);
        p.drawLine(24, 2, 24, 8);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(kind == 2 ? QColor(240, 160, 40) : QColor(30, 90, 170));
    p.drawRect(QRectF(11, 12, 10, 8));
    if (kind == 2) {
        p.setBrush(QColor(30, 90, 170));
        p.drawRect(QRectF(6, 22, 20, 4));
    }
}

// With width set both rectangles are 22 wide and stack vertically. With height set both are 22
// tall and sit side by side. With both set the second covers the first.
void SameSize(QPainter& p, bool width, bool height) {
    p.setPen(QPen(QColor(60, 60, 70), 1.5));
    p.setBrush(QColor(160, 200, 240));
    p.drawRect(QRectF(5, 5, width ? 22 : 12, height ? 22 : 10));
    p.setBrush(QColor(240, 200, 120));
    p.drawRect(QRectF(width ? 5 : 17, height ? 5 : 18, width ? 22 : 10, height ? 22 : 9));
}

// The lower right rectangle is drawn last so it lies on top. frontOnTop gives that one the blue
// front colour, otherwise the grey back colour, and allTheWay adds a red dot at the corner.
void Stack(QPainter& p, bool frontOnTop, bool allTheWay) {
    const QColor back(160, 160, 170), front(30, 90, 170);
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(frontOnTop ? back : front);
    p.drawRect(QRectF(4, 4, 16, 14));
    p.setBrush(frontOnTop ? front : back);
    p.drawRect(QRectF(12, 12, 16, 14));
    if (allTheWay) {
        p.setBrush(QColor(230, 60, 60));
        p.drawEllipse(QRectF(24, 2, 6, 6));
    }
}

// The pixel size is in grid units because the painter is already scaled, so the 22-unit bold
// letter grows and shrinks with the icon, centred in the whole grid.
void Letter(QPainter& p, const QString& text, QColor colour) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(22);
    font.setBold(true);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(QRectF(0, 0, kGrid, kGrid), Qt::AlignCenter, text);
}

// Ids without a case reach default and draw nothing, leaving a transparent pixmap of the requested
// size.
void Draw(QPainter& p, int id) {
    using namespace cmd;
    switch (id) {
        case kFileNew: Page(p, QRectF(8, 3, 17, 26)); break;
        case kFileOpen:
            p.setPen(QPen(QColor(120, 90, 20), 1.5));
            p.setBrush(QColor(250, 210, 90));
            p.drawRect(QRectF(3, 9, 26, 18));
            p.drawRect(QRectF(3, 6, 10, 4));
            break;
        case kFileSave:
            p.setPen(QPen(QColor(20, 40, 90), 1.5));
            p.setBrush(QColor(50, 90, 170));
            p.drawRoundedRect(QRectF(4, 4, 24, 24), 2, 2);
            p.setBrush(Qt::white);
            p.drawRect(QRectF(9, 5, 14, 9));
            p.setBrush(QColor(200, 200, 210));
            p.drawRect(QRectF(9, 19, 14, 8));
            break;
        case kEditCut:
            p.setPen(QPen(QColor(60, 60, 70), 2));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRectF(5, 20, 8, 8));
            p.drawEllipse(QRectF(19, 20, 8, 8));
            p.drawLine(11, 21, 22, 4);
            p.drawLine(21, 21, 10, 4);
            break;
        case kEditCopy:
            Page(p, QRectF(4, 3, 15, 19));
            Page(p, QRectF(13, 10, 15, 19));
            break;
        case kEditPaste:
            p.setPen(QPen(QColor(90, 60, 20), 1.5));
            p.setBrush(QColor(190, 140, 70));
            p.drawRoundedRect(QRectF(4, 5, 20, 24), 2, 2);
            Page(p, QRectF(13, 12, 15, 18));
            break;
        case kEditDelete:
            p.setPen(QPen(QColor(210, 30, 30), 4, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(8, 8, 24, 24);
            p.drawLine(24, 8, 8, 24);
            break;
        case kEditUndo: Arrow(p, false); break;
        case kEditRedo: Arrow(p, true); break;
        case kFirstPage:
            p.fillRect(QRectF(6, 8, 3, 16), QColor(40, 120, 60));
            Triangle(p, 10, 1, QColor(40, 120, 60));
            Triangle(p, 19, -1, QColor(40, 120, 60));
            break;
        // Direction -1 points left from a tip at x 11 with its base at x 20; the next-page case
        // mirrors it, tip at 21 and base at 12.
        case kPrevPage: Triangle(p, 11, -1, QColor(40, 120, 60)); break;
        case kNextPage: Triangle(p, 21, 1, QColor(40, 120, 60)); break;
        case kLastPage:
            Triangle(p, 13, 1, QColor(40, 120, 60));
            Triangle(p, 22, 1, QColor(40, 120, 60));
            p.fillRect(QRectF(23, 8, 3, 16), QColor(40, 120, 60));
            break;
        case kAppAbout:
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(30, 90, 170));
            p.drawEllipse(QRectF(4, 4, 24, 24));
            Letter(p, QStringLiteral("?"), Qt::white);
            break;
        case kViewVideoPreview:
            p.setPen(QPen(QColor(40, 40, 40), 1.5));
            p.setBrush(QColor(20, 20, 30));
            p.drawRoundedRect(QRectF(3, 5, 26, 18), 2, 2);
            p.fillRect(QRectF(6, 16, 20, 4), QColor(200, 40, 48));
            p.fillRect(QRectF(12, 24, 8, 4), QColor(90, 90, 90));
            break;
        case kScriptureSearch:
            p.setPen(QPen(QColor(90, 30, 30), 1.5));
            p.setBrush(QColor(150, 40, 40));
            p.drawRect(QRectF(6, 4, 18, 24));
            p.fillRect(QRectF(10, 10, 10, 2), QColor(240, 210, 120));
            p.fillRect(QRectF(14, 7, 2, 10), QColor(240, 210, 120));
            break;
        case kModeSelect: {
            QPolygonF pointer;
            pointer << QPointF(8, 3) << QPointF(8, 26) << QPointF(14, 20) << QPointF(19, 29)
                    << QPointF(23, 27) << QPointF(18, 18) << QPointF(26, 18);
            p.setPen(QPen(Qt::black, 1.5));
            p.setBrush(Qt::white);
            p.drawPolygon(pointer);
            break;
        }
        case kModeText: Letter(p, QStringLiteral("T"), QColor(20, 20, 20)); break;
        case kModeShape:
            p.setPen(QPen(QColor(20, 20, 20), 2));
            p.setBrush(QColor(160, 200, 240));
            p.drawRect(QRectF(6, 8, 20, 16));
            break;
        case kAlignLeft: Lines(p, 0); break;
        case kAlignCenter: Lines(p, 1); break;
        case kAlignRight: Lines(p, 2); break;
        case kPlaceSafeArea: Placement(p, 0); break;
        case kPlaceRulerRange: Placement(p, 1); break;
        case kPlaceObject: Placement(p, 2); break;
        case kSameWidth: SameSize(p, true, false); break;
        case kSameHeight: SameSize(p, false, true); break;
        case kSameSize: SameSize(p, true, true); break;
        case kBringToFront: Stack(p, true, true); break;
        case kSendToBack: Stack(p, false, true); break;
        case kBringForward: Stack(p, true, false); break;
        case kSendBackward: Stack(p, false, false); break;
        default: break;
    }
}

}  // namespace

QIcon ToolIcon(int id, QSize size) {
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // Maps the 32-unit grid onto the size, so 16 x 15 scales by 0.5 and 0.46875. A size that is
    // not square stretches the picture unevenly.
    painter.scale(size.width() / kGrid, size.height() / kGrid);
    Draw(painter, id);
    // Painting is ended before the pixmap is handed to QIcon, so the picture is complete when it
    // is copied.
    painter.end();
    return QIcon(picture);
}

// The value packs two places in base 16: value / 16 is the vertical place and value % 16 the
// horizontal. Place 0 spans the cell, 1 starts the block at 2 and 2 at 6, and any other place at
// 10. Value 33 gives vertical 2 and horizontal 1, a 5 x 4 block at (2, 6).
QPixmap PaletteCellImage(int value) {
    QPixmap picture(17, 16);
    picture.fill(Qt::transparent);
    // Value 0 returns the transparent pixmap with no frame at all.
    if (value == 0) return picture;
    QPainter painter(&picture);
    painter.setPen(QColor(90, 90, 90));
    // An outline of 16 x 15 with a 1-pixel pen touches 17 x 16 pixels, the pixmap's whole edge.
    painter.drawRect(0, 0, 16, 15);
    const int vertical = value / 16, horizontal = value % 16;
    // Horizontal 0 spans the width, vertical 0 the height.
    const int w = horizontal ? 5 : 13, h = vertical ? 4 : 11;
    const int x = horizontal == 0 ? 2 : horizontal == 1 ? 2 : horizontal == 2 ? 6 : 10;
    const int y = vertical == 0 ? 2 : vertical == 1 ? 2 : vertical == 2 ? 6 : 10;
    painter.fillRect(QRect(x, y, w, h), QColor(30, 90, 170));
    return picture;
}

// A 96 x 28 pixmap holding a red rounded square with a white dot at the left, and the bold
// 15-pixel name vertically centred in the 69 pixels to its right.
QPixmap LogoImage() {
    QPixmap picture(96, 28);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 40, 48));
    painter.drawRoundedRect(QRectF(1, 3, 22, 22), 5, 5);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(7, 9, 10, 10));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(15);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(40, 50, 80));
    painter.drawText(QRectF(27, 0, 69, 28), Qt::AlignVCenter | Qt::AlignLeft,
                     QStringLiteral("Orvane"));
    return picture;
}
