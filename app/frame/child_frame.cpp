/*
 * Hosts one document's view in an MDI subwindow, with rulers above and to the left, and keeps the
 * client area within the output frame's size limits and aspect ratio. FrameMetrics gives the
 * non-client overhead that ApplySizeLimits, ApplyInitialSize and the aspect correction in
 * resizeEvent add to client sizes. resizeEvent compares against the geometry remembered after the
 * last resize or plain move to tell which border was dragged. A filter on the view's viewport
 * resyncs the rulers on each paint and swallows wheel events made with Shift or Ctrl held.
 */
#include "app/frame/child_frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include "app/frame/app_context.h"
#include "app/frame/ruler_bar.h"
#include "app/view/vexal_view.h"
#include "app/view/view_layout.h"
#include "devices/frame_buffer.h"
#include "devices/frame_geometry.h"

namespace {

// Top wins over bottom, and left over right, when both change; dragging the lower-right corner
// changes only bottom and right and gives bottomRight. For an unchanged rectangle found is false,
// and the caller then ignores the returned edge.
SizingEdge EdgeOf(const QRect& before, const QRect& after, bool& found) {
    const bool top = before.top() != after.top();
    const bool bottom = before.bottom() != after.bottom() && !top;
    const bool left = before.left() != after.left();
    const bool right = before.right() != after.right() && !left;
    found = top || bottom || left || right;
    if (top && left) return SizingEdge::topLeft;
    if (top && right) return SizingEdge::topRight;
    if (bottom && left) return SizingEdge::bottomLeft;
    if (bottom && right) return SizingEdge::bottomRight;
    if (top) return SizingEdge::top;
    if (bottom) return SizingEdge::bottom;
    return left ? SizingEdge::left : SizingEdge::right;
}

// CRect's right and bottom are exclusive: QRect(10, 20, 100, 50) becomes 10, 20, 110, 70, not Qt's
// inclusive 109, 69.
CRect ToCRect(const QRect& r) {
    return CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

QRect ToQRect(const CRect& r) {
    return QRect(r.left, r.top, r.Width(), r.Height());
}

}  // namespace

bool CChildFrame::IsHdOutput() {
    return g_outputDevice && g_outputDevice->m_nStandard == 2;
}

CChildFrame::CChildFrame(CVexalDoc* doc, QWidget* parent) : QMdiSubWindow(parent), m_doc(doc) {
    // The window deletes itself when closed, which runs the destructor below.
    setAttribute(Qt::WA_DeleteOnClose);
    const RulerMarkers horizontal = InitialRulerMarkers(g_frameSize.cx, true);
    const RulerMarkers vertical = InitialRulerMarkers(g_frameSize.cy, false);
    auto* client = new QWidget(this);
    auto* grid = new QGridLayout(client);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    // The horizontal ruler spans both grid columns, so it also covers the corner above the
    // vertical ruler.
    m_horzRuler = new CRulerBar(true, 18, horizontal.lower, horizontal.upper, client);
    m_vertRuler = new CRulerBar(false, 2, vertical.lower, vertical.upper, client);
    m_view = new CVexalView(doc, client);
    grid->addWidget(m_horzRuler, 0, 0, 1, 2);
    grid->addWidget(m_vertRuler, 1, 0);
    grid->addWidget(m_view, 1, 1);
    setWidget(client);
    // The filter sees the viewport's paint and wheel events before the view does.
    m_view->viewport()->installEventFilter(this);
    setFocusProxy(m_view);
}

CChildFrame::~CChildFrame() {
    // The context drops the view first, so it never holds a pointer to a deleted view.
    if (g_appContext.GetActiveView() == m_view) g_appContext.SetActiveView(nullptr);
    // The view goes before its document.
    delete m_view;
    m_view = nullptr;
    // Notified last, after the view is gone.
    if (onDestroyed) onDestroyed(this);
}

CSize CChildFrame::FrameMetrics() const {
    const int scroll = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    int borderX = 0, borderY = 0;
    // A shown, unmaximised window gives its real border; otherwise the border is estimated from
    // the style. Example: a frame width of 4, a title bar of 20 and a scrollbar of 16 give 8 + 34
    // = 42 across and 28 + 34 = 62 down.
    if (widget() && widget()->size().isValid() && isVisible() && !isMaximized()) {
        borderX = width() - widget()->width();
        borderY = height() - widget()->height();
    } else {
        const int frame = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this);
        borderX = 2 * frame;
        borderY = 2 * frame + style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    }
    return CSize(borderX + 2 * scroll + 2, borderY + 2 * scroll + 2);
}

void CChildFrame::ApplySizeLimits() {
    if (isMaximized()) {
        // A maximised window carries no limits.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        return;
    }
    const bool hd = IsHdOutput();
    const CSize metrics = FrameMetrics();
    const CSize most = MaximumClientSize(hd), least = MinimumClientSize(hd);
    setMaximumSize(metrics.cx + most.cx, metrics.cy + most.cy);
    setMinimumSize(metrics.cx + least.cx, metrics.cy + least.cy);
}

