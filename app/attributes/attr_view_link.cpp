/*
 * Supplies the default view link, which reads each record from the application context's active
 * view at the moment it is asked, and keeps an optional installed link that takes its place.
 * PostToActiveView sends through whichever link is current, so a pane's messages and its reads go
 * to the same target.
 */
#include "app/attributes/attr_view_link.h"

#include "app/common/private_message.h"
#include "app/frame/app_context.h"
#include "app/view/vexal_view.h"
#include "model/editor_hooks.h"
#include "model/page.h"

namespace {

// The application context's active view.
class CContextViewLink : public IAttrViewLink {
public:
    QObject* Target() override { return g_appContext.GetActiveView(); }
    const CCharAttr* CurrentCharAttr() override {
        IPageView* v = PageView();
        // Character, shape and fill records come through the view's page-view interface; the
        // effect and the current object come straight from the view.
        return v ? &v->GetCurrentCharAttr() : nullptr;
    }
    const CShapeAttr* CurrentShapeAttr() override {
        IPageView* v = PageView();
        return v ? &v->GetCurrentShapeAttr() : nullptr;
    }
    const CColorAttr* CurrentTextFill() override {
        IPageView* v = PageView();
        return v ? &v->GetCurrentTextFill() : nullptr;
    }
    const CColorAttr* CurrentShapeFill() override {
        IPageView* v = PageView();
        return v ? &v->GetCurrentShapeFill() : nullptr;
    }
    const CPageEffect* CurrentEffect() override {
        CVexalView* view = g_appContext.GetActiveView();
        return view ? &view->GetViewEffect() : nullptr;
    }
    CPageObject* CurrentObject() override {
        CVexalView* view = g_appContext.GetActiveView();
        CPage* page = view ? view->GetCurrentPage() : nullptr;
        return page ? page->GetCurrentObject() : nullptr;
    }
    int PictureTransparency() override {
        // The view keeps the transparency its current picture gave it.
        CVexalView* view = g_appContext.GetActiveView();
        // Without a view the transparency reads as 0.
        return view ? view->GetColorPaneTarget() : 0;
    }

private:
    static IPageView* PageView() {
        CVexalView* view = g_appContext.GetActiveView();
        return view ? view->AsPageView() : nullptr;
    }
};

CContextViewLink g_contextLink;
// Null means no link is installed; GetAttrViewLink then falls back to the context link.
IAttrViewLink* g_link = nullptr;

}  // namespace

IAttrViewLink* GetAttrViewLink() {
    return g_link ? g_link : &g_contextLink;
}

void SetAttrViewLink(IAttrViewLink* link) {
    g_link = link;
}

bool PostToActiveView(int message, intptr_t wParam, intptr_t lParam, std::any record) {
    return PostPrivateMessage(GetAttrViewLink()->Target(), message, wParam, lParam,
                              std::move(record));
}
