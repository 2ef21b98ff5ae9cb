/*
 * Wires the scripture program into the main frame. The church-database command starts or raises
 * the program, and an event filter on the frame turns the program's posted answer into a call on
 * the active view. That answer imports the exchange file as text pages at the current page index.
 * For a crawl import only, a scoped guard switches the margin setting off for the length of the
 * import.
 */
#include "app/scripture/scripture_commands.h"

#include <QSettings>

#include "app/commands/import_commands.h"
#include "app/commands/text_conversion.h"
#include "app/common/private_message.h"
#include "app/frame/app_context.h"
#include "app/frame/main_frame.h"
#include "app/scripture/scripture_link.h"
#include "app/startup/qsettings_store.h"
#include "app/view/vexal_view.h"
#include "devices/options.h"
#include "model/page.h"
#include "model/page_effect.h"
#include "model/text_import.h"
#include "model/vexal_doc.h"

namespace {

// The margin setting is off for one import and back as it was whatever happens.
class CMarginSettingOff {
public:
    CMarginSettingOff() : m_saved(g_options.UseMarginforTextImport) {
        g_options.UseMarginforTextImport = 0;
    }
    ~CMarginSettingOff() { g_options.UseMarginforTextImport = m_saved; }
    // Copying is forbidden so the saved value is put back exactly once, not once per copy.
    CMarginSettingOff(const CMarginSettingOff&) = delete;
    CMarginSettingOff& operator=(const CMarginSettingOff&) = delete;

private:
    int32_t m_saved;
};

// Hands the program's answers, posted to the main frame, to the active view.
class CScriptureAnswerFilter : public QObject {
public:
    explicit CScriptureAnswerFilter(CMainFrame& frame) : QObject(&frame), m_frame(frame) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only the scripture message aimed at the frame itself is taken; every other event passes
        // on unhandled.
        if (watched != &m_frame || CPrivateMessageEvent::MessageOf(event) != WM_USER_SCRIPTURE)
            return false;
        const auto* answer = static_cast<CPrivateMessageEvent*>(event);
        if (CVexalView* view = m_frame.ActiveView()) OnScriptureText(*view, answer->lParam);
        // True even when no view is active, so the answer is consumed rather than handed to the
        // frame.
        return true;
    }

private:
    CMainFrame& m_frame;
};

}  // namespace

bool ScriptureProgramConfigured() {
    QSettings settings(QSettings::SystemScope, kSettingsOrganization, "Lectorium");
    return settings.contains("FindExeFilename");
}

void OnChurchDb(CVexalView& view) {
    CScriptureLink* link = GetScriptureLink();
    if (!link) return;
    CMainFrame* frame = g_appContext.GetMainFrame();
    // The caption comes from the main frame when there is one, otherwise from the view's own
    // top-level window.
    const QWidget* captioned = frame ? static_cast<QWidget*>(frame) : view.window();
    // Failures are silent: the operator sees whether the program came up.
    link->StartOrActivate(captioned->windowTitle());
}

void OnScriptureText(CVexalView& view, intptr_t lParam) {
    if (CMainFrame* frame = g_appContext.GetMainFrame())
        frame->ActivateAndGoToPage(view.GetCurrentPageIndex());
    // For lParam 1 the page type is set to crawl before the import, and margins stay off only
    // until the guard leaves this block.
    if (lParam == 1) {
        g_appContext.SetPageType(PAGE_CRAWL);
        CMarginSettingOff marginsOff;
        InsertScriptureText(view, CScriptureLink::ExchangePath());
        return;
    }
    InsertScriptureText(view, CScriptureLink::ExchangePath());
}

bool InsertScriptureText(CVexalView& view, const std::filesystem::path& path) {
    CVexalDoc* doc = view.GetDocument();
    CPage* page = view.GetCurrentPage();
    if (!doc || !page) return false;
    const int index = view.GetCurrentPageIndex();
    CTextImportReader reader;
    SetUpTextImport(reader, TextImportLookOf(view), page->GetEffect().type == PAGE_ROLL);
    if (!reader.Open(path)) return false;  // silent: the program may not have written it
    // Preparation and insertion happen only after the file opened, so an unreadable file leaves
    // the document untouched.
    PreparePageInsertion(view);
    RecordInsertedPages(*doc, index, doc->InsertTextPages(index, reader));
    ShowInsertedPages(index);
    return true;
}

void InstallScriptureLink(CMainFrame& frame) {
    // The frame is both the answer target and the parent, so the link is deleted together with the
    // frame.
    auto* link = new CScriptureLink(&frame, &frame);
    SetScriptureLink(link);
    frame.installEventFilter(new CScriptureAnswerFilter(frame));
    frame.churchDb = [&frame] {
        if (CVexalView* view = frame.ActiveView()) OnChurchDb(*view);
    };
    frame.churchDbEnabled = [&frame] {
        return frame.ActiveView() != nullptr && ScriptureProgramConfigured();
    };
}
