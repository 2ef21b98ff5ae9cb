/*
 * Implements the editing view of one page. It owns a render canvas the page draws into, a scaled
 * display image fed from canvas image 0, the tracker overlay, the caret blink, the object tip and
 * the current text and shape attributes. Changes travel as dirty rectangles: callers mark the
 * canvas or the display, and FlushCanvas re-renders the dirty part, refreshes the display and,
 * while live output feeds the board, copies the canvas out. m_origin is the canvas position being
 * shown, scrolled away from g_pageOrigin by the scroll bars, and display-to-frame conversions go
 * through GetMapping.
 */
#include "app/view/vexal_view.h"

#include <QApplication>
#include <QFocusEvent>
#include <QScrollBar>
#include <algorithm>

#include "app/frame/app_context.h"
#include "app/frame/context_hooks.h"
#include "app/view/caret_blink.h"
#include "app/view/object_tip.h"
#include "app/view/tracker_overlay.h"
#include "app/view/view_hooks.h"
#include "app/view/view_surroundings.h"
#include "devices/frame_buffer.h"
#include "devices/frame_geometry.h"
#include "devices/runtime_state.h"
#include "model/page.h"
#include "model/text_object.h"
#include "model/vexal_doc.h"
#include "playout/playback.h"
#include "render/font_list.h"
#include "render/page_thumbnail.h"
#include "render/render_canvas.h"
#include "render/scaled_preview.h"

namespace {

// The face new text starts in: Arial, or what the font list takes for it.
constexpr uint32_t kDefaultFontId = 608280276;

// The constructor adds each view here and the destructor removes it; UpdateAllViewsOf walks the
// list.
std::vector<CVexalView*>& AllViews() {
    static std::vector<CVexalView*> views;
    return views;
}

// Both colours of the set are the same, which gives a flat fill.
ColorSet FlatFill(uint32_t colour) {
    ColorSet fill;
    fill.color1 = fill.color2 = colour;
    return fill;
}

// True only for an output device of standard 2; with no device it is false.
bool IsHdDevice() {
    return g_outputDevice && g_outputDevice->m_nStandard == 2;
}

// Live output copies the view's canvas to the board while no run holds it.
bool FeedsOutput() {
    return g_sysState.bLiveOutput && !g_playback.HasPages();
}

}  // namespace

// The range of new undo steps while no page list offers one (view_undo.cpp).
void InstallCurrentPageRange();

CVexalView::CVexalView(CVexalDoc* doc, QWidget* parent)
    : QAbstractScrollArea(parent),
      m_doc(doc),
      m_guidesShown(g_sysState.bShowGuides != 0),
      m_gridShown(g_sysState.bShowGrid != 0),
      m_canvas(std::make_unique<CRenderCanvas>(g_frameSize, g_canvasMargin, RenderPurpose::editor)),
      m_display(std::make_unique<CScaledPreview>(
          CSize(CScaledPreview::kMaxWidth, CScaledPreview::kMaxHeight))),
      m_charAttr(std::make_unique<CCharAttr>()),
      m_textFill(std::make_unique<CColorAttr>()),
      m_shapeAttr(std::make_unique<CShapeAttr>()),
      m_shapeFill(std::make_unique<CColorAttr>()),
      m_tip(std::make_unique<CObjectTip>(this)),
      m_blink(std::make_unique<CCaretBlink>([this] { RepaintCaret(); })),
      m_trackers(std::make_unique<CTrackerOverlay>(
          [this](const CRect& area, bool ellipse) { RepaintTrackers(area, ellipse); })) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(true);
    setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The display is made once at the largest preview size and only resized afterwards.
    m_display->SetSource(&m_canvas->GetImage(0));
    AllViews().push_back(this);
    InstallCurrentPageRange();
    ApplyDefaultAttributes();
    m_scrollSize = g_frameSize;
    // The layout is first computed from the viewport's size at construction, and resizeEvent
    // computes it again.
    m_layout = ComputeDisplayLayout(CSize(viewport()->width(), viewport()->height()), IsHdDevice());
    m_display->SetSize(m_layout.size);
    // A document with pages shows its first one at once; OnInitialUpdate makes the view the
    // active one.
    if (m_doc && m_doc->GetPageCount() > 0) SetCurrentPage(0);
}

