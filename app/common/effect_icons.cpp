/*
 * Draws effect icons on demand and caches them in one slot per effect number. EffectIcon looks up
 * the resource number, DrawEffectIcon picks a drawing for it, and the slot keeps the pixmap until
 * FreeEffectBitmaps. Wipe icons come from the wipe coverage code at a four times larger frame,
 * averaged down. Fixed resources get their own pictures: the hard edge, the crossed circle, the
 * fade and the arrows. LoadEffectBitmaps must run first, because with no slots EffectIcon returns
 * an empty pixmap.
 */
#include "app/common/effect_icons.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "playout/effect_table.h"
#include "playout/transition_engine.h"
#include "playout/wipe_coverage.h"

std::vector<QPixmap> g_effectIcons;

namespace {

const QColor kOld(40, 44, 56);
const QColor kNew(96, 170, 232);
const QColor kFrame(16, 16, 16);

QPixmap Finish(QImage& img) {
    QPainter p(&img);
    p.setPen(kFrame);
    // The outline ends at width-1 and height-1 so the one-pixel frame stays inside the image.
    p.drawRect(0, 0, img.width() - 1, img.height() - 1);
    p.end();
    return QPixmap::fromImage(img);
}

QImage Blank() {
    QImage img(kEffectIconWidth, kEffectIconHeight, QImage::Format_RGB32);
    img.fill(kOld);
    return img;
}

// The wipe half way, computed at a larger frame and averaged down so fine blocks show grey.
QPixmap DrawWipe(int effect) {
    constexpr int kScale = 4;
    const CSize frame(kEffectIconWidth * kScale, kEffectIconHeight * kScale);
    // This call only supplies stepCount, so that the next call can ask for the coverage at its
    // middle step.
    const WipeCoverage whole = ComputeWipeCoverage(effect, frame, 0.9, 0, 1);
    const WipeCoverage half = ComputeWipeCoverage(effect, frame, 0.9, whole.stepCount / 2, 1);
    QImage img = Blank();
    for (int y = 0; y < kEffectIconHeight; ++y)
        for (int x = 0; x < kEffectIconWidth; ++x) {
            int written = 0;
            for (int sy = 0; sy < kScale; ++sy)
                for (int sx = 0; sx < kScale; ++sx)
                    written += half.At(x * kScale + sx, y * kScale + sy) != 0;
            // Turns the count of covered subpixels out of 16 into a weight out of 256. For
            // example, 8 covered gives w = 8*256/16 = 128, and red mixes to (40*128 + 96*128)/256
            // = 68, halfway between the two colours; all 16 covered gives w = 256, the new colour
            // exactly.
            const int w = written * 256 / (kScale * kScale);
            auto mix = [w](int a, int b) { return (a * (256 - w) + b * w) / 256; };
            img.setPixel(x, y,
                         qRgb(mix(kOld.red(), kNew.red()), mix(kOld.green(), kNew.green()),
                              mix(kOld.blue(), kNew.blue())));
        }
    return Finish(img);
}

QPixmap DrawArrow(QPointF from, QPointF to) {
    QImage img = Blank();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kNew, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    // d is the unit direction of the shaft and n is at right angles to it. The head's tip is 3 px
    // past `to`, and its base is 6 px back, 6 px either side.
    const QPointF d = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
    const QPointF n(-d.y(), d.x());
    QPainterPath head;
    head.moveTo(to + d * 3);
    head.lineTo(to - d * 6 + n * 6);
    head.lineTo(to - d * 6 - n * 6);
    head.closeSubpath();
    p.fillPath(head, kNew);
    p.end();
    return Finish(img);
}

}  // namespace

QPixmap DrawEffectIcon(int resource) {
    const int w = kEffectIconWidth, h = kEffectIconHeight;
    switch (resource) {
        case 281: {  // cut: the new picture at once, a hard edge
            QImage img = Blank();
            QPainter p(&img);
            // The right half is filled: with a width of 40 the fill starts at 20 and is 20 wide.
            // For an odd width, the right side takes the extra column.
            p.fillRect(w / 2, 0, w - w / 2, h, kNew);
            p.end();
            return Finish(img);
        }
        case 282: {  // no transition
            QImage img = Blank();
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(QColor(150, 150, 150), 2));
            p.drawEllipse(QPointF(w / 2.0, h / 2.0), 8, 8);
            p.drawLine(QPointF(w / 2.0 - 6, h / 2.0 + 6), QPointF(w / 2.0 + 6, h / 2.0 - 6));
            p.end();
            return Finish(img);
        }
        case 283: {  // dissolve: the new picture fading in across the icon
            QImage img = Blank();
            for (int x = 0; x < w; ++x) {
                // a runs from 0 at the left column to 255 at the right one (x = 39 when w = 40),
                // so the left edge is the old colour and the right edge the new one.
                const int a = x * 255 / (w - 1);
                const QColor c((kOld.red() * (255 - a) + kNew.red() * a) / 255,
                               (kOld.green() * (255 - a) + kNew.green() * a) / 255,
                               (kOld.blue() * (255 - a) + kNew.blue() * a) / 255);
                for (int y = 0; y < h; ++y) img.setPixelColor(x, y, c);
            }
            return Finish(img);
        }
        case 292:
            return DrawArrow({w / 2.0, h - 4.0}, {w / 2.0, 8.0});  // roll: upwards
        case 293:
            return DrawArrow({w - 4.0, h / 2.0}, {9.0, h / 2.0});  // crawl: leftwards
        case 294:
            return DrawArrow({w / 2.0, h / 2.0}, {w / 2.0, 3.0});  // runs out of the frame
        default:
            // Only resources from 308 up are wipes. Anything else that no case names gets a blank
            // icon with no frame.
            if (resource >= 308 && resource < 300 + kEffectCount) return DrawWipe(resource - 300);
            return QPixmap::fromImage(Blank());
    }
}

void LoadEffectBitmaps() {
    // Every slot starts as a null pixmap, and EffectIcon draws a slot the first time it is asked
    // for.
    g_effectIcons.assign(kEffectCount, QPixmap());
}

const QPixmap& EffectIcon(int effect) {
    static const QPixmap none;
    if (g_effectIcons.empty()) return none;
    // An effect number out of range falls back to slot 0.
    if (effect < 0 || effect >= static_cast<int>(g_effectIcons.size())) effect = 0;
    QPixmap& icon = g_effectIcons[static_cast<size_t>(effect)];
    // Each drawing path returns a non-null pixmap, so a slot is drawn at most once until the slots
    // are freed.
    if (icon.isNull()) icon = DrawEffectIcon(EffectIconResource(effect));
    return icon;
}

void FreeEffectBitmaps() {
    g_effectIcons.clear();
}
