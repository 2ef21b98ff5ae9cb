#include "app/view/view_surroundings.h"

#include "app/attributes/attr_sheet.h"
#include "app/frame/app_context.h"
#include "app/frame/child_frame.h"
#include "app/frame/main_frame.h"
#include "app/frame/ruler_bar.h"

namespace viewsurroundings {

void SetStatusPane(int pane, const QString& text) {
    if (CMainFrame* frame = g_appContext.GetMainFrame()) frame->SetPaneText(pane, text);
}

int PickPosition(int commandId) {
    CMainFrame* frame = g_appContext.GetMainFrame();
    return frame ? frame->PickFromDropDown(commandId) : 0;
}

bool GetRulerRange(QWidget* view, CRect& range) {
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
    if (auto* sheet = dynamic_cast<CAttrSheet*>(g_appContext.GetAttributeSheet()))
        sheet->ShowPanesFor(objectType);
}

}  // namespace viewsurroundings
