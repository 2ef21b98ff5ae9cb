/*
 * Keeps the geometry and selection state every page object shares and turns it into repaints, hit
 * tests and drag results. Frame and bounds are relative to the position, while the tracking
 * rectangle is in page coordinates; PageFrame and PageBounds add the position. A drag calls
 * TrackStep on each move and EndTrack at its end, both recomputing the tracking rectangle, which
 * CMD_APPLY_TRACK or Duplicate then turns into a frame. Selection spreads along the group chain,
 * and geometry changes repaint the page and any view through Invalidate and InvalidateOnView.
 */
#include "model/page_object.h"

#include <cstdlib>

#include "devices/frame_geometry.h"
#include "devices/runtime_state.h"
#include "model/doc_version.h"
#include "model/editor_hooks.h"
#include "model/page.h"
#include "model/page_array.h"
#include "platform/fw_archive.h"

CPageObject::CPageObject(CPage* page) : CPageObject(page, g_pageOrigin) {}

CPageObject::CPageObject(CPage* page, CPoint position) : m_page(page), m_pos(position) {}

CPageObject::~CPageObject() {
    // Two nulls splice the object out of its chain, joining its neighbours to each other so none
    // points at a destroyed object.
    SetGroupLinks(nullptr, nullptr);
    // Never leave a dangling entry in a layer.
    if (m_page) m_page->RemoveObject(this);
}

// Stores x, y and the frame's four edges as six ints. Loading checks all six before assigning, so
// a corrupt record throws with the object unchanged; a loaded object is placed and unselected
// whatever flags it had.
void CPageObject::Serialize(platform::FwArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteInt(m_pos.x);
        ar.WriteInt(m_pos.y);
        ar.WriteInt(m_frame.left);
        ar.WriteInt(m_frame.top);
        ar.WriteInt(m_frame.right);
        ar.WriteInt(m_frame.bottom);
        return;
    }
    int32_t v[6];
    for (int32_t& value : v) {
        value = ar.ReadInt();
        if (value < -kMaxCoordinate || value > kMaxCoordinate) {
            throw platform::ArchiveException(platform::ArchiveException::generic);
        }
    }
    m_pos = CPoint(v[0], v[1]);
    m_frame = CRect(v[2], v[3], v[4], v[5]);
    // Older documents kept a second rectangle here that nothing uses any more.
    if (DocVersionOf(ar) < 7) ar.Skip(16);
    m_flags = OBJ_PLACED;
}

void CPageObject::RecalcBounds() {
    if (TestFlags(OBJ_SELECTED)) {
        m_bounds = m_frame;
        m_bounds.InflateRect(kSelectionMargin, kSelectionMargin);
    } else {
        m_bounds.SetRectEmpty();
    }
}

namespace {

// Handles run clockwise from the top-left: 1 top-left, 2 top, 3 top-right, 4 right, 5
// bottom-right, 6 bottom, 7 bottom-left, 8 left; a corner moves two edges, a side handle one.
bool MovesTop(int h) {
    return h >= 1 && h <= 3;
}
bool MovesBottom(int h) {
    return h >= 5 && h <= 7;
}
bool MovesRight(int h) {
    return h >= 3 && h <= 5;
}
bool MovesLeft(int h) {
    return h == 7 || h == 8 || h == 1;
}

// |magnitude| with the sign of `sign` (0 counts as positive).
int64_t WithSign(int64_t magnitude, int64_t sign) {
    magnitude = std::llabs(magnitude);
    return sign < 0 ? -magnitude : magnitude;
}

// The half extent is added as a double and truncated toward zero, e.g. centre 10 and extent 5 give
// 7 for direction -1 and 12 for +1, keeping the full extent of 5.
int TruncHalf(int centre, int64_t extent, int direction) {
    return static_cast<int>(centre + direction * (static_cast<double>(extent) / 2.0));
}

}  // namespace

