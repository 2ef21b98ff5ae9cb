/*
 * Serves the run bar's editor calls by forwarding to the global application context and its active
 * view. Each call does nothing or returns an empty result when there is no active view.
 * HandOverEdits needs one order: the edited page's thumbnail is refreshed before the play document
 * sends its pages to playback, so the run's copy carries the current picture. The window lookups
 * fall back to the bar's own top-level window when the context has no main frame.
 */
#include "app/onair/context_run_bar_host.h"

#include <QMainWindow>

#include "app/frame/app_context.h"
#include "app/frame/main_frame.h"
#include "app/view/vexal_view.h"
#include "model/vexal_doc.h"
#include "playout/playback.h"
#include "render/render_canvas.h"

// Without an active view no document counts as active, whatever the context still holds.
CVexalDoc* CContextRunBarHost::ActiveDocument() {
    return g_appContext.GetActiveView() ? g_appContext.GetActiveDocument() : nullptr;
}

void CContextRunBarHost::SetPlayDocument(CVexalDoc* doc) {
    g_appContext.SetPlayDocument(doc);
}

void CContextRunBarHost::HandOverEdits() {
    CVexalDoc* doc = g_appContext.GetPlayDocument();
    if (!doc) return;
    // The run's copy carries the thumbnail that the bar shows: the edited page's is drawn
    // first, as the idle phase would.
    const CVexalView* view = g_appContext.GetActiveView();
    // The thumbnail is redrawn only when the active view shows the play document and its current
    // page differs from what playback holds at that index.
    if (view && view->GetDocument() == doc && view->GetCurrentPage() &&
        g_playback.PageDiffers(view->GetCurrentPageIndex(), *view->GetCurrentPage()))
        UpdateEditedThumbnail();
    doc->SendPagesToPlayback();
}

void CContextRunBarHost::UpdateEditedThumbnail() {
    if (CVexalView* view = g_appContext.GetActiveView()) view->UpdatePageThumbnail();
}

void CContextRunBarHost::TakeToOutput() {
    g_appContext.TakeToOutput();
}

ViewCanvas CContextRunBarHost::ActiveViewCanvas() {
    CVexalView* view = g_appContext.GetActiveView();
    if (!view) return {};
    // Image 0 of the view's canvas is handed out, and the pointer belongs to the view.
    return {view, &view->GetCanvas().GetImage(0)};
}

void CContextRunBarHost::RefreshActiveView() {
    if (CVexalView* view = g_appContext.GetActiveView()) view->OnUpdate();
}

void CContextRunBarHost::SetViewPreviewFlag(bool shown) {
    if (CVexalView* view = g_appContext.GetActiveView()) view->SetPreviewShown(shown);
}

QWidget* CContextRunBarHost::MainWindow() {
    // m_bar is a QPointer, so a bar that has been deleted reads as null in the fallback below.
    if (QWidget* frame = g_appContext.GetMainFrame()) return frame;
    // A bar docked in a frame of its own, as the tests build it.
    return m_bar ? qobject_cast<QMainWindow*>(m_bar->window()) : nullptr;
}

// Without a bar the width is 0. Otherwise it is the central widget's width when the window is a
// QMainWindow with one, and else the window's own width.
int CContextRunBarHost::MainClientWidth() {
    if (!m_bar) return 0;
    const QWidget* frame = MainWindow();
    // MainWindow is null when the bar's window is not a QMainWindow, and that plain window is used
    // then.
    if (!frame) frame = m_bar->window();
    if (const auto* main = qobject_cast<const QMainWindow*>(frame))
        if (const QWidget* central = main->centralWidget()) return central->width();
    return frame->width();
}
