/*
 * Holds the application-wide context: the active view and document, and pointers to the side
 * windows that must mirror them, each null until registered. SetActiveView and GoToPage push the
 * active view's state into the run settings page, attribute sheet, page list and effect combo, and
 * FollowActiveView does the display part of that. UpdatePageCount and StoreRunSettings keep a
 * document's run range and the run page in agreement. TakeToOutput renders the current page
 * straight to the output device.
 */
#include "app/frame/app_context.h"

#include <QApplication>
#include <algorithm>

#include "app/frame/context_hooks.h"
#include "app/frame/user_prompt.h"
#include "app/view/vexal_view.h"
#include "app/view/view_hooks.h"
#include "app/view/view_surroundings.h"
#include "devices/frame_buffer.h"
#include "devices/frame_geometry.h"
#include "devices/runtime_state.h"
#include "model/page.h"
#include "model/vexal_doc.h"
#include "playout/multi_channel_port.h"
#include "playout/playback.h"
#include "playout/transition_engine.h"
#include "render/page_thumbnail.h"
#include "render/render_canvas.h"

CAppContext g_appContext;

namespace {
CUserPrompt g_userPrompt;
CKeyState g_keyState;
}  // namespace

CAppContext::CAppContext() = default;

CAppContext::~CAppContext() {
    if (GetAppContext() == this) SetAppContext(nullptr);
}

void CAppContext::SetActiveView(CVexalView* view) {
    // Returning early for the same view avoids switching its preview off and on again.
    if (view == m_activeView) return;
    // The preview window goes with the active view.
    IPreviewHost* preview = GetPreviewHost();
    // The old view gives up the preview before the new one takes it, and the new one takes it only
    // while the preview window is showing.
    if (m_activeView) m_activeView->SetPreviewShown(false);
    if (view) view->SetPreviewShown(preview && preview->IsPreviewWindowShown());
    m_activeDoc = view ? view->GetDocument() : nullptr;
    m_activeView = view;
    if (view && m_runPage && m_activeDoc) {
        // The end-page limit is set before loading, so the document's run values fit the new
        // range.
        m_runPage->SetEndPageLimit(m_activeDoc->GetPageCount());
        m_runPage->LoadFromDocument(*m_activeDoc);
    }
    // The attribute window always shows what the active view holds.
    if (view && m_attributeSheet) m_attributeSheet->RefreshAll(view);
    FollowActiveView();
}

void CAppContext::FollowActiveView() {
    CVexalView* view = m_activeView;
    const CPage* page = view ? view->GetCurrentPage() : nullptr;
    // A current index of -1, meaning no page, selects the first line.
    if (m_pageList) m_pageList->SelectPage(view ? std::max(view->GetCurrentPageIndex(), 0) : 0);
    if (m_effectCombo) m_effectCombo->SelectType(page ? page->GetEffect().type : PAGE_CUT);
    if (view) {
        view->ShowStatus();
    } else {
        // Without an active view, status panes 2 and 3 are blanked.
        viewsurroundings::SetStatusPane(2, QString());
        viewsurroundings::SetStatusPane(3, QString());
    }
    IPreviewHost* preview = GetPreviewHost();
    if (view && preview && preview->IsPreviewWindowShown()) preview->FollowActiveView();
}

void CAppContext::GoToPage(int n) {
    CVexalView* view = m_activeView;
    if (!view) return;
    view->SetCurrentPage(n);
    if (CPage* page = view->GetCurrentPage()) {
        // Re-synchronises the view's copy of the transition record, the effect page and the
        // effect combo without changing the page.
        SetPageType(page->GetEffect().type);
        if (view->GetViewEffect().Differs(page->GetEffect()))
            view->SetViewEffect(page->GetEffect());
    }
    // Every view of the document repaints, so each of its views shows the new page.
    CVexalView::UpdateAllViewsOf(view->GetDocument());
    if (m_pageList) m_pageList->SelectPage(view->GetCurrentPageIndex());
    if (m_attributeSheet) m_attributeSheet->RefreshAll(view);
}

