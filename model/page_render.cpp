// Drawing a page and its objects into a render canvas.
#include "devices/frame_geometry.h"
#include "model/page.h"
#include "model/page_object.h"
#include "render/render_canvas.h"

// Tests the page bounds, not the frame, against image 0's dirty rectangle, so only objects
// reaching the redrawn area draw.
void CPageObject::DrawIfVisible(CRenderCanvas& canvas) {
    CRect visible;
    if (visible.IntersectRect(PageBounds(), canvas.GetImage(0).GetDirtyRect())) Draw(canvas);
}

void CPageObject::DrawRevealed(CRenderCanvas&) {}

// Within a layer the last object draws first, so earlier entries end on top. Reveal mode shows
// text only through DrawRevealed while a cursor is set; clocks draw only in RENDER_ALL.
int CPage::Render(CRenderCanvas& canvas, int mode) {
    const UnchangedScope unchanged(*this);  // drawing is no change
    EnsureMeasured();
    for (CObjectLayer& layer : m_layers) {
        for (auto it = layer.rbegin(); it != layer.rend(); ++it) {
            CPageObject* object = *it;
            const int type = object->GetType();
            if (type == OBJ_TEXT && mode == RENDER_REVEAL) {
                // Text after the reveal cursor's object stays hidden.
                if (m_revealCursor) object->DrawRevealed(canvas);
                continue;
            }
            if ((type == OBJ_CLOCK || type == OBJ_RESIDENT_CLOCK) && mode != RENDER_ALL) continue;
            object->DrawIfVisible(canvas);
        }
    }
    return 1;
}

// The frame part of the rectangle becomes the only dirty and clip area, cleared to 0.
void CPage::RenderRevealRect(CRenderCanvas& canvas, const CRect& rect) {
    CRect r;
    if (!r.IntersectRect(rect, g_frameRect)) return;
    CArgbSurface& target = canvas.GetImage(0);
    target.ClearDirtyRect();
    target.AddDirtyRect(r);
    target.SetClip(r);
    target.FillRect(r, 0);
    Render(canvas, RENDER_REVEAL);
}
