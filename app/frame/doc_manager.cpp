/*
 * CDocManager owns each open document in an Entry beside the raw pointer of the child window that
 * shows it. CreateFrame builds and registers the window, hands it its close and destroy callbacks,
 * and runs the view's first update. When a window is destroyed its onDestroyed callback reaches
 * OnFrameDestroyed, which drops the entry, so the document is freed only after its window and view
 * are gone. OpenDocumentFile reuses a window already showing the same file by comparing canonical
 * paths, and successful opens and saves add the path to the recent list and store that list in the
 * profile. DestroyAll deletes windows without asking and relies on the same callback to empty the
 * list.
 */
#include "app/frame/doc_manager.h"

#include "app/view/vexal_view.h"

#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QSettings>
#include <algorithm>

#include "app/dialogs/open_dialog.h"
#include "app/frame/child_frame.h"
#include "app/frame/main_frame.h"
#include "app/frame/mdi_tab_strip.h"
#include "app/startup/qsettings_store.h"
#include "app/startup/recent_file_list.h"
#include "devices/working_folders.h"
#include "model/vexal_doc.h"

namespace {

constexpr const char* kOpenFilter =
    "Miravelltone Tovik Files (*.kvd)|*.kvd|All Files (*.*)|*.*||";

std::filesystem::path PathOf(const QString& path) {
    return std::filesystem::path(path.toStdString());
}

// A canonical path resolves links and "..", so two spellings of one existing file give one key; a
// file that does not exist has no canonical path, so its absolute path is the key instead.
QString SamePathKey(const std::filesystem::path& path) {
    const QFileInfo info(QString::fromStdString(path.string()));
    return info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
}

// A path that can be written in place; otherwise Save asks for one.
bool Writable(const std::filesystem::path& path) {
    if (path.empty()) return false;
    std::error_code ec;
    // A path that does not exist yet counts as writable, so the file is written back in place; a
    // failing check also lands here, since exists then returns false.
    if (!std::filesystem::exists(path, ec)) return true;
    // access tests the process's own write permission: a read-only file sends Save to the path
    // chooser, as Save As does.
    return ::access(path.c_str(), W_OK) == 0;
}

}  // namespace

CDocManager::CDocManager(CMainFrame& frame) : m_frame(frame) {}

CDocManager::~CDocManager() {
    DestroyAll();
}

CChildFrame* CDocManager::CreateFrame(std::unique_ptr<CVexalDoc> doc) {
    // Read before the new window is added, because adding it can change the active window;
    // ActivateFrame decides on maximising from the one that was active before.
    QMdiSubWindow* activeBefore = m_frame.MdiArea()->activeSubWindow();
    auto* frame = new CChildFrame(doc.get());
    frame->setWindowTitle(QString::fromStdString(doc->GetTitle()));
    // canClose puts the document's save question before the window closes; DestroyAll clears it to
    // close without asking.
    frame->canClose = [](CChildFrame* child) { return child->GetDocument()->CanCloseFrame(); };
    frame->onDestroyed = [this](CChildFrame* child) { OnFrameDestroyed(child); };
    // Ownership of the document moves into the entry here and `doc` is empty afterwards, which is
    // why the code below reaches the document through the frame.
    m_entries.push_back(Entry{std::move(doc), frame});
    m_frame.MdiArea()->addSubWindow(frame);
    m_frame.TabStrip()->AddWindow(frame);
    frame->ApplyInitialSize();
    frame->ActivateFrame(activeBefore);
    m_frame.MdiArea()->setActiveSubWindow(frame);
    // The view shows its first page and becomes the active view. A new document gets its
    // first page here: that is part of making it, not an edit of the operator's.
    if (CVexalView* view = frame->GetView()) {
        CVexalDoc* doc = frame->GetDocument();
        // The flag is saved and restored around OnInitialUpdate, so a new document's first page
        // leaves it unmodified and an opened file stays unmodified too.
        const bool modified = doc->IsModified();
        view->OnInitialUpdate();
        doc->SetModifiedFlag(modified);
    }
    return frame;
}

void CDocManager::OnFrameDestroyed(CChildFrame* frame) {
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [frame](const Entry& e) { return e.frame == frame; });
    if (it == m_entries.end()) return;
    // Moved out before the erase so the document outlives its entry long enough to delete its
    // backup; it is destroyed when this function returns.
    std::unique_ptr<CVexalDoc> doc = std::move(it->doc);
    m_entries.erase(it);
    // A closed document leaves no backup behind.
    doc->DeleteBackupFile();
}

CVexalDoc* CDocManager::OnFileNew() {
    auto doc = std::make_unique<CVexalDoc>();
    // The counter only grows, so titles run Untitled-1, Untitled-2 and so on; numbers are not
    // reused after a close, and a failed OnNewDocument still uses one up.
    doc->SetTitle(kUntitled + std::to_string(++m_untitledCount));
    // On failure the unique_ptr frees the document and no window is made.
    if (!doc->OnNewDocument()) return nullptr;
    CVexalDoc* raw = doc.get();
    CreateFrame(std::move(doc));
    return raw;
}

