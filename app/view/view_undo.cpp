// Undo and Redo run by the view, and the range a new step takes while no page list offers
// one: the active view's current page.
#include "app/frame/app_context.h"
#include "app/view/tracker_overlay.h"
#include "app/view/vexal_view.h"
#include "model/page.h"
#include "model/undo_apply.h"
#include "model/vexal_doc.h"

namespace {

// Offers no selected page range, so an undo step takes the active view's current page. Without an
// active view, the index is -1.
class CurrentPageRange : public IUndoRangeSource {
public:
    bool GetSelectedPageRange(int&, int&) const override { return false; }
    int GetCurrentPageIndex() const override {
        const CVexalView* view = g_appContext.GetActiveView();
        return view ? view->GetCurrentPageIndex() : -1;
    }
};

CurrentPageRange g_currentPageRange;

}  // namespace

// The view as the undo and redo see it.
class CViewUndoTarget : public IUndoView {
public:
    explicit CViewUndoTarget(CVexalView& view) : m_view(view) {}
    int GetCurrentPageIndex() const override { return m_view.GetCurrentPageIndex(); }
    void ForgetCurrentPage() override { m_view.ForgetCurrentPage(); }
    void GoToPage(int index) override { m_view.GoTo(index); }
    void UpdatePageCount() override { g_appContext.UpdatePageCount(); }
    // Redraws every view of the document, not only this one.
    void RedrawAll() override { CVexalView::UpdateAllViewsOf(m_view.GetDocument()); }
    void HideTextCaret() override { m_view.HideTextCaret(); }

private:
    CVexalView& m_view;
};

void InstallCurrentPageRange() {
    // Installs this source only when none is set, so a source installed earlier is kept.
    if (!GetUndoRangeSource()) SetUndoRangeSource(&g_currentPageRange);
}

void CVexalView::ForgetCurrentPage() {
    m_trackers->Clear();
    m_track = Tracking{};
    // Detaches the page only if it points at this view, so another view's link stays intact.
    if (m_page && m_page->GetView() == this) m_page->SetView(nullptr);
    m_page = nullptr;
    m_currentPage = -1;
}

void CVexalView::GoTo(int n) {
    // The active view moves through the application context so the rest of the application
    // follows. Any other view only switches its own page and redraws.
    if (g_appContext.GetActiveView() == this) {
        g_appContext.GoToPage(n);
    } else {
        SetCurrentPage(n);
        RedrawAll();
    }
}

void CVexalView::OnEditUndo() {
    if (!m_doc) return;
    // The target wraps this view only for the length of the call.
    CViewUndoTarget target(*this);
    ApplyUndo(*m_doc, m_doc->GetPages(), target);
    ShowStatus();
}

void CVexalView::OnEditRedo() {
    if (!m_doc) return;
    CViewUndoTarget target(*this);
    ApplyRedo(*m_doc, m_doc->GetPages(), target);
    ShowStatus();
}
