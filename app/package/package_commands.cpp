/*
 * Runs package export and import for the main frame. Export saves the active document when needed,
 * adds the files of every page's image objects and then the document to m_package, and writes them
 * behind a progress dialog. Import reads a package's directory, extracts it either to the members'
 * original paths or into a chosen folder, reports failed members and opens the extracted document.
 * File choosers, the destination dialog and messages all go through the std::function members set
 * in the constructor. m_busy is held for the whole of each command.
 */
#include "app/package/package_commands.h"

#include <unistd.h>

#include <QFileDialog>
#include <QMessageBox>
#include <system_error>

#include "app/frame/app_context.h"
#include "app/frame/doc_manager.h"
#include "app/frame/main_frame.h"
#include "app/package/extract_dest_dlg.h"
#include "app/package/package_prompt_box.h"
#include "app/package/progress_dlg.h"
#include "devices/runtime_state.h"
#include "devices/working_folders.h"
#include "model/image_object.h"
#include "model/package/package_paths.h"
#include "model/page.h"
#include "model/ui_language.h"
#include "model/vexal_doc.h"
#include "platform/paths.h"

namespace fs = std::filesystem;

namespace {

// Picks the English or Korean text, as UiText chooses.
QString Ui(const char* english, const char* korean) {
    return QString::fromUtf8(UiText(english, korean));
}

// Tests with the process's own permissions; a path that does not exist fails both tests.
bool Writable(const fs::path& p) {
    return ::access(p.c_str(), W_OK) == 0;
}
bool Readable(const fs::path& p) {
    return ::access(p.c_str(), R_OK) == 0;
}

// Clears a flag of the runtime record when the command ends, however it ends.
struct FlagReset {
    int& flag;
    ~FlagReset() { flag = 0; }
};

// Marks a package command as running for its whole extent.
struct BusyFlag {
    bool& busy;
    explicit BusyFlag(bool& flag) : busy(flag) { busy = true; }
    ~BusyFlag() { busy = false; }
};

}  // namespace

CPackageCommands::CPackageCommands(CMainFrame& frame)
    : m_frame(frame),
      m_package(platform::ExecutableFile()),
      m_prompt(std::make_unique<CPackagePromptBox>(&frame)) {
    m_package.SetPrompt(m_prompt.get());
    chooseExportPath = [this](const QString& proposed) {
        return QFileDialog::getSaveFileName(&m_frame, QString(), proposed,
                                            QString::fromUtf8(kFilter));
    };
    chooseImportPath = [this] {
        return QFileDialog::getOpenFileName(&m_frame, QString(),
                                            QString::fromStdString(g_documentDir.string()),
                                            QString::fromUtf8(kFilter));
    };
    // True only when the dialog ends with OK.
    runDestination = [](CExtractDestDlg& dialog) { return dialog.exec() == QDialog::Accepted; };
    showMessage = [this](const QString& text) {
        QMessageBox::information(&m_frame, QStringLiteral("Miravelltone Tovik"), text);
    };
}

CPackageCommands::~CPackageCommands() = default;

int CPackageCommands::RunWithProgress(const char* caption,
                                      const std::function<int(CEmbeddedPackage::Callback)>& run) {
    // The dialog's range runs from 0 to the package's member count.
    CProgressDlg progress(0, m_package.GetCount(), m_package, nullptr);
    progress.SetCaption(QString::fromUtf8(caption));
    progress.show();
    // Each progress report from the package is passed on to the dialog.
    const int result =
        run([&progress](int code, const void* data) { progress.Callback(code, data); });
    progress.hide();
    return result;
}

void CPackageCommands::ReportFailedMembers() {
    const auto& failures = m_package.GetFailures();
    if (failures.empty()) return;
    // An import with a member left out is not a whole import: the operator is told which.
    QString text = Ui("These files were not extracted:", "다음 파일은 풀지 못했습니다:");
    for (const CPackageFailure& failure : failures)
        text += QStringLiteral("\n\n\"%1\"\n%2")
                    .arg(QString::fromStdString(failure.target.string()),
                         QString::fromUtf8(failure.reason.c_str()));
    showMessage(text);
}

