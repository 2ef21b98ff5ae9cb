/*
 * Keeps a filled or hollow rectangle or ellipse together with its own shape attribute and fill
 * set. These are taken from the view's current ones on creation and pushed back to the view on
 * activation. View commands re-apply the current attribute or fill to a selected shape, recording
 * an undo step only when the edit clock says a new step starts. Drawing builds a coverage mask of
 * the form inside the page frame and leaves border, shadow and fill to the shared painter.
 */
#include "model/shape_object.h"

#include "devices/runtime_state.h"
#include "model/attr_edit_clock.h"
#include "model/editor_hooks.h"
#include "render/object_painter.h"
#include "render/render_canvas.h"

namespace {

// Null without an app context, so callers must skip undo recording then.
IUndoSink* ActiveUndo() {
    IAppContext* context = GetAppContext();
    return context ? context->ActiveUndo() : nullptr;
}

}  // namespace

CShapeObject::CShapeObject(CPage* page) : CPageObject(page) {}

CShapeObject::CShapeObject(CPage* page, CPoint point) : CPageObject(page, point) {
    if (IPageView* view = GetView()) {
        m_attr.Assign(view->GetCurrentShapeAttr());
        m_colors.Assign(view->GetCurrentShapeFill());
    }
}

void CShapeObject::Serialize(platform::FwArchive& ar) {
    CPageObject::Serialize(ar);
    m_attr.Serialize(ar);
    m_colors.Serialize(ar);
}

CPageObject* CShapeObject::Clone(CPage* page) const {
    auto* copy = new CShapeObject(page);
    copy->CopyFrom(*this);
    return copy;
}

void CShapeObject::CopyFrom(const CShapeObject& other) {
    CopyBaseFrom(other);
    m_attr.Assign(other.m_attr);
    m_colors.Assign(other.m_colors);
}

void CShapeObject::RecalcBounds() {
    CPageObject::RecalcBounds();
    // Grows the base bounds by the shadow, so invalidation and redraw cover the shadow too.
    m_bounds.UnionRect(m_bounds, m_attr.GetShadowedBounds(m_frame));
}

void CShapeObject::Activate() {
    CPageObject::Activate();
    if (IPageView* view = GetView()) {
        view->SetCurrentShapeAttr(m_attr);
        view->SetCurrentShapeFill(m_colors);
    }
}

bool CShapeObject::IsEllipse() const {
    return m_attr.m_nForm == CShapeAttr::kEllipse || m_attr.m_nForm == CShapeAttr::kHollowEllipse;
}

void CShapeObject::DrawTracker(IMarkPainter& painter) {
    if (IsEllipse())
        painter.XorTrackerEllipse(m_tracking);
    else
        painter.XorTrackerRect(m_tracking);
}

int CShapeObject::DoCommand(int code, CommandParam param) {
    switch (code) {
        case CMD_SHAPE_ATTR:
            // Only a selected shape takes the view's attribute, but the command is reported
            // handled either way.
            if (TestFlags(OBJ_SELECTED)) ApplyViewShapeAttr();
            return 1;
        case CMD_SHAPE_FILL:
            if (TestFlags(OBJ_SELECTED)) ApplyViewShapeFill();
            return 1;
        case CMD_FACE_FILL:
            if (param) ApplyFaceFill(*ParamPointer<ColorSet>(param));
            return 1;
        default:
            return CPageObject::DoCommand(code, param);
    }
}

void CShapeObject::ApplyViewShapeAttr() {
    IPageView* view = GetView();
    if (!view) return;
    const int now = AttrEditNow();
    IUndoSink* undo = ActiveUndo();
    if (AttrEditStartsNewStep(now) && undo) undo->RecordUndo(0, -1);
    m_attr.Assign(view->GetCurrentShapeAttr());
    // Invalidated before and after RecalcBounds because a new thickness or shadow can change the
    // bounds, and both the old and the new area need repainting.
    Invalidate(m_bounds);
    RecalcBounds();
    Invalidate(m_bounds);
    SetLastAttrEditTime(now);
}

void CShapeObject::ApplyViewShapeFill() {
    IPageView* view = GetView();
    if (!view) return;
    const int now = AttrEditNow();
    IUndoSink* undo = ActiveUndo();
    const CColorAttr& fill = view->GetCurrentShapeFill();
    // A fill equal to the current one records no undo step, yet the last edit time is still moved
    // to now.
    if (AttrEditStartsNewStep(now) && undo && fill.IsDifferent(m_colors)) undo->RecordUndo(0, -1);
    m_colors.Assign(fill);
    Invalidate(m_bounds);
    SetLastAttrEditTime(now);
}

void CShapeObject::ApplyFaceFill(const ColorSet& fill) {
    ColorSet& face = m_colors.GetColorSet(CColorAttr::kFace);
    // The global changed flag is set only when the face colors really differ.
    if (!face.IsEqual(fill)) g_sysState.bObjectChanged = 1;
    face = fill;
    Invalidate(m_bounds);
}

void CShapeObject::Draw(CRenderCanvas& canvas) {
    CArgbSurface& target = canvas.GetImage(0);
    const CRect body = PageFrame();
    const CRect grown = m_attr.GetShadowedBounds(body);
    CRect visible;
    // Nothing is painted when the shadowed bounds miss the target's dirty rect.
    if (!visible.IntersectRect(grown, target.GetDirtyRect())) return;
    target.SetWorkRect(grown);
    CCoverageMask& mask = canvas.GetMask(0);
    // Clearing first leaves only this form's coverage in the mask handed to the painter.
    mask.Fill(0);
    const int t = m_attr.m_nThickness;
    switch (m_attr.m_nForm) {
        case CShapeAttr::kRectangle:
            mask.SetRect(body);
            break;
        case CShapeAttr::kHollowRectangle:
            mask.SetFrame(body, t);
            break;
        case CShapeAttr::kEllipse:
            mask.FillEllipse(body);
            break;
        case CShapeAttr::kHollowEllipse:
            mask.FillEllipseRing(body, t);
            break;
        default:
            break;  // an unknown form paints nothing
    }
    PaintSurfaceBorderShadow(canvas, body, m_attr, m_colors, false);
}