// Starts again from the page frame on each call, so dx and dy are the whole drag offset, not a
// step.
void CPageObject::ResizeByHandle(int dx, int dy, int handle, int flags) {
    const CRect f = PageFrame();
    CRect& t = m_tracking;
    t = f;
    if (handle == 0) {
        t.OffsetRect(dx, dy);
        return;
    }
    if (MovesTop(handle)) t.top += dy;
    if (MovesBottom(handle)) t.bottom += dy;
    if (MovesRight(handle)) t.right += dx;
    if (MovesLeft(handle)) t.left += dx;
    // The opposite edge moves the other way, so the frame changes about its centre: dragging the
    // right handle by 10 also moves the left edge by -10.
    const bool symmetric = (flags & RESIZE_SYMMETRIC) != 0;
    if (symmetric) {
        if (MovesTop(handle)) t.bottom -= dy;
        if (MovesBottom(handle)) t.top -= dy;
        if (MovesRight(handle)) t.left -= dx;
        if (MovesLeft(handle)) t.right -= dx;
    }
    if (!(flags & RESIZE_KEEP_ASPECT)) return;

    // The point the aspect fix keeps still: the frame centre when symmetric, otherwise the edge
    // opposite each moved edge; a side handle keeps the centre on the axis it does not move.
    int cx = (f.left + f.right) / 2;
    int cy = (f.top + f.bottom) / 2;
    if (!symmetric) {
        if (MovesTop(handle)) cy = f.bottom;
        if (MovesBottom(handle)) cy = f.top;
        if (MovesRight(handle)) cx = f.left;
        if (MovesLeft(handle)) cx = f.right;
    }
    // An empty frame has no ratio to keep, so one made from the frame size is used, which also
    // keeps the divisions below away from zero.
    int64_t w0 = f.Width(), h0 = f.Height();
    if (w0 == 0 || h0 == 0) {
        w0 = 3 * static_cast<int64_t>(g_frameSize.cx);
        h0 = 4 * static_cast<int64_t>(g_frameSize.cy);
    }
    const int64_t W = t.Width(), H = t.Height();
    bool adjustHeight;
    // Side handles 4 and 8 change the width and the height follows; 2 and 6 the reverse. At a
    // corner the larger relative change leads. Example: frame (0,0,100,50), handle 5 dragged by
    // (20,0): W 120, H 50, and 6000 > 5000, so the height becomes 120·50/100 = 60 below the anchor
    // 0, giving (0,0,120,60).
    if (handle == 4 || handle == 8) {
        adjustHeight = true;
    } else if (handle == 2 || handle == 6) {
        adjustHeight = false;
    } else {
        adjustHeight = std::llabs(W * h0) > std::llabs(H * w0);
    }
    if (adjustHeight) {
        // The new extent takes the sign of the dragged one, so a rectangle pulled past its anchor
        // stays inverted.
        const int64_t r = WithSign(W * h0 / w0, H);
        if (symmetric || handle == 4 || handle == 8) {
            t.top = TruncHalf(cy, r, -1);
            t.bottom = TruncHalf(cy, r, 1);
        } else if (MovesTop(handle)) {
            t.top = static_cast<int>(cy - r);
        } else {
            t.bottom = static_cast<int>(cy + r);
        }
    } else {
        const int64_t o = WithSign(H * w0 / h0, W);
        if (symmetric || handle == 2 || handle == 6) {
            t.left = TruncHalf(cx, o, -1);
            t.right = TruncHalf(cx, o, 1);
        } else if (MovesRight(handle)) {
            t.right = static_cast<int>(cx + o);
        } else {
            t.left = static_cast<int>(cx - o);
        }
    }
}

// The old bounds are repainted while the object still has its page and position.
void CPageObject::Delete() {
    Invalidate(m_bounds);
    if (m_page) m_page->RemoveObject(this);
    delete this;
}

// Copies geometry only: the result is placed and unselected, with its own group links and tracker
// state untouched.
void CPageObject::CopyBaseFrom(const CPageObject& other) {
    m_pos = other.m_pos;
    m_frame = other.m_frame;
    m_bounds = other.m_bounds;
    m_flags = OBJ_PLACED;
}

// Clearing the source's selection also deselects its group. The copy moves by the offset from the
// source's page frame corner to the tracking corner, so it appears where the drag ended.
CPageObject* CPageObject::Duplicate() {
    InvalidateOnView(m_bounds);
    CPageObject* copy = Clone(m_page);
    ClearFlags(OBJ_SELECTED);
    copy->MoveBy(
        CPoint(m_tracking.left - m_pos.x - m_frame.left, m_tracking.top - m_pos.y - m_frame.top));
    copy->SetFlags(OBJ_SELECTED);
    copy->Invalidate(copy->GetBounds());
    return copy;
}

// Returns when any requested bit is already set; for OBJ_SELECTED this ends the walk along the
// group chain at a member already selected. Bounds are recomputed first so the repaint covers the
// new marks.
void CPageObject::SetFlags(int bits) {
    if (m_flags & bits) return;
    m_flags |= bits;
    RecalcBounds();
    if (bits & OBJ_SELECTED) {
        InvalidateOnView(m_bounds);
        if (m_groupPrev) m_groupPrev->SetFlags(OBJ_SELECTED);
        InvalidateOnView(m_bounds);
        if (m_groupNext) m_groupNext->SetFlags(OBJ_SELECTED);
    }
}