CVexalDoc* CDocManager::OpenDocumentFile(const QString& path) {
    const std::filesystem::path file = PathOf(path);
    const QString key = SamePathKey(file);
    for (const Entry& entry : m_entries) {
        // Untitled documents have an empty path and never match a file.
        if (!entry.doc->GetPathName().empty() && SamePathKey(entry.doc->GetPathName()) == key) {
            // A file already open only gets its window activated; it is not read again and not
            // added to the recent list again.
            m_frame.MdiArea()->setActiveSubWindow(entry.frame);
            return entry.doc.get();
        }
    }
    auto doc = std::make_unique<CVexalDoc>();
    if (!doc->OnOpenDocument(file)) return nullptr;  // the reader has told the operator why
    CVexalDoc* raw = doc.get();
    CreateFrame(std::move(doc));
    // Only successful opens reach the recent list; `raw` is still valid because the entry now owns
    // the document.
    AddRecent(*raw);
    return raw;
}

void CDocManager::OnFileOpen() {
    const PreviewChoice choice =
        ChooseWithPreview(&m_frame, kOpenFilter, QString::fromStdString(g_documentDir.string()),
                          std::make_unique<CDocumentPreviewer>(), true);
    if (choice.files.isEmpty()) return;
    // The chosen folder becomes the start folder of the next open dialog.
    g_documentDir = PathOf(choice.folder);
    // Files are opened one by one; a failure does not stop the rest, and a file already open just
    // has its window activated.
    for (const QString& path : choice.files) OpenDocumentFile(path);
}

void CDocManager::OpenRecent(int index) {
    const QStringList& paths = m_frame.RecentFiles().Paths();
    if (index < 0 || index >= paths.size()) return;
    // Copied, because a successful open calls AddRecent, which changes the list that `paths`
    // refers to.
    const QString path = paths[index];
    if (OpenDocumentFile(path)) return;
    // A file that cannot be opened any more leaves the list.
    m_frame.RecentFiles().Remove(index);
    QSettings profile(kProfileOrganization, kSettingsApplication);
    m_frame.RecentFiles().Save(profile);
    m_frame.UpdateCommandUi();
}

void CDocManager::AddRecent(const CVexalDoc& doc) {
    if (doc.GetPathName().empty()) return;
    // Stored in the same canonical form that OpenDocumentFile compares.
    m_frame.RecentFiles().Add(SamePathKey(doc.GetPathName()));
    QSettings profile(kProfileOrganization, kSettingsApplication);
    m_frame.RecentFiles().Save(profile);
    m_frame.RefreshRecentFiles();
}

CVexalDoc* CDocManager::ActiveDocument() const {
    CChildFrame* child = m_frame.ActiveChild();
    return child ? child->GetDocument() : nullptr;
}

bool CDocManager::SaveDocument(CVexalDoc& doc, bool saveAs) {
    // Save As, an untitled document or a file that cannot be written gives an empty path, which
    // makes DoSave ask for one.
    const std::filesystem::path path =
        !saveAs && Writable(doc.GetPathName()) ? doc.GetPathName() : std::filesystem::path();
    if (!doc.DoSave(path, true)) return false;
    // AddRecent reads the document's path after the save, so a path chosen in the dialog is the
    // one recorded.
    AddRecent(doc);
    return true;
}

bool CDocManager::SaveActive(bool saveAs) {
    CVexalDoc* doc = ActiveDocument();
    return doc && SaveDocument(*doc, saveAs);
}

bool CDocManager::CloseActive() {
    CChildFrame* child = m_frame.ActiveChild();
    // close() runs canClose and returns false when the operator cancels; with no active window
    // nothing is closed.
    return child && child->close();
}

bool CDocManager::CloseAll() {
    // Copied first: each close destroys a window whose onDestroyed erases its entry from
    // m_entries, which would invalidate a loop over it.
    std::vector<CChildFrame*> frames;
    for (const Entry& entry : m_entries) frames.push_back(entry.frame);
    for (CChildFrame* frame : frames)
        if (!frame->close()) return false;
    return true;
}

bool CDocManager::SaveAllModified() {
    for (CVexalDoc* doc : Documents())
        if (!doc->SaveModified()) return false;
    return true;
}

void CDocManager::DestroyAll() {
    while (!m_entries.empty()) {
        CChildFrame* frame = m_entries.back().frame;
        // Cleared so that deleting the window asks no save question.
        frame->canClose = nullptr;
        // The loop ends only because the window's destruction runs OnFrameDestroyed, which erases
        // this last entry.
        delete frame;  // its destruction removes the entry
    }
}

// Returns a snapshot of pointers, so the caller can loop over it while windows close.
const std::vector<CVexalDoc*> CDocManager::Documents() const {
    std::vector<CVexalDoc*> docs;
    for (const Entry& entry : m_entries) docs.push_back(entry.doc.get());
    return docs;
}

CChildFrame* CDocManager::FrameOf(const CVexalDoc* doc) const {
    for (const Entry& entry : m_entries)
        if (entry.doc.get() == doc) return entry.frame;
    return nullptr;
}
