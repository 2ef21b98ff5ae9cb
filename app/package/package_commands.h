// File > Export QVE and File > Import QVE: the active document and its pictures into a
// package, and a package's files back onto this machine with its document opened.
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "model/package/embedded_package.h"

class CExtractDestDlg;
class CMainFrame;
class CPackagePromptBox;

class CPackageCommands {
public:
    static constexpr const char* kFilter =
        "Miravelltone Tovik Embedded Files (*.qve);;All Files (*)";

    explicit CPackageCommands(CMainFrame& frame);
    ~CPackageCommands();

    void ExportPackage();
    void ImportPackage();
    // One package operation at a time: the progress window lets other commands run.
    bool IsRunning() const { return m_package.IsRunning() || m_busy; }
    CEmbeddedPackage& Package() { return m_package; }

    // The choosers and the message boxes, replaced by tests.
    std::function<QString(const QString& proposed)> chooseExportPath;
    std::function<QString()> chooseImportPath;
    std::function<bool(CExtractDestDlg&)> runDestination;
    std::function<void(const QString&)> showMessage;

private:
    // Tells the operator which members the last extraction did not write, and why.
    void ReportFailedMembers();
    int RunWithProgress(const char* caption, const std::function<int(CEmbeddedPackage::Callback)>& run);

    CMainFrame& m_frame;
    CEmbeddedPackage m_package;
    std::unique_ptr<CPackagePromptBox> m_prompt;
    bool m_busy = false;
};