// Bounds shrink to empty here with no repaint, so callers repaint the old bounds before clearing,
// as CMD_DESELECT does; the walk stops at members already clear.
void CPageObject::ClearFlags(int bits) {
    if (!(m_flags & bits)) return;
    m_flags &= ~bits;
    RecalcBounds();
    if (bits & OBJ_SELECTED) {
        if (m_groupPrev) m_groupPrev->ClearFlags(OBJ_SELECTED);
        if (m_groupNext) m_groupNext->ClearFlags(OBJ_SELECTED);
    }
}

void CPageObject::Activate() {
    InvalidateOnView(m_bounds);
    SetFlags(OBJ_SELECTED);
    InvalidateOnView(m_bounds);
}

// An object with an empty frame deletes itself, and the caller's pointer is then gone.
void CPageObject::Deactivate() {
    InvalidateOnView(m_bounds);
    if (IsEmpty()) Delete();
}

bool CPageObject::IsEmpty() const {
    return m_frame.IsRectEmpty();
}

int CPageObject::DoCommand(int code, CommandParam param) {
    const bool selected = TestFlags(OBJ_SELECTED);
    switch (code) {
        case CMD_DESELECT:
            InvalidateOnView(m_bounds);
            ClearFlags(OBJ_SELECTED);
            break;
        case CMD_MARQUEE: {
            // An ungrouped object toggles its selection only when subtracting the marquee from its
            // page frame leaves no rectangle; grouped objects are passed over.
            const CRect* marquee = ParamPointer<CRect>(param);
            CRect rest;
            if (marquee && !IsGrouped() && !rest.SubtractRect(PageFrame(), *marquee)) {
                InvalidateOnView(m_bounds);
                if (selected)
                    ClearFlags(OBJ_SELECTED);
                else
                    SetFlags(OBJ_SELECTED);
                InvalidateOnView(m_bounds);
            }
            break;
        }
        // Answering 0 stops the layer walk, so the first selected object reached becomes current.
        case CMD_MAKE_CURRENT:
            if (selected && m_page) {
                m_page->SetCurrentObject(this);
                return 0;
            }
            break;
        case CMD_APPLY_TRACK:
            if (selected) ApplyTracking();
            break;
        case CMD_TEXT_ABOVE:
        case CMD_TEXT_BELOW:
            if (IsTextFamily()) OfferAsFound(code, ParamPointer<CPageObject>(param));
            break;
        case CMD_DELETE:
            if (selected) Delete();
            break;
        case CMD_ALIGN:
            if (selected && param) AlignTo(*ParamPointer<AlignParam>(param));
            break;
        case CMD_SAME_SIZE:
            if (selected) TakeCurrentSize(static_cast<int>(param));
            break;
        case CMD_INVALIDATE:
            if (selected) Invalidate(m_bounds);
            break;
        default:
            break;
    }
    return 1;
}

// Normalizing rights a rectangle dragged past its opposite edge, e.g. tracking (50,40,20,10)
// becomes position (20,10) with frame (0,0,30,30).
void CPageObject::ApplyTracking() {
    CRect t = m_tracking;
    t.NormalizeRect();
    if (t.Width() < 4) t.right = t.left + 4;
    if (t.Height() < 4) t.bottom = t.top + 4;
    Reshape(t.TopLeft(), CRect(CPoint(0, 0), t.Size()));
}

namespace {

// How far an edge pair (lo, hi) moves to align with (refLo, refHi): 1 the low edges, 2 the
// middles, 3 the high edges; any other choice does not move it.
int AlignShift(int choice, int refLo, int refHi, int lo, int hi) {
    // Example: reference 0..100, edges 10..30, choice 2 give 50 - 20 = 30.
    switch (choice) {
        case 1:
            return refLo - lo;
        case 2:
            return (refLo + refHi) / 2 - (lo + hi) / 2;
        case 3:
            return refHi - hi;
        default:
            return 0;
    }
}

}  // namespace

// The low four bits choose the horizontal alignment, the next four the vertical, e.g. 0x21 lines
// up left edges and vertical middles. Only the position moves, and the change flag is set only
// when it does.
void CPageObject::AlignTo(const AlignParam& param) {
    const CRect f = PageFrame();
    const CRect& r = param.reference;
    const CPoint p =
        m_pos + CPoint(AlignShift(param.flags & 0xF, r.left, r.right, f.left, f.right),
                       AlignShift((param.flags >> 4) & 0xF, r.top, r.bottom, f.top, f.bottom));
    if (p == m_pos) return;
    Reshape(p, m_frame);
    g_sysState.bObjectChanged = 1;
}

