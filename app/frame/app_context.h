// The application context: the main frame, the active document and view and the document
// loaded for playout, and the operations several windows share (switching pages, keeping
// the run settings in step with the page count, taking the edited page to air).
#pragma once

#include "model/editor_hooks.h"

class CMainFrame;
class CVexalDoc;
class CVexalView;
class IAttributeSheet;
class IEffectCombo;
class IMultiChannelUnit;
class IOnAirButton;
class IPageListBar;
class IRunSettingsPage;

class CAppContext : public IAppContext {
public:
    CAppContext();
    ~CAppContext() override;
    CAppContext(const CAppContext&) = delete;
    CAppContext& operator=(const CAppContext&) = delete;

    void SetMainFrame(CMainFrame* frame) { m_mainFrame = frame; }
    CMainFrame* GetMainFrame() const { return m_mainFrame; }
    // The active document becomes the view's; the run settings page and the windows of
    // FollowActiveView follow a new view.
    void SetActiveView(CVexalView* view);
    // The page list, the page-type box, the status bar and the preview window show the
    // active view's current page (the preview only while no run feeds it).
    void FollowActiveView();
    CVexalView* GetActiveView() const { return m_activeView; }
    CVexalDoc* GetActiveDocument() const { return m_activeDoc; }
    void SetPlayDocument(CVexalDoc* doc) { m_playDoc = doc; }
    CVexalDoc* GetPlayDocument() const { return m_playDoc; }

    void GoToFirstPage() { GoToPage(0); }
    // Makes page n current in the active view (one past the last appends a page) and brings
    // every window that shows the page in step.
    void GoToPage(int n);
    // 0 still, 1 roll, 2 crawl, 3 typing, for the active view's current page.
    void SetPageType(int type);
    // After pages were inserted, deleted, pasted or imported.
    void UpdatePageCount();
    // The run settings page's values into the active document.
    void StoreRunSettings();
    // The active view's current page to air at once.
    void TakeToOutput();

    // Windows kept in step (null unregisters).
    void SetRunSettingsPage(IRunSettingsPage* page) { m_runPage = page; }
    IRunSettingsPage* GetRunSettingsPage() const { return m_runPage; }
    void SetPageListBar(IPageListBar* bar) { m_pageList = bar; }
    void SetAttributeSheet(IAttributeSheet* sheet) { m_attributeSheet = sheet; }
    IAttributeSheet* GetAttributeSheet() const { return m_attributeSheet; }
    void SetEffectCombo(IEffectCombo* combo) { m_effectCombo = combo; }
    void SetOnAirButton(IOnAirButton* button) { m_onAirButton = button; }
    void SetMultiChannelUnit(IMultiChannelUnit* unit) { m_channelUnit = unit; }
    // What the model asks of the editor: the active document's undo manager, the active
    // view, prompts and key state.
    IUndoSink* ActiveUndo() override;
    IPageView* ActiveView() override;
    IUserPrompt* Prompt() override;
    IKeyState* Keys() override;

private:
    CMainFrame* m_mainFrame = nullptr;
    CVexalDoc* m_activeDoc = nullptr;
    CVexalView* m_activeView = nullptr;
    CVexalDoc* m_playDoc = nullptr;
    IRunSettingsPage* m_runPage = nullptr;
    IPageListBar* m_pageList = nullptr;
    IAttributeSheet* m_attributeSheet = nullptr;
    IEffectCombo* m_effectCombo = nullptr;
    IOnAirButton* m_onAirButton = nullptr;
    IMultiChannelUnit* m_channelUnit = nullptr;
};

// Installed as the model's context by the program's globals.
extern CAppContext g_appContext;

// Blacks the output, unless a run is loaded.
void ClearOutput();
