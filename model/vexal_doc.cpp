/*
 * Runs the document's life in the editor: emptying it for a new document, opening a file with
 * failures reported through the document host, looking up pages, sending them to playout, closing
 * and titling. The host answers which document is on air, shows messages, asks about unsaved
 * changes and sets the captions.
 */
#include "model/vexal_doc.h"

#include <cstdio>
#include <new>

#include "devices/runtime_state.h"
#include "model/backup_paths.h"
#include "model/document_host.h"
#include "model/page.h"
#include "platform/error_text.h"
#include "platform/file_exception.h"
#include "platform/fw_archive.h"

CVexalDoc::CVexalDoc()
    : CUndoManager(CUndoManager::kDefaultDepth, CUndoManager::kDocumentFlags), m_pages(this) {}

CVexalDoc::~CVexalDoc() = default;

bool CVexalDoc::OnNewDocument() {
    if (m_pages.GetCount() > 0) m_pages.DeletePages(0, m_pages.GetCount() - 1);
    m_pathName.clear();
    m_modified = false;
    m_runSettings = RunSettings{};
    m_channelSet = CChannelSet{};
    m_backupPath = BackupPathOfUntitled(m_title);
    m_idleCount = 0;
    return true;
}

bool CVexalDoc::OnOpenDocument(const std::filesystem::path& path) {
    try {
        // Each failure returns before the path, flags and backup change, so the old name stays.
        ReadFile(0, path, true);
    } catch (const platform::ArchiveException&) {
        DocumentHost().ShowMessage(std::string(kUnexpectedFormat));
        return false;
    } catch (const platform::FileException& e) {
        // Why, on a line of its own, naming the file: missing, not readable, a folder.
        DocumentHost().ShowMessage(std::string(kOpenFailed) + "\n" +
                                   platform::DescribeException(e));
        return false;
    } catch (const std::bad_alloc&) {
        // A document too large for the memory left is not opened; the program goes on.
        DocumentHost().ShowMessage(std::string(kOpenFailed) + "\n" + path.string() +
                                   " needs more memory than is left.");
        return false;
    }
    SetPathName(path);
    m_modified = false;
    m_idleCount = 0;
    // The operator is asked about missing pictures on one page at most.
    bool quiet = false;
    for (int i = 0; i < m_pages.GetCount(); ++i)
        if (!m_pages.GetAt(i)->CheckExternalFiles(quiet)) quiet = true;
    m_backupPath = BackupPathOfOpened(path);
    return true;
}

CPage* CVexalDoc::GetPage(int index) const {
    // Any index outside 0..count-1, negative ones included, answers null.
    return index >= 0 && index < m_pages.GetCount() ? m_pages.GetAt(index) : nullptr;
}

void CVexalDoc::SendPagesToPlayback() {
    IDocumentHost& host = DocumentHost();
    // Only the document on air is sent; page i replaces playout page i.
    if (host.GetPlayDocument() != this) return;
    for (int i = 0; i < m_pages.GetCount(); ++i) host.ReplacePlayoutPage(i, *m_pages.GetAt(i));
}

bool CVexalDoc::IsOnAir() {
    IDocumentHost& host = DocumentHost();
    // Another document on air does not block this one.
    if (host.GetPlayDocument() != this) return false;
    host.ShowMessage(std::string(kOnAirRefusal));
    return true;
}

bool CVexalDoc::CanCloseFrame() {
    // Refused on air before any save question is asked.
    if (IsOnAir()) return false;
    return SaveModified();
}

bool CVexalDoc::SaveModified() {
    if (!m_modified) return true;
    switch (DocumentHost().AskSaveChanges(*this)) {
        case SaveChangesAnswer::save:
            // An empty writable path lets DoSave ask for a name; a failed or cancelled save
            // refuses the close.
            return DoSave(WritablePath(), true);
        case SaveChangesAnswer::discard:
            return true;
        case SaveChangesAnswer::cancel:
            break;
    }
    return false;
}

void CVexalDoc::SetTitle(const std::string& title) {
    char caption[64];
    // Boards count from 1 in the caption: nBoard 0 shows No.1.
    std::snprintf(caption, sizeof caption, "Miravelltone Tovik No.%d", g_sysState.nBoard + 1);
    IDocumentHost& host = DocumentHost();
    host.SetMainCaption(caption);
    // Stored before the host is told, so OnTitleChanged reads the new title.
    m_title = title;
    host.OnTitleChanged(*this);
}

void CVexalDoc::SetPathName(const std::filesystem::path& path) {
    m_pathName = path;
    SetTitle(path.filename().string());
}
