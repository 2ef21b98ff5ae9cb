/*
 * Keeps drawn name pictures in a hash keyed by face, text, colour and height. Picture draws one on
 * a miss. DrawAhead queues items, and a zero-interval timer hands them to DrawNextAhead one at a
 * time until the queue is empty.
 */
#include "app/controls/font_item_pictures.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "app/controls/font_combo.h"

namespace {

// The null separators keep the parts from running together, so family "ab" with name "c" and
// family "a" with name "bc" get different keys.
QString KeyOf(const CFontItemPictures::Item& item, QColor colour, int height) {
    return item.family + QChar(0) + item.name + QChar(0) + QString::number(colour.rgba()) +
           QChar(0) + QString::number(height);
}

}  // namespace

CFontItemPictures& CFontItemPictures::Instance() {
    static CFontItemPictures pictures;
    return pictures;
}

CFontItemPictures::CFontItemPictures() {
    // A zero interval fires on a later pass of the event loop, so queued drawing is interleaved
    // with the program's other events.
    m_idle.setInterval(0);
    QObject::connect(&m_idle, &QTimer::timeout, [this] { DrawNextAhead(); });
}

const QImage& CFontItemPictures::Picture(const Item& item, QColor colour, int height) {
    const QString key = KeyOf(item, colour, height);
    auto it = m_pictures.find(key);
    if (it != m_pictures.end()) return it.value();
    const QFont font = CFontComboDelegate::FontOf(item.family);
    const QFontMetrics metrics(font);
    // At least one pixel wide, with two pixels of slack beyond the text's advance.
    const int width = std::max(1, metrics.horizontalAdvance(item.name) + 2);
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(colour);
        painter.drawText(QRect(0, 0, width, height),
                         Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, item.name);
    }
    return m_pictures.insert(key, image).value();
}

void CFontItemPictures::DrawAhead(const QList<Item>& items, QColor text, QColor selectedText,
                                  int height) {
    for (const Item& item : items) m_ahead.append({item, text, selectedText, height});
    if (!m_ahead.isEmpty()) m_idle.start();
}

void CFontItemPictures::DrawNextAhead() {
    if (m_ahead.isEmpty()) {
        m_idle.stop();
        return;
    }
    const Ahead next = m_ahead.takeFirst();
    Picture(next.item, next.text, next.height);
    Picture(next.item, next.selectedText, next.height);
    if (m_ahead.isEmpty()) m_idle.stop();
}

// Leaves the ahead queue as it is, so items still queued are drawn again on later turns.
void CFontItemPictures::Clear() {
    m_pictures.clear();
}
