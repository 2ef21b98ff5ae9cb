// Saving a document: the save dialog, the framework's save, and the idle backup.
#include <string>

#include "devices/options.h"
#include "devices/working_folders.h"
#include "model/backup_paths.h"
#include "model/document_host.h"
#include "model/vexal_doc.h"
#include "platform/error_text.h"

namespace {

// The title up to its first character that cannot start a file name part.
std::string FileNameFromTitle(const std::string& title) {
    const size_t cut = title.find_first_of(" #%;/\\");
    return title.substr(0, cut);
}

}  // namespace

std::filesystem::path CVexalDoc::WritablePath() const {
    if (m_pathName.empty() || IsReadOnlyFile(m_pathName)) return {};
    return m_pathName;
}

bool CVexalDoc::OnSaveDocument(const std::filesystem::path& path) {
    try {
        WriteFile(path);
    } catch (const std::exception& e) {
        // Why, on a line of its own: a full disk, a file too large, a folder not writable.
        DocumentHost().ShowMessage(std::string(kSaveFailed) + "\n" +
                                   platform::DescribeException(e));
        return false;
    }
    m_modified = false;
    return true;
}

bool CVexalDoc::SaveToPath(const std::filesystem::path& path, bool replace) {
    if (!OnSaveDocument(path)) return false;
    if (replace) SetPathName(path);
    return true;
}

bool CVexalDoc::DoSave(const std::filesystem::path& path, bool replace) {
    std::filesystem::path target = path;
    if (target.empty()) {
        SaveDialogRequest request;
        request.proposedName = m_pathName;
        if (replace && request.proposedName.empty())
            request.proposedName = FileNameFromTitle(m_title) + std::string(kExtension);
        request.filter = kFilter;
        request.defaultExt = kExtension;
        request.titleId = replace ? kSaveAsTitleId : kSaveCopyTitleId;
        request.title = replace ? "Save As" : "Save Copy As";
        request.startFolder = g_documentDir;
        target = DocumentHost().ChooseSavePath(request);
        if (target.empty()) return false;
        g_documentDir = target.parent_path();
    }
    if (!SaveToPath(target, replace)) return false;
    DeleteBackupFile();
    m_backupPath = BackupPathOfSaved(target);
    return true;
}

void CVexalDoc::DeleteBackupFile() {
    if (m_backupPath.empty()) return;
    std::error_code ec;
    std::filesystem::remove(m_backupPath, ec);
}

bool CVexalDoc::IdleBackup() {
    if (IsReadOnlyFile(m_backupPath) || !g_options.AutoBackup || !m_modified) return false;
    ++m_idleCount;
    IDocumentHost& host = DocumentHost();
    if (m_idleCount <= kBackupIdleCalls || host.GetPlayDocument()) return false;
    if (host.IsViewDragging()) return false;
    host.SetStatusText(std::string(kBackupStatus));
    // A copy of the data only: the document keeps its path, title and modified flag, and a
    // failed write leaves the previous backup as it was.
    // A failure stays on the status line, where it does not stop the operator's work.
    std::string failure;
    try {
        WriteFile(m_backupPath);
    } catch (const std::exception& e) {
        failure = std::string(kBackupFailedStatus) + " " + platform::DescribeException(e);
    }
    m_idleCount = 0;
    host.SetStatusText(failure);
    return failure.empty();
}