// The view unhooks itself from its page only while the page still points at it, then from the
// registry and from the active-view slot.
CVexalView::~CVexalView() {
    if (m_page) {
        m_page->SetCurrentObject(nullptr);
        if (m_page->GetView() == this) m_page->SetView(nullptr);
    }
    auto& views = AllViews();
    views.erase(std::remove(views.begin(), views.end(), this), views.end());
    if (g_appContext.GetActiveView() == this) g_appContext.SetActiveView(nullptr);
}

// With fonts listed, the face is taken from the entry FindId returns for the default id; with an
// empty list the raw id is kept. The shape fill copies the text fill's three flat sets.
void CVexalView::ApplyDefaultAttributes() {
    uint32_t face = kDefaultFontId;
    if (g_fontList.GetCount() > 0)
        face = g_fontList.GetAt(g_fontList.FindId(kDefaultFontId)).GetFontId();
    m_charAttr->Set(face, 0, 0, 0, 40, 100, 0, 8, 0, 2, CEdgeShadowAttr::kHardBorder, 3, 0, 3, 5);
    m_shapeAttr->Set(CShapeAttr::kRectangle, 10, 0, CEdgeShadowAttr::kHardBorder, 3, 0, 3, 5);
    m_textFill->SetAll(FlatFill(0xFFE5E5E5u), FlatFill(0xFF252525u), FlatFill(0xA0000000u));
    m_shapeFill->SetAll(m_textFill->GetColorSet(0), m_textFill->GetColorSet(1),
                        m_textFill->GetColorSet(2));
}

// The defaults are applied again, and the view becomes the active one at the first page.
void CVexalView::OnInitialUpdate() {
    m_scrollSize = g_frameSize;
    ApplyDefaultAttributes();
    g_appContext.SetActiveView(this);
    g_appContext.GoToFirstPage();
    UpdateScrollBars();
}

ViewMapping CVexalView::GetMapping() const {
    return ViewMapping{g_frameSize, m_layout.size, m_layout.offset, m_origin};
}

CPoint CVexalView::FramePoint(QPoint p) const {
    return GetMapping().ToFrame(CPoint(p.x(), p.y()));
}

// Only objects of the text family count; any other object, or no page, gives null.
CTextObject* CVexalView::CurrentText() const {
    if (!m_page) return nullptr;
    CPageObject* current = m_page->GetCurrentObject();
    return current && current->IsTextFamily() ? static_cast<CTextObject*>(current) : nullptr;
}

// Trackers and any drag are dropped and the object is deselected before the thumbnail update, so
// the thumbnail is taken from the page as deselected.
void CVexalView::LeavePage() {
    if (!m_page) return;
    m_trackers->Clear();
    m_track = Tracking{};
    m_page->SetCurrentObject(nullptr);
    m_page->DoObjectCommand(CMD_DESELECT);
    UpdatePageThumbnail();
    if (m_page->GetView() == this) m_page->SetView(nullptr);
    m_page = nullptr;
}

bool CVexalView::IsShowing(int n) const {
    // Pages inserted or removed in front of the shown page move it away from its index.
    return m_doc && m_page && n == m_currentPage && n < m_doc->GetPageCount() &&
           m_doc->GetPage(n) == m_page;
}

// An index past the end becomes an append at the count. With 5 pages, SetCurrentPage(9) makes and
// shows a new page 5, unless the document is on air, when the call returns with nothing changed.
// The undo step is recorded only when not restoring and when the new page is not the first. Asking
// for the page already shown skips all of this and only rechecks external files and the status.
void CVexalView::SetCurrentPage(int n) {
    if (!m_doc || n < 0) return;
    if (!IsShowing(n)) {
        const int count = m_doc->GetPageCount();
        if (n >= count) {
            n = count;
            if (m_doc->IsOnAir()) return;
        }
        LeavePage();
        m_currentPage = n;
        if (n == count) {
            if (!m_doc->IsRestoring() && n > 0) m_doc->RecordUndo(UNDO_INSERT, n);
            m_doc->GetPages().InsertNewPage(n);
            m_doc->SetModifiedFlag(true);
            g_appContext.UpdatePageCount();
        }
        m_page = m_doc->GetPage(n);
        m_page->SetView(this);
        // A newly shown page starts unscrolled at g_pageOrigin, with the whole frame and the whole
        // display marked dirty.
        CArgbSurface& canvas = m_canvas->GetImage(0);
        canvas.SetOrigin(g_pageOrigin, false);
        m_origin = g_pageOrigin;
        canvas.AddDirtyRect(g_frameRect);
        m_display->GetImage().AddDirtyRect(CRect(g_pageOrigin, m_display->GetSize()));
        const int type = m_page->GetEffect().type;
        if (type == PAGE_ROLL || type == PAGE_CRAWL)
            m_page->GetThumbnail().AddDirtyRect(g_frameRect);
        UpdateScrollExtent(m_origin, type);
        // The canvas is flushed right away only while the preview is shown; otherwise it is drawn
        // at the next flush.
        if (m_previewShown) FlushCanvas();
        viewport()->update();
    }
    if (m_page) m_page->CheckExternalFiles(false);
    ShowStatus();
}

