// The application object: the program's life from start-up to exit, the idle-time work
// and the application-wide commands.
#pragma once

#include <QObject>
#include <QPointer>
#include <QSplashScreen>
#include <functional>
#include <memory>

#include "app/onair/board_monitor_window.h"
#include "app/startup/command_line.h"
#include "app/startup/recent_file_list.h"

class CFrameDocumentHost;
class CQtTranslations;
class CIdleDriver;
class CMainFrame;
class CStartUp;

// The idle-time work, in the order it runs; each part is supplied by the window or
// document that owns it.
struct IdleWork {
    std::function<void()> updateThumbnail;       // of the active view's current page
    std::function<void()> handOverPlayoutPages;  // of the document loaded for playout
    std::function<void()> refreshPageList;       // slots whose thumbnails changed
    std::function<void()> backupActiveDocument;  // only while AutoBackup is on
};

inline constexpr int kIdleCountForWork = 100;

class CPackageCommands;

class CVexalApp : public QObject {
public:
    CVexalApp();
    ~CVexalApp() override;

    // False ends the program (ExitInstance still runs).
    bool InitInstance(const CCommandLineInfo& commandLine);
    // True while more idle passes are wanted; the work runs once a phase, at count 100.
    bool OnIdle(int count);
    // Stops the workers, closes the main window, shuts the hardware down; the exit code.
    int ExitInstance();
    // What ExitInstance releases that would outlast the process (the board's settings value,
    // the scripture program, the hardware, the temporary folder, the locks), without touching
    // a window: for an end whose display has already gone.
    void ReleaseWithoutWindows();

    void OnAppAbout();
    // File > Export QVE and Import QVE.
    void ExportPackage();
    void ImportPackage();
    CPackageCommands* PackageCommands() const { return m_packageCommands.get(); }

    // What start-up takes lives with the instance mutexes, built after the application.
    void AttachStartUp(CStartUp* startUp) { m_startUp = startUp; }

    CMainFrame* MainWindow() const { return m_mainFrame.get(); }
    IdleWork& Idle() { return m_idleWork; }
    CRecentFileList& RecentFiles() { return m_recentFiles; }

    const bool m_bWin4 = true;  // every platform here has the newer shell look
    const bool m_bWin31 = false;
    const int m_nDefFont = 17;  // the default GUI font

private:
    bool ProcessShellCommand(const CCommandLineInfo& commandLine);
    // Workers may still post to the main window or write into the devices.
    void StopWorkers();
    void ShowMainWindow();

    CStartUp* m_startUp = nullptr;
    std::unique_ptr<CQtTranslations> m_qtTranslations;  // Qt's own dialogs in Korean
    CRecentFileList m_recentFiles;
    IdleWork m_idleWork;
    std::unique_ptr<CMainFrame> m_mainFrame;
    std::unique_ptr<CFrameDocumentHost> m_documentHost;
    std::unique_ptr<CPackageCommands> m_packageCommands;  // holds the application's package
    std::unique_ptr<CIdleDriver> m_idleDriver;
    QPointer<QSplashScreen> m_splash;  // closes itself; freed at exit if it has not yet
    std::unique_ptr<CBoardMonitorWindow> m_boardMonitor;  // TOVIK_MONITOR: the board's scan-out
    int m_exitCode = 0;
};

extern CVexalApp* theApp;