void CChildFrame::ApplyInitialSize() {
    const CSize metrics = FrameMetrics();
    const CSize client = InitialClientSize(IsHdOutput());
    // Limits are applied first, so the resize lands inside them.
    ApplySizeLimits();
    resize(metrics.cx + client.cx, metrics.cy + client.cy);
}

void CChildFrame::ActivateFrame(QMdiSubWindow* activeBefore) {
    // The first frame, or one opening while the previous frame was maximised, opens maximised with
    // its limits lifted beforehand.
    if (!activeBefore || activeBefore->isMaximized()) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        showMaximized();
    } else {
        show();
    }
    m_view->setFocus();
}

void CChildFrame::closeEvent(QCloseEvent* event) {
    if (canClose && !canClose(this)) {
        event->ignore();
        return;
    }
    canClose = nullptr;  // asked once: a second close while it goes does not ask again
    QMdiSubWindow::closeEvent(event);
}

void CChildFrame::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange) {
        // The limits hold only for a window that is not maximised.
        if (isMaximized()) {
            // Cleared before the base class handles the change, so the limits cannot hold the
            // window below its maximised size.
            setMinimumSize(0, 0);
            setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        }
    }
    QMdiSubWindow::changeEvent(event);
    // Restoring from maximised or minimised reapplies the limits.
    if (event->type() == QEvent::WindowStateChange && !isMaximized() && !isMinimized())
        ApplySizeLimits();
}

void CChildFrame::resizeEvent(QResizeEvent* event) {
    QMdiSubWindow::resizeEvent(event);
    const QRect now = geometry();
    // Only the operator's drag of a border keeps the shape; the edge tells which side follows.
    if (!m_adjusting && !isMaximized() && !isMinimized() && m_lastGeometry.isValid() &&
        (QApplication::mouseButtons() & Qt::LeftButton)) {
        bool found = false;
        const SizingEdge edge = EdgeOf(m_lastGeometry, now, found);
        if (found) {
            const QRect kept = ToQRect(KeepFrameAspect(ToCRect(now), edge, IsHdOutput(), FrameMetrics()));
            if (kept != now) {
                // m_adjusting stops the resize and move that setGeometry raises from being taken
                // as another drag.
                m_adjusting = true;
                setGeometry(kept);
                m_adjusting = false;
            }
        }
    }
    // Remembered after every resize, including a corrected one.
    m_lastGeometry = geometry();
}

void CChildFrame::moveEvent(QMoveEvent* event) {
    QMdiSubWindow::moveEvent(event);
    // A border drag moves and resizes: the resize compares against the old rectangle.
    if (!m_adjusting && geometry().size() == m_lastGeometry.size()) m_lastGeometry = geometry();
}

void CChildFrame::SyncRulers() {
    // Frame pixel 0 and the frame's far edge, in each ruler's own pixels after its inset.
    const DisplayLayout layout = m_view->GetDisplayLayout();
    const CPoint origin = m_view->GetScrollOrigin();
    QWidget* page = m_view->viewport();
    const QPoint topLeft(layout.offset.x, layout.offset.y);
    // Example: a page offset that lands at x 120 in the frame, a ruler at x 20 and an inset of 2
    // make the scale start at 98 and end at 98 plus the displayed width.
    const int x = page->mapTo(this, topLeft).x() - m_horzRuler->mapTo(this, QPoint(0, 0)).x();
    const int y = page->mapTo(this, topLeft).y() - m_vertRuler->mapTo(this, QPoint(0, 0)).y();
    const int startX = x - m_horzRuler->Inset(), startY = y - m_vertRuler->Inset();
    // Compared with the rulers' stored origins before SetRange runs.
    const bool scrolled = m_horzRuler->Scale().origin != origin.x || m_vertRuler->Scale().origin != origin.y;
    const RulerScale& h = m_horzRuler->Scale();
    // Only differing values are pushed, since this runs on every paint of the page.
    if (h.count != g_frameSize.cx || h.scaleStart != startX || h.scaleEnd != startX + layout.size.cx)
        m_horzRuler->SetRange(g_frameSize.cx, startX, startX + layout.size.cx);
    const RulerScale& v = m_vertRuler->Scale();
    if (v.count != g_frameSize.cy || v.scaleStart != startY || v.scaleEnd != startY + layout.size.cy)
        m_vertRuler->SetRange(g_frameSize.cy, startY, startY + layout.size.cy);
    // Both rulers take the new origin when either axis moved.
    if (scrolled) {
        m_horzRuler->SetScrollOrigin(origin.x);
        m_vertRuler->SetScrollOrigin(origin.y);
    }
}

bool CChildFrame::eventFilter(QObject* watched, QEvent* event) {
    // The rulers follow the page's place and scroll position whenever it is drawn.
    if (event->type() == QEvent::Paint && m_view && watched == m_view->viewport()) SyncRulers();
    // The wheel with Shift or Ctrl held does nothing over the page.
    if (event->type() == QEvent::Wheel &&
        (static_cast<QWheelEvent*>(event)->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)))
        return true;
    return QMdiSubWindow::eventFilter(watched, event);
}