// The effect is copied and the view returns to the page origin, since the scroll extent depends on
// the page type.
void CVexalView::SyncPageEffect() {
    if (!m_page) return;
    m_effect.CopyFrom(m_page->GetEffect());
    UpdateScrollExtent(g_pageOrigin, m_effect.type);
    ScrollToOrigin(g_pageOrigin);
}

void CVexalView::UpdateAllViewsOf(CVexalDoc* doc) {
    for (CVexalView* view : AllViews())
        if (view->m_doc == doc) view->RedrawAll();
}

// This is the frame rectangle shifted by the scroll offset: an origin 40 px below g_pageOrigin
// moves g_frameRect down 40.
CRect CVexalView::CanvasFrame() const {
    CRect frame = g_frameRect;
    frame.OffsetRect(m_origin - g_pageOrigin);
    return frame;
}

void CVexalView::RedrawAll() {
    m_display->GetImage().AddDirtyRect(CRect(g_pageOrigin, m_display->GetSize()));
    const CRect frame = CanvasFrame();
    m_canvas->GetImage(0).AddDirtyRect(frame);
    if (m_page) m_page->GetThumbnail().AddDirtyRect(frame);
    FlushCanvas();
    viewport()->update();
}

// Switching purpose marks the whole visible frame dirty, so the canvas is redrawn fully in the new
// purpose. Only the dirty part inside the image is cleared to 0 and rendered under a clip; an
// empty intersection renders nothing. The dirty rectangle is cleared either way, and the display
// renders only when its own dirty rectangle is not empty.
void CVexalView::FlushCanvas() {
    CArgbSurface& canvas = m_canvas->GetImage(0);
    // What the board gets must not show a missing picture's placeholder: while the canvas
    // feeds the board it is drawn as for the output, all of it.
    const bool feeds = FeedsOutput();
    const RenderPurpose purpose = feeds ? RenderPurpose::output : RenderPurpose::editor;
    if (m_canvas->GetPurpose() != purpose) {
        m_canvas->SetPurpose(purpose);
        canvas.AddDirtyRect(CanvasFrame());
        viewport()->update();  // the change shows whoever asked for the flush
    }
    CRect dirty;
    if (dirty.IntersectRect(canvas.GetDirtyRect(), canvas.GetImageRect())) {
        canvas.SetClip(dirty);
        canvas.FillRect(dirty, 0);
        if (m_page) m_page->Render(*m_canvas, RENDER_ALL);
        ++m_canvasRenders;
        m_display->TrackSourceDirty();
        if (feeds) CopyCanvasToOutput();
        canvas.ResetClip();
    }
    canvas.ClearDirtyRect();
    if (!m_display->GetImage().GetDirtyRect().IsRectEmpty()) m_display->Render();
    if (m_previewShown)
        if (IPreviewHost* host = GetPreviewHost()) host->RepaintPreview();
}

// The canvas is flushed first so the thumbnail copies an up-to-date canvas.
void CVexalView::UpdatePageThumbnail() {
    if (!m_page) return;
    FlushCanvas();
    m_page->GetThumbnail().Update(m_canvas->GetImage(0));
}

void CVexalView::CopyCanvasToOutput() {
    m_canvas->GetImage(0).CopyToDevice(0, 0, g_frameSize.cx, g_frameSize.cy, m_origin.x,
                                       m_origin.y);
}

void CVexalView::InvalidatePageRect(const CRect& rect) {
    const CRect r = GetMapping().InvalidArea(rect);
    viewport()->update(QRect(r.left, r.top, r.Width(), r.Height()));
}

