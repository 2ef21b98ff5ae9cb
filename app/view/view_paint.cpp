// Painting: the display image for the exposed part, then the grid, the border and the
// workspace around it, the guides, the selection marks, the trackers and the caret.
#include <QPaintEvent>
#include <QPainter>

#include "app/common/surface_blit.h"
#include "app/view/tracker_overlay.h"
#include "app/view/vexal_view.h"
#include "app/view/view_mark_painter.h"
#include "devices/frame_geometry.h"
#include "devices/options.h"
#include "model/page.h"
#include "render/page_thumbnail.h"
#include "render/render_canvas.h"
#include "render/scaled_preview.h"

namespace {

QRect ToQRect(const CRect& r) {
    return QRect(r.left, r.top, r.Width(), r.Height());
}

}  // namespace

void CVexalView::paintEvent(QPaintEvent* event) {
    // A missing picture shows its placeholder, drawn again on every paint until found.
    if (m_page && !m_page->HasAllExternalFiles()) {
        const CRect frame = CanvasFrame();
        // Marks the whole canvas frame dirty in canvas image 0 and in the thumbnail, so
        // FlushCanvas draws them again.
        m_canvas->GetImage(0).AddDirtyRect(frame);
        m_page->GetThumbnail().AddDirtyRect(frame);
    }
    // Flushing comes first so the display image is current before it is copied.
    FlushCanvas();
    QPainter painter(viewport());
    const QRect display(m_layout.offset.x, m_layout.offset.y, m_layout.size.cx, m_layout.size.cy);
    const CArgbSurface& image = m_display->GetImage();
    // Only exposed parts inside the display are copied. The source position is the page origin
    // plus the offset within the display: with the display at (40,30), an exposed part at (50,30)
    // reads from g_pageOrigin.x + 10.
    for (const QRect& exposed : event->region()) {
        const QRect part = exposed & display;
        if (part.isEmpty()) continue;
        BlitToDC(painter, image, part.x(), part.y(), part.width(), part.height(),
                 g_pageOrigin.x + part.x() - display.x(), g_pageOrigin.y + part.y() - display.y());
    }
    if (m_gridShown) PaintGrid(painter);
    // The workspace around the display, with a black line at its edge.
    QRegion outside = QRegion(viewport()->rect()) - QRegion(display);
    painter.save();
    painter.setClipRegion(outside);
    // The clip keeps the dark fill off the display. The border rectangle reaches one pixel outside
    // each side, so it lands in the workspace.
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Dark));
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(display.adjusted(-1, -1, 0, 0));
    painter.restore();
    PaintOverlays(painter, display);
    // Whatever changed what is painted (typing, dragging, another page) shows in the status.
    ShowStatus();
}

void CVexalView::PaintGrid(QPainter& painter) {
    painter.save();
    painter.setPen(QColor(0, 255, 255));
    // Clamping to 1 prevents division by zero for an empty frame.
    const int fw = std::max(1, g_frameSize.cx), fh = std::max(1, g_frameSize.cy);
    for (const CPoint& p :
         ComputeGridPoints(g_frameSize, g_options.GridWidth, g_options.GridHeight)) {
        // Grid points scale by integer division. For example, a 720-wide frame shown 360 wide puts
        // x=100 at offset.x + 50.
        const int x = m_layout.offset.x + p.x * m_layout.size.cx / fw;
        const int y = m_layout.offset.y + p.y * m_layout.size.cy / fh;
        // Each grid point is drawn as a five-pixel plus sign.
        const QPoint points[5] = {{x, y}, {x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
        painter.drawPoints(points, 5);
    }
    painter.restore();
}

void CVexalView::PaintGuides(QPainter& painter) {
    const ViewMapping m = GetMapping();
    const int W = g_frameSize.cx, H = g_frameSize.cy;
    painter.save();
    painter.setPen(QPen(QColor(0, 255, 255), 1));
    painter.setBrush(Qt::NoBrush);
    if (g_options.SafeArea) {
        CRect safe(m_origin, g_frameSize);
        // The safe area is inset by a tenth of the frame on each side; for 720 by 486 that is 72
        // and 48.
        safe.DeflateRect(W / 10, H / 10);
        const CRect r = m.ToDisplayRect(safe);
        painter.drawRect(QRect(r.left, r.top, r.Width() - 1, r.Height() - 1));
    }
    if (g_options.VerticalCenter) {
        const CPoint a = m.ToDisplay(CPoint(m_origin.x + W / 2, m_origin.y));
        const CPoint b = m.ToDisplay(CPoint(m_origin.x + W / 2, m_origin.y + H));
        // The end point is pulled back one pixel because b lies one past the frame's bottom edge.
        painter.drawLine(a.x, a.y, b.x, b.y - 1);
    }
    if (g_options.HorizontalCenter) {
        const CPoint a = m.ToDisplay(CPoint(m_origin.x, m_origin.y + H / 2));
        const CPoint b = m.ToDisplay(CPoint(m_origin.x + W, m_origin.y + H / 2));
        painter.drawLine(a.x, a.y, b.x - 1, b.y);
    }
    painter.restore();
}

void CVexalView::PaintOverlays(QPainter& painter, const QRect& display) {
    painter.save();
    // Clipping to the display keeps overlays off the workspace. Layers go in order: guides,
    // selections, trackers, marquee, and the caret last.
    painter.setClipRect(display);
    if (m_guidesShown) PaintGuides(painter);
    CViewMarkPainter marks(painter, GetMapping());
    if (m_page) m_page->DrawSelections(marks);
    for (const CTrackerOverlay::Shape& s : m_trackers->GetShapes()) {
        if (s.ellipse) {
            marks.XorTrackerEllipse(s.rect);
        } else {
            marks.XorTrackerRect(s.rect);
        }
    }
    if (!m_trackers->GetMarquee().IsRectEmpty()) marks.XorTrackerRect(m_trackers->GetMarquee());
    if (IsCaretLit()) {
        // Difference with white inverts the pixels under the caret, so it shows on any colour.
        painter.setCompositionMode(QPainter::CompositionMode_Difference);
        painter.fillRect(ToQRect(m_caretRect), Qt::white);
    }
    painter.restore();
}