// Keeps the left and top edges and copies the current object's width, height or both; nothing
// happens without a current object or when the frame already matches.
void CPageObject::TakeCurrentSize(int bits) {
    const int type = GetType();
    if (type != OBJ_SHAPE && type != OBJ_IMAGE && type != OBJ_BACK_IMAGE) return;
    const CPageObject* current = m_page ? m_page->GetCurrentObject() : nullptr;
    if (!current) return;
    CRect f = m_frame;
    if (bits & SAME_WIDTH) f.right = f.left + current->GetFrame().Width();
    if (bits & SAME_HEIGHT) f.bottom = f.top + current->GetFrame().Height();
    if (f == m_frame) return;
    Reshape(m_pos, f);
    g_sysState.bObjectChanged = 1;
}

// Repainting the old bounds before and the new after redraws both the vacated and the newly
// covered area.
void CPageObject::Reshape(CPoint position, const CRect& frame) {
    Invalidate(m_bounds);
    m_pos = position;
    m_frame = frame;
    RecalcBounds();
    Invalidate(m_bounds);
}

// Compares positions, not frames. Above: among objects with a smaller y than the reference the
// largest y wins, a tie keeping the earlier; below: among larger y the smallest wins, a tie going
// to the later offer.
void CPageObject::OfferAsFound(int code, const CPageObject* reference) {
    if (!m_page || !reference || reference == this) return;
    const CPageObject* found = m_page->GetFoundObject();
    const int y = m_pos.y, ry = reference->GetPosition().y;
    if (code == CMD_TEXT_ABOVE) {
        if (y < ry && (!found || found->GetPosition().y < y)) m_page->SetFoundObject(this);
    } else {
        if (y > ry && (!found || found->GetPosition().y >= y)) m_page->SetFoundObject(this);
    }
}

// The rectangle is local: the page gets it offset by the position; an object without a page
// repaints only a view.
void CPageObject::Invalidate(const CRect& local) {
    if (m_page) {
        m_page->MarkChanged();
        CRect r = local;
        r.OffsetRect(m_pos);
        m_page->InvalidateRect(r);
    }
    InvalidateOnView(local);
}

void CPageObject::Remeasure() {
    RecalcBounds();
}

void CPageObject::DrawTracker(IMarkPainter& painter) {
    painter.XorTrackerRect(m_tracking);
}

// Box i hit-tests handle i+1. From the margin square off the top-left corner, each step moves it
// half the frame plus 3, clockwise. Frame (0,0,100,50) gives (-6,-6,0,0), (47,-6,53,0),
// (100,-6,106,0), (100,22,106,28) and on round to (-6,22,0,28).
std::array<CRect, 8> CPageObject::HandleBoxes(const CRect& f) {
    const int w = f.Width() / 2 + 3, h = f.Height() / 2 + 3;
    const CPoint steps[8] = {{0, 0}, {w, 0}, {w, 0}, {0, h}, {0, h}, {-w, 0}, {-w, 0}, {0, -h}};
    std::array<CRect, 8> boxes;
    CRect box(f.left - kSelectionMargin, f.top - kSelectionMargin, f.left, f.top);
    for (int i = 0; i < 8; ++i) {
        box.OffsetRect(steps[i]);
        boxes[i] = box;
    }
    return boxes;
}

// Widening right and bottom by one keeps the marks outside the frame's last column and row; the
// top and bottom bands overlap the side bands by one pixel.
void CPageObject::DrawSelection(IMarkPainter& painter) {
    if (!TestFlags(OBJ_SELECTED) || !TestFlags(OBJ_PLACED)) return;
    CRect f = PageFrame();
    f.right += 1;
    f.bottom += 1;
    const int m = kSelectionMargin;
    painter.XorHatchRect(CRect(f.left - m, f.top - m, f.left, f.bottom + m));
    painter.XorHatchRect(CRect(f.right, f.top - m, f.right + m, f.bottom + m));
    painter.XorHatchRect(CRect(f.left - 1, f.top - m, f.right + 1, f.top));
    painter.XorHatchRect(CRect(f.left - 1, f.bottom, f.right + 1, f.bottom + m));
    DrawHandles(painter);
}