// The rectangle is in canvas coordinates, and shifting it by -m_origin makes it relative to the
// shown frame for the viewport. With origin (100, 50), a rectangle at left 120, top 60 becomes
// left 20, top 10.
void CVexalView::AddCanvasDirtyRect(const CRect& pageRect) {
    m_canvas->GetImage(0).AddDirtyRect(pageRect);
    CRect local = pageRect;
    local.OffsetRect(CPoint(0, 0) - m_origin);
    InvalidatePageRect(local);
}

// The rectangle is inflated by 2 px around the outline. Ellipses, and rectangles at most 12 px (3
// × kEdge) wide or high, repaint whole. Larger rectangles repaint four 4 px strips: a 104 × 64
// inflated rectangle gives two 104 × 4 strips and two 4 × 64 strips.
void CVexalView::RepaintTrackers(const CRect& frameArea, bool ellipse) {
    CRect r = GetMapping().ToDisplayRect(frameArea);
    r.InflateRect(2, 2);
    constexpr int kEdge = 4;
    if (ellipse || r.Width() <= 3 * kEdge || r.Height() <= 3 * kEdge) {
        viewport()->update(QRect(r.left, r.top, r.Width(), r.Height()));
        return;
    }
    // A rectangle's outline: only its four edges change.
    QRegion edges;
    edges += QRect(r.left, r.top, r.Width(), kEdge);
    edges += QRect(r.left, r.bottom - kEdge, r.Width(), kEdge);
    edges += QRect(r.left, r.top, kEdge, r.Height());
    edges += QRect(r.right - kEdge, r.top, kEdge, r.Height());
    viewport()->update(edges);
}

// Scrolling.

void CVexalView::UpdateScrollExtent(CPoint origin, int pageType) {
    // The extent depends on the origin, the page type and the bounds of the objects; the line step
    // is fixed at 27.
    const CRect objects = m_page ? m_page->GetObjectsRect() : CRect();
    m_scrollSize = ComputeScrollSize(origin, pageType, g_frameSize, objects);
    m_lineSize = 27;
    UpdateScrollBars();
}

// m_settingBars keeps scrollContentsBy from treating these value changes as the operator
// scrolling. Each range is how far the scroll size exceeds one frame, and never negative: a scroll
// height of 1500 with a 1080 frame gives 0 to 420. The bar values are the origin's offset from
// g_pageOrigin.
void CVexalView::UpdateScrollBars() {
    m_settingBars = true;
    const int hmax = std::max(0, m_scrollSize.cx - g_frameSize.cx);
    const int vmax = std::max(0, m_scrollSize.cy - g_frameSize.cy);
    horizontalScrollBar()->setRange(0, hmax);
    horizontalScrollBar()->setPageStep(g_frameSize.cx);
    horizontalScrollBar()->setSingleStep(m_lineSize);
    verticalScrollBar()->setRange(0, vmax);
    verticalScrollBar()->setPageStep(g_frameSize.cy);
    verticalScrollBar()->setSingleStep(m_lineSize);
    horizontalScrollBar()->setValue(m_origin.x - g_pageOrigin.x);
    verticalScrollBar()->setValue(m_origin.y - g_pageOrigin.y);
    m_settingBars = false;
}

// The deltas Qt passes are ignored, and the origin is worked out again from the bar values.
void CVexalView::scrollContentsBy(int, int) {
    if (m_settingBars) return;
    const CPoint origin(g_pageOrigin.x + horizontalScrollBar()->value(),
                        g_pageOrigin.y + verticalScrollBar()->value());
    if (origin == m_origin) return;
    ScrollToOrigin(origin);
    // The range grows while the operator scrolls on.
    if (m_page) UpdateScrollExtent(m_origin, m_page->GetEffect().type);
    PlaceCaret();
}

// An axis moves only if its bar has a range, and it is clamped between g_pageOrigin and
// g_pageOrigin plus the bar maximum. With a maximum of 420 at offset 400, dy 50 stops at 420. The
// bars are then set to match, with m_settingBars holding back the echo.
void CVexalView::OnScrollBy(int dx, int dy) {
    CPoint origin = m_origin;
    if (horizontalScrollBar()->maximum() > 0)
        origin.x = std::clamp(origin.x + dx, g_pageOrigin.x,
                              g_pageOrigin.x + horizontalScrollBar()->maximum());
    if (verticalScrollBar()->maximum() > 0)
        origin.y = std::clamp(origin.y + dy, g_pageOrigin.y,
                              g_pageOrigin.y + verticalScrollBar()->maximum());
    if (origin == m_origin) return;
    ScrollToOrigin(origin);
    UpdateScrollBars();
    PlaceCaret();
}

