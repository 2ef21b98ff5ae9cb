/*
 * Draws a ColorSet fill on a button and lets fills be dragged out and dropped in. The fill is
 * painted over a stripe pattern into a cached surface sized to the widget, redrawn only when
 * m_repaint marks it stale. A left press followed by a move of more than five pixels starts a drag
 * that carries the fill's bytes under the colour-set MIME type and as a catalogue item. A drop of
 * that type replaces the fill and posts WM_USER_DROP_FILL to the parent with the swatch's address,
 * so the parent can tell which swatch changed.
 */
#include "app/attributes/fill_swatch.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QImage>
#include <QMimeData>

#include "app/catalogue/catalogue_mime.h"
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <cstdlib>

#include "app/common/clipboard_formats.h"
#include "app/common/private_message.h"
#include "app/common/surface_blit.h"
#include "model/clipboard_records.h"
#include "render/argb_surface.h"
#include "render/cached_image.h"
#include "render/image_cache.h"

namespace {

constexpr int kDragDistance = 5;  // pixels the pointer may move before a drag starts
constexpr int kDragIconSize = 40;
constexpr int kStripes = 1;  // background style of CompositeOverPattern

QString ColorSetMime() {
    // Uses the registered colour-set name when set, otherwise a MIME type built from the first
    // clipboard format name.
    return QString::fromStdString(cfColorSet.empty() ? ClipboardMimeType(kClipboardFormatNames[0])
                                                     : cfColorSet);
}

}  // namespace

// An empty optional makes dropEvent ignore the drop.
std::optional<ColorSet> ReadDroppedFill(const QByteArray& bytes) {
    return ReadColorSetRecord(
        {reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size())});
}

void PaintFillOverStripes(const ColorSet& fill, CArgbSurface& out, bool blendTexture) {
    const CSize size = out.GetSize();
    const CRect whole(CPoint(0, 0), size);
    CArgbSurface paint(size, CSize(0, 0));
    // A texture wins; otherwise equal colours give a flat fill and different ones a two-colour
    // gradient at fill.angle.
    if (fill.HasTexture()) {
        const auto picture = g_imageCache.Lookup(fill.GetPath());
        const CCachedImage* image = picture.get();
        // When the cache has no image, null pixels with zero width and height are passed.
        const DWORD* pixels = image ? image->GetPixels() : nullptr;
        paint.DrawImage(pixels, whole, pixels ? image->GetWidth() : 0,
                        pixels ? image->GetHeight() : 0, blendTexture, false, 0);
    } else if (fill.color1 == fill.color2) {
        paint.FillRect(whole, fill.color1);
    } else {
        const DWORD colours[2] = {fill.color1, fill.color2};
        paint.SetGradient(colours, 2);
        paint.FillLinearGradient(whole, fill.angle);
    }
    // Compositing over stripes lets a fill's transparency show.
    out.CompositeOverPattern(paint, whole, kStripes);
}

CFillSwatch::CFillSwatch(QWidget* parent) : QAbstractButton(parent) {
    // Both colours equal, so the first paint takes the flat fill branch.
    m_fill.color1 = m_fill.color2 = 0xC0FFFFFF;
    setFocusPolicy(Qt::NoFocus);
}

CFillSwatch::~CFillSwatch() = default;

void CFillSwatch::SetColorSet(const ColorSet& fill) {
    // An equal fill causes no repaint.
    if (fill.IsEqual(m_fill)) return;
    m_fill = fill;
    m_repaint = true;
    repaint();
}

void CFillSwatch::SetColorSetAndNotify(const ColorSet& fill) {
    SetColorSet(fill);
    PostPrivateMessage(parent(), WM_USER_DROP_FILL, reinterpret_cast<intptr_t>(this), 0);
}

void CFillSwatch::CreateSurface() {
    m_surface = std::make_unique<CArgbSurface>(CSize(width(), height()), CSize(0, 0));
    m_repaint = true;
}

void CFillSwatch::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    CreateSurface();
}

void CFillSwatch::paintEvent(QPaintEvent*) {
    // Also covers the first paint and any size change that came without a resize event.
    if (!m_surface || m_surface->GetSize() != CSize(width(), height())) CreateSurface();
    if (m_repaint) {
        PaintFillOverStripes(m_fill, *m_surface, false);
        m_repaint = false;
    }
    QPainter painter(this);
    BlitToDC(painter, *m_surface, 0, 0, width(), height(), 0, 0);
    // The sunken edge of a static swatch.
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(0, 0, width() - 1, 0);
    painter.drawLine(0, 0, 0, height() - 1);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(width() - 1, 1, width() - 1, height() - 1);
    painter.drawLine(1, height() - 1, width() - 1, height() - 1);
}

void CFillSwatch::mousePressEvent(QMouseEvent* event) {
    QAbstractButton::mousePressEvent(event);
    // Only a left press arms the drag.
    if (event->button() != Qt::LeftButton) return;
    m_pressed = true;
    m_pressPoint = event->position().toPoint();
}

void CFillSwatch::mouseReleaseEvent(QMouseEvent* event) {
    QAbstractButton::mouseReleaseEvent(event);
    m_pressed = false;
}

void CFillSwatch::mouseMoveEvent(QMouseEvent* event) {
    QAbstractButton::mouseMoveEvent(event);
    if (!m_pressed) return;
    const QPoint d = event->position().toPoint() - m_pressPoint;
    // Example: pressed at (10, 10) and moved to (16, 10), dx is 6, above 5, so a drag starts.
    if (std::abs(d.x()) > kDragDistance || std::abs(d.y()) > kDragDistance) StartDrag();
}

QMimeData* CFillSwatch::MakeDragData() const {
    auto* data = new QMimeData;
    const std::vector<uint8_t> bytes = m_fill.ToBytes();
    data->setData(ColorSetMime(),
                  QByteArray(reinterpret_cast<const char*>(bytes.data()),
                             static_cast<qsizetype>(bytes.size())));
    // The fill also travels as a catalogue item, so that the catalogue bar keeps it.
    OfferFillAsCatalogueObject(*data, m_fill, DragPicture());
    return data;
}

QImage CFillSwatch::DragPicture() const {
    CArgbSurface icon(CSize(kDragIconSize, kDragIconSize), CSize(0, 0));
    PaintFillOverStripes(m_fill, icon, true);
    int x = 0, y = 0;
    return SurfaceBlock(icon, x, y, kDragIconSize, kDragIconSize, 0, 0);
}

void CFillSwatch::StartDrag() {
    QMimeData* data = MakeDragData();
    const QImage picture = DragPicture();

    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(QPixmap::fromImage(picture));
    drag->setHotSpot(QPoint(kDragIconSize / 2, kDragIconSize / 2));
    // exec blocks until the drop, and the release ending the drag goes to the drag loop, so the
    // pressed and down states are cleared beforehand.
    m_pressed = false;
    setDown(false);
    drag->exec(Qt::CopyAction);
    drag->deleteLater();
}

void CFillSwatch::dragEnterEvent(QDragEnterEvent* event) {
    // Entry is accepted by the same test as each move.
    dragMoveEvent(event);
}

void CFillSwatch::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasFormat(ColorSetMime())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void CFillSwatch::dropEvent(QDropEvent* event) {
    // When the format is absent the bytes are empty and the reader's result decides.
    const std::optional<ColorSet> fill = ReadDroppedFill(event->mimeData()->data(ColorSetMime()));
    if (!fill) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    SetColorSetAndNotify(*fill);
}