void CPageObject::DrawHandles(IMarkPainter& painter) {
    if (!IsCurrent()) return;
    CRect f = PageFrame();
    f.right += 1;
    f.bottom += 1;
    const int m = kSelectionMargin;
    // Boxes at the corners and edge middles of the marked area, inside it.
    CRect a = f;
    a.InflateRect(m, m);
    const int mx = (a.left + a.right) / 2 - m / 2, my = (a.top + a.bottom) / 2 - m / 2;
    const CPoint corners[8] = {{a.left, a.top},
                               {mx, a.top},
                               {a.right - m, a.top},
                               {a.right - m, my},
                               {a.right - m, a.bottom - m},
                               {mx, a.bottom - m},
                               {a.left, a.bottom - m},
                               {a.left, my}};
    for (CPoint p : corners) painter.HandleBox(CRect(p, CSize(m, m)));
}

// A selected object also answers within its margin, where its handle boxes lie.
bool CPageObject::HitTest(CPoint point) const {
    CRect f = PageFrame();
    if (TestFlags(OBJ_SELECTED)) f.InflateRect(kSelectionMargin, kSelectionMargin);
    return f.PtInRect(point);
}

void CPageObject::OnChar(unsigned, unsigned, unsigned) {}

void CPageObject::OnKeyDown(unsigned, unsigned, unsigned) {}

void CPageObject::SetTransparency(int) {}

// 1 lets the caller go on; the base object has no file to miss.
int CPageObject::ResolveMissingFile(bool) {
    return 1;
}

bool CPageObject::FileExists() const {
    return true;
}

std::string CPageObject::GetText() const {
    return {};
}

bool CPageObject::IsCurrent() const {
    return m_page && m_page->GetCurrentObject() == this;
}

IPageView* CPageObject::GetView() const {
    if (m_page) {
        if (IPageView* view = m_page->GetView()) return view;
        // A copy outside every document (playout, undo) does no view work: it may live on
        // another thread than the views. A document's page without a view yet (one being
        // loaded) works with the active view.
        const CPageArray* pages = m_page->GetOwner();
        if (!pages || !pages->GetOwner()) return nullptr;
    }
    IAppContext* context = GetAppContext();
    return context ? context->ActiveView() : nullptr;
}

// Joins the old neighbours, then sets only this object's links; the new neighbours' links back are
// the caller's to set.
void CPageObject::SetGroupLinks(CPageObject* previous, CPageObject* next) {
    if (m_groupPrev) m_groupPrev->m_groupNext = m_groupNext;
    if (m_groupNext) m_groupNext->m_groupPrev = m_groupPrev;
    m_groupPrev = previous;
    m_groupNext = next;
}

// Local to view coordinates: local plus position minus the view's canvas origin.
void CPageObject::InvalidateOnView(const CRect& local) const {
    IPageView* view = GetView();
    if (!view || local.IsRectEmpty()) return;
    CRect r = local;
    r.OffsetRect(m_pos - view->GetCanvasOrigin());
    view->InvalidatePageRect(r);
}

int CPageObject::HitTestHandle(CPoint point) const {
    if (!HitTest(point)) return -1;
    if (!IsCurrent()) return 0;
    const CRect f = PageFrame();
    const auto boxes = HandleBoxes(f);
    for (int i = 0; i < 8; ++i) {
        if (boxes[i].PtInRect(point)) return i + 1;
    }
    return f.PtInRect(point) ? 9 : 0;
}

// OBJ_TRACKER records a tracker XOR-drawn on screen: TrackStep draws only when none is, EndTrack
// draws once more and clears the flag, so the XOR draws come in pairs.
void CPageObject::TrackStep(IMarkPainter& painter, CPoint offset, int handle, int flags) {
    if (!TestFlags(OBJ_SELECTED)) return;
    ResizeByHandle(offset.x, offset.y, handle, flags);
    if (!TestFlags(OBJ_TRACKER)) {
        DrawTracker(painter);
        m_flags |= OBJ_TRACKER;
    }
}

void CPageObject::EndTrack(IMarkPainter& painter, CPoint offset, int handle, int flags) {
    if (!TestFlags(OBJ_SELECTED)) return;
    ResizeByHandle(offset.x, offset.y, handle, flags);
    if (TestFlags(OBJ_TRACKER)) {
        DrawTracker(painter);
        m_flags &= ~OBJ_TRACKER;
    }
}

CRect CPageObject::PageFrame() const {
    CRect r = m_frame;
    r.OffsetRect(m_pos);
    return r;
}

CRect CPageObject::PageBounds() const {
    CRect r = m_bounds;
    r.OffsetRect(m_pos);
    return r;
}

bool CPageObject::IsTextFamily() const {
    const int type = GetType();
    return type == OBJ_TEXT || type == OBJ_CLOCK || type == OBJ_RESIDENT_CLOCK;
}