void CPackageCommands::ExportPackage() {
    if (IsRunning()) return;
    // Cleared again by the guard on every return below.
    const BusyFlag busy(m_busy);
    m_package.Reset();
    CVexalDoc* doc = g_appContext.GetActiveDocument();
    if (!doc) return;
    const fs::path current = doc->GetPathName();
    // Saves only a modified document that has no path yet or whose file is writable; a modified
    // read-only file is exported as it is on disk.
    if (doc->IsModified() && (current.empty() || Writable(current))) {
        if (!doc->DoSave(current, true)) {
            showMessage(QStringLiteral("취소"));
            return;
        }
    }
    // Read again, because the save may have given the document its path.
    const fs::path path = doc->GetPathName();
    if (path.empty()) {
        showMessage(QStringLiteral("파일이 없습니다."));
        return;
    }
    std::string proposed = path.string();
    // The last four characters give way to .qve: "show.kvd" becomes "show.qve"; a path shorter
    // than four characters has .qve appended.
    proposed =
        proposed.size() >= 4 ? proposed.substr(0, proposed.size() - 4) + ".qve" : proposed + ".qve";
    const QString chosen = chooseExportPath(QString::fromStdString(proposed));
    if (chosen.isEmpty()) return;

    // Every picture of every page, from the last page to the first; the document last.
    const CPageArray& pages = doc->GetPages();
    for (int i = pages.GetCount() - 1; i >= 0; --i) {
        const CPage* page = pages.GetAt(i);
        for (int layer = 0; layer < kLayerCount; ++layer)
            for (CPageObject* object : page->GetLayer(layer))
                if (object->GetType() == OBJ_IMAGE || object->GetType() == OBJ_BACK_IMAGE)
                    m_package.AddFile(static_cast<CImageObject*>(object)->GetFilePath());
    }
    // The document goes in last, its path converted by PathToCp949.
    m_package.AddFile(platform::PathToCp949(path));

    const fs::path package = chosen.toStdString();
    const int result = RunWithProgress("Compressing...", [&](CEmbeddedPackage::Callback cb) {
        return m_package.WritePackage(package, cb);
    });
    // No message when the active document went away while the package was written.
    if (!g_appContext.GetActiveDocument()) return;
    if (result == PKG_DONE)
        showMessage(QStringLiteral("QVE 생성 성공   "));
    else if (result == PKG_CANCELLED)
        showMessage(QStringLiteral("QVE 생성 취소 "));
    else if (const std::string& why = m_package.GetFileError(); !why.empty())
        // Which file, and why: a full disk or a failing one is not the operator's doing.
        showMessage(QStringLiteral("에러 발생 ") + QLatin1Char('\n') + QString::fromStdString(why));
    else
        showMessage(QStringLiteral("에러 발생 "));
}

void CPackageCommands::ImportPackage() {
    if (IsRunning()) return;
    const BusyFlag busy(m_busy);
    // Zeroed on every exit by the guard, so bPackageImport is set only while this command runs,
    // including while the extracted document opens and saves.
    FlagReset importing{g_sysState.bPackageImport};
    m_package.Reset();
    // Cleared so that an earlier import's rename list is not used if this import stops early.
    g_sysState.pPackageRenames = nullptr;
    const QString chosen = chooseImportPath();
    if (chosen.isEmpty()) return;
    const std::string path = chosen.toStdString();
    // The base name runs from after the last separator to the first ".qve": "/in/show.qve" gives
    // "show"; a name without ".qve" gives an empty base.
    const size_t slash = path.find_last_of("\\/");
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t qve = path.find(".qve", nameStart);
    const std::string base =
        qve == std::string::npos ? "" : path.substr(nameStart, qve - nameStart);
    // Drops the last four characters: "/in/show.qve" becomes "/in/show", the dialog's default
    // folder and the original-paths document stem.
    const std::string stem = path.size() >= 4 ? path.substr(0, path.size() - 4) : path;

    CExtractDestDlg destination(QString::fromStdString(stem), &m_frame);
    if (!runDestination(destination)) return;

    // Kept when the directory cannot be read, so the failure branch below reports it.
    int result = PKG_BODY_WRITTEN;  // what a directory that cannot be read ends in
    if (m_package.ReadDirectory(path) == PKG_DONE) {
        if (destination.m_originalPaths) {
            m_package.SetDocumentPath(stem + ".kvd");
            result = RunWithProgress("Extracting...", [&](CEmbeddedPackage::Callback cb) {
                return m_package.ExtractToOriginalPaths(path, cb);
            });
            g_sysState.bPackageImport = 0;
            // Points at the package's own rename list, for code that reads g_sysState while the
            // document opens.
            g_sysState.pPackageRenames =
                const_cast<std::vector<CPackageRename>*>(&m_package.GetRenames());
        } else {
            std::string folder = destination.m_folder.toStdString();
            AddBackslash(folder);
            // For folder "/out/" and base "show", the document is expected at "/out/show.kvd".
            m_package.SetDocumentPath(folder + base + ".kvd");
            std::error_code ec;
            // A folder is created only when it is not writable; its error is ignored, and the
            // second check decides whether to stop.
            if (!Writable(folder)) fs::create_directory(folder, ec);
            if (!Writable(folder)) {
                showMessage(QStringLiteral("디렉토리를 생성하지 못했습니다."));
                // Returns before any report or open; the guards still reset the flags.
                return;
            }
            result = RunWithProgress("Extracting...", [&](CEmbeddedPackage::Callback cb) {
                return m_package.ExtractToFolder(path, folder, cb);
            });
            g_sysState.bPackageImport = 1;
            g_packageDir = folder;
        }
    }
    ReportFailedMembers();
    const fs::path document = m_package.GetDocumentPath();
    // The document must exist and be readable, whatever the extraction reported.
    if (result == PKG_DONE && Readable(document)) {
        CVexalDoc* opened =
            m_frame.Documents().OpenDocumentFile(QString::fromStdString(document.string()));
        // Only the document this import opened takes the new picture paths.
        if (opened && (g_sysState.bPackageImport || !m_package.GetRenames().empty()))
            opened->DoSave(document, true);
    } else if (result == PKG_CANCELLED) {
        showMessage(Ui("QVE Importing was Canceled. ", "QVE 임포트가 취소되었습니다. "));
    } else {
        QString text = Ui("Importing QVE has failed. ", "QVE를 임포트 하는데 실패했습니다. ");
        // A package that could not be read says which file and why.
        if (const std::string& why = m_package.GetFileError(); !why.empty())
            text += QLatin1Char('\n') + QString::fromStdString(why);
        showMessage(text);
    }
}
