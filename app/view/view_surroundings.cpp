/*
 * Keeps the windows around the editing view in step with it: the status bar, the position
 * dropdown, the rulers and the attribute panes. Each function first hands the request to the
 * view-frame hooks whenever GetViewFrameHooks returns one. Otherwise it reaches the real windows
 * through the application context or the widget parents. Without those windows, the calls do
 * nothing, or return 0 or false.
 */
#include "app/view/view_surroundings.h"

#include "app/attributes/attr_sheet.h"
#include "app/frame/app_context.h"
#include "app/frame/child_frame.h"
#include "app/frame/main_frame.h"
#include "app/frame/ruler_bar.h"
#include "app/view/view_hooks.h"

namespace viewsurroundings {

void SetStatusPane(int pane, const QString& text) {
    if (IViewFrameHooks* hooks = GetViewFrameHooks()) return hooks->SetStatusPane(pane, text);
    if (CMainFrame* frame = g_appContext.GetMainFrame()) frame->SetPaneText(pane, text);
}

int PickPosition(int commandId) {
    if (IViewFrameHooks* hooks = GetViewFrameHooks()) return hooks->PickPosition(commandId);
    CMainFrame* frame = g_appContext.GetMainFrame();
    return frame ? frame->PickFromDropDown(commandId) : 0;
}

bool GetRulerRange(QWidget* view, CRect& range) {
    if (IViewFrameHooks* hooks = GetViewFrameHooks()) return hooks->GetRulerRange(view, range);
    // Walks up the parents to the first child frame that has both rulers. The +1 makes right and
    // bottom one past the marks, so marks 10 to 99 give a right edge of 100.
    for (QWidget* w = view; w; w = w->parentWidget()) {
        auto* child = qobject_cast<CChildFrame*>(w);
        if (!child || !child->GetHorzRuler() || !child->GetVertRuler()) continue;
        const CRulerBar& h = *child->GetHorzRuler();
        const CRulerBar& v = *child->GetVertRuler();
        range = CRect(h.GetLower(), v.GetLower(), h.GetUpper() + 1, v.GetUpper() + 1);
        return true;
    }
    return false;
}

void ShowPanesFor(int objectType) {
    if (IViewFrameHooks* hooks = GetViewFrameHooks()) return hooks->ShowPanesFor(objectType);
    if (auto* sheet = dynamic_cast<CAttrSheet*>(g_appContext.GetAttributeSheet()))
        sheet->ShowPanesFor(objectType);
}

}  // namespace viewsurroundings