void CVexalView::ScrollToOrigin(CPoint origin) {
    // The rulers follow the origin when the view paints (the child frame watches it).
    m_canvas->GetImage(0).SetOrigin(origin, true);
    m_origin = origin;
    m_display->GetImage().AddDirtyRect(CRect(g_pageOrigin, m_display->GetSize()));
    if (m_page) m_page->GetThumbnail().AddDirtyRect(CanvasFrame());
    viewport()->update();
}

void CVexalView::wheelEvent(QWheelEvent* event) {
    event->accept();
    // A wheel turn with Shift or Control is accepted but does not scroll.
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) return;
    // The wheel scrolls vertically whenever there is vertical range, and horizontally otherwise,
    // with a page of one frame's height or width.
    const bool vertical = verticalScrollBar()->maximum() > 0;
    const int page = vertical ? g_frameSize.cy : g_frameSize.cx;
    const int distance = WheelScrollDistance(event->angleDelta().y(),
                                             QApplication::wheelScrollLines(), m_lineSize, page);
    if (distance == 0) return;
    if (vertical) {
        OnScrollBy(0, distance);
    } else {
        OnScrollBy(distance, 0);
    }
    // Seen at once, not at the next paint.
    viewport()->repaint();
}

void CVexalView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The layout is computed again for the new viewport, then the bars and the caret follow it.
    m_layout = ComputeDisplayLayout(CSize(viewport()->width(), viewport()->height()), IsHdDevice());
    m_display->SetSize(m_layout.size);
    UpdateScrollBars();
    PlaceCaret();
    viewport()->update();
}

// Overlay flags.

void CVexalView::SetGuidesShown(bool shown) {
    m_guidesShown = shown;
    viewport()->update();
}

void CVexalView::SetGridShown(bool shown) {
    m_gridShown = shown;
    viewport()->update();
}

// Focus.

void CVexalView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    m_hasFocus = true;
    // A closing menu hands the focus back without the operator coming back to the view: a
    // range marked in the page list stays for the command just chosen.
    if (event->reason() != Qt::PopupFocusReason) {
        // The page list and the preview window come back to this view's page in any case.
        if (g_appContext.GetActiveView() != this)
            g_appContext.SetActiveView(this);
        else
            g_appContext.FollowActiveView();
        // FlushCanvas copies to the board only when it renders something dirty, so this explicit
        // copy sends the frame even when nothing was dirty.
        if (FeedsOutput()) {
            FlushCanvas();
            CopyCanvasToOutput();
        }
    }
    PlaceCaret();
    m_blink->Restart();
    ShowStatus();
}

void CVexalView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    m_hasFocus = false;
    m_blink->Stop();
    // The caret area is repainted so it is drawn again now that the view has lost focus.
    RepaintCaret();
    // Losing the focus ends a drag like losing the mouse.
    if (m_track.mode) CancelTracking();
    // The button states are reset, so the next press starts fresh.
    m_leftDown = m_rightHeld = false;
}

void CVexalView::RefreshAttributeSheet() {
    if (IAttributeSheet* sheet = g_appContext.GetAttributeSheet()) sheet->RefreshAll(this);
}

// Caret.

void CVexalView::SetTextCaret(CPoint pagePoint, int ascent, int descent) {
    // The caret is kept in page coordinates, and PlaceCaret turns it into a viewport rectangle.
    m_caretPoint = pagePoint;
    m_caretAscent = ascent;
    m_caretDescent = descent;
    PlaceCaret();
}

// An unchanged rectangle does nothing. Otherwise the old and new areas are both repainted, the
// blink restarts while focused, and updateMicroFocus passes the new position to the input method.
void CVexalView::PlaceCaret() {
    const CRect old = m_caretRect;
    m_caretRect = ComputeCaretRect(GetMapping(), m_caretAscent, m_caretDescent, m_caretPoint);
    if (old == m_caretRect) return;
    viewport()->update(QRect(old.left, old.top, old.Width(), old.Height()));
    RepaintCaret();
    // A caret that moved is seen at once.
    if (hasFocus()) m_blink->Restart();
    updateMicroFocus();
}

void CVexalView::RepaintCaret() {
    viewport()->update(
        QRect(m_caretRect.left, m_caretRect.top, m_caretRect.Width(), m_caretRect.Height()));
}