void CAppContext::SetPageType(int type) {
    CVexalView* view = m_activeView;
    if (!view) return;
    if (CPage* page = view->GetCurrentPage()) {
        page->SetEffectType(type);
        view->SetViewEffect(page->GetEffect());
    }
    if (m_attributeSheet) m_attributeSheet->ReloadEffectPage();
    if (m_effectCombo) m_effectCombo->SelectType(type);
}

void CAppContext::UpdatePageCount() {
    CVexalDoc* doc = m_activeDoc;
    if (!doc) return;
    // Example: 5 pages make end 4, and a start of 7 becomes 4 while a start of -1 becomes 0. With
    // no pages, end is 0 and start becomes 0.
    const int count = doc->GetPageCount();
    if (m_runPage) m_runPage->SetEndPageLimit(count);
    RunSettings& run = doc->GetRunSettings();
    run.end = count > 0 ? count - 1 : 0;
    if (std::min(run.start, run.end) < 0)
        run.start = 0;
    else if (run.start >= run.end)
        run.start = run.end;
    if (m_runPage) m_runPage->LoadFromDocument(*doc);
    if (m_activeView) m_activeView->ShowStatus();
}

void CAppContext::StoreRunSettings() {
    if (!m_activeDoc || !m_runPage) return;
    const RunSettings values = m_runPage->GetValues();
    // The document is marked modified only when the values really changed.
    if (m_activeDoc->GetRunSettings() == values) return;
    m_activeDoc->GetRunSettings() = values;
    m_activeDoc->SetModifiedFlag(true);
}

void CAppContext::TakeToOutput() {
    // Nothing goes to air while a run is loaded, without output hardware, or without an active
    // document and view.
    if (!m_activeDoc || !m_activeView || g_playback.HasPages() || g_sysState.nDeviceKind == 0 ||
        !g_outputDevice)
        return;
    CPage* page = m_activeView->GetCurrentPage();
    if (!page) return;
    CRenderCanvas canvas(g_frameSize, g_canvasMargin);
    page->Render(canvas, RENDER_ALL);
    // The page, rendered with RENDER_ALL, is copied frame-sized to the device at the page origin.
    canvas.GetImage(0).CopyToDevice(0, 0, g_frameSize.cx, g_frameSize.cy, g_pageOrigin.x,
                                    g_pageOrigin.y);
    // The thumbnail is refreshed before the on-air button shows it.
    m_activeView->UpdatePageThumbnail();
    const int index = m_activeView->GetCurrentPageIndex();
    if (m_onAirButton) m_onAirButton->ShowOnAir(index, page->GetThumbnail());
    g_outputDevice->SyncOnce();
    if (m_channelUnit) {
        const CChannelSet& channels = m_activeDoc->GetChannelSet();
        // With page-to-channel mapping, the page index picks the channel; otherwise the document's
        // channel set is selected, captured as thumbnails and released.
        if (channels.m_bMapPageToChannel) {
            m_channelUnit->TakeToChannel(index);
        } else {
            m_channelUnit->SelectChannels(channels);
            m_channelUnit->CaptureThumbnails(channels);
            m_channelUnit->ReleaseAll();
        }
    }
}

IUndoSink* CAppContext::ActiveUndo() {
    // Null when no document is active or when it does not implement IUndoSink.
    return dynamic_cast<IUndoSink*>(m_activeDoc);
}

IPageView* CAppContext::ActiveView() {
    return m_activeView ? m_activeView->AsPageView() : nullptr;
}

IUserPrompt* CAppContext::Prompt() {
    // Prompts and key state exist only once a QApplication does.
    return qApp ? &g_userPrompt : nullptr;
}

IKeyState* CAppContext::Keys() {
    return qApp ? &g_keyState : nullptr;
}

void ClearOutput() {
    // Skipped while a run is loaded or when there is no output device.
    if (g_playback.HasPages() || !g_outputDevice) return;
    CTransitionEngine engine;
    engine.ClearOutput();
}