bool CVexalView::IsCaretVisible() const {
    // The caret can be seen only while it is shown and the view has focus; being lit also needs
    // the blink's lit phase.
    return m_caretShown && hasFocus();
}

bool CVexalView::IsCaretLit() const {
    return IsCaretVisible() && m_blink->IsLit();
}

void CVexalView::ShowTextCaret() {
    // A repeat call changes nothing and repaints nothing; HideTextCaret behaves the same way.
    if (m_caretShown) return;
    m_caretShown = true;
    if (hasFocus()) m_blink->Restart();
    RepaintCaret();
}

void CVexalView::HideTextCaret() {
    if (!m_caretShown) return;
    m_caretShown = false;
    RepaintCaret();
}

// The scroll is computed relative to g_pageOrigin and converted back. The extent is updated for
// the new origin before scrolling, so the bars' range can hold the new value.
void CVexalView::EnsureCaretVisible(CPoint caret) {
    if (!m_page) return;
    const int type = m_page->GetEffect().type;
    const CPoint origin = ComputeCaretScroll(m_origin - g_pageOrigin, g_frameSize, type, caret,
                                             m_caretAscent, m_caretDescent) +
                          g_pageOrigin;
    if (origin == m_origin) return;
    UpdateScrollExtent(origin, type);
    ScrollToOrigin(origin);
    UpdateScrollBars();
}

// Current attributes.

void CVexalView::SetCurrentCharAttr(const CCharAttr& attr) {
    // Equal attributes refresh nothing; the fill setters below have no equality test and always
    // refresh.
    if (attr.IsEqual(*m_charAttr)) return;
    m_charAttr->Assign(attr);
    RefreshAttributeSheet();
}

void CVexalView::SetCurrentTextFill(const CColorAttr& fill) {
    m_textFill->SetAll(fill.GetColorSet(0), fill.GetColorSet(1), fill.GetColorSet(2));
    RefreshAttributeSheet();
}

void CVexalView::SetCurrentShapeAttr(const CShapeAttr& attr) {
    if (attr.IsEqual(*m_shapeAttr)) return;
    m_shapeAttr->Assign(attr);
    RefreshAttributeSheet();
}

void CVexalView::SetCurrentShapeFill(const CColorAttr& fill) {
    m_shapeFill->SetAll(fill.GetColorSet(0), fill.GetColorSet(1), fill.GetColorSet(2));
    RefreshAttributeSheet();
}

void CVexalView::SetColorPaneTarget(int target) {
    m_colorPaneTarget = target;
    RefreshAttributeSheet();
}

// Status.

QString CVexalView::GetStatusText(int pane) const {
    // Pane 1 shows the one-based board number, and pane 2 the one-based page and the page count (0
    // without a document). Pane 3 shows the current object's area: its tracking rectangle during a
    // started drag, otherwise its page frame. Other panes, or no current object, give empty text.
    switch (pane) {
        case 1:
            return QStringLiteral("Board No. : %1").arg(g_sysState.nBoard + 1);
        case 2:
            return QStringLiteral("Page %1 / %2")
                .arg(m_currentPage + 1)
                .arg(m_doc ? m_doc->GetPageCount() : 0);
        case 3: {
            CPageObject* current = m_page ? m_page->GetCurrentObject() : nullptr;
            if (!current) return QString();
            CRect r =
                m_track.mode && m_track.dragStarted ? current->GetTracking() : current->PageFrame();
            return QStringLiteral("Area = (%1, %2, %3, %4)")
                .arg(r.left)
                .arg(r.top)
                .arg(r.right)
                .arg(r.bottom);
        }
        default:
            return QString();
    }
}

void CVexalView::ShowStatus() {
    // The status bar speaks for the active document, wherever the focus is.
    if (g_appContext.GetActiveView() != this) return;
    for (int pane = 1; pane <= 3; ++pane)
        viewsurroundings::SetStatusPane(pane, GetStatusText(pane));
    emit statusChanged();
}

// Shift asks to keep the aspect and Control asks for a symmetric resize; pressing both sets both
// flags.
int CVexalView::KeyFlags(Qt::KeyboardModifiers modifiers) {
    int flags = 0;
    if (modifiers & Qt::ShiftModifier) flags |= RESIZE_KEEP_ASPECT;
    if (modifiers & Qt::ControlModifier) flags |= RESIZE_SYMMETRIC;
    return flags;
}
