/*
 * Runs the program's life. InitInstance starts the hardware through the attached CStartUp, builds
 * the main frame and its bars, wires the frame's command callbacks, the options refresh and the
 * keypad, opens the command-line document or a new one, and finally starts the idle driver. OnIdle
 * runs the IdleWork steps in their order once enough idle passes have gone by. ExitInstance
 * releases the splash, monitor and idle driver, stops the workers, drops the windows, and shuts
 * the hardware down after that; ReleaseWithoutWindows does only the releases that would outlast
 * the process. theApp points at the most recently constructed application object until that object
 * is destroyed.
 */
#include "app/startup/vexal_app.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <clocale>
#include <cstdio>
#include <exception>

#include "app/attributes/attr_bar.h"
#include "app/catalogue/catalogue_bar.h"
#include "app/dialogs/about_dialog.h"
#include "app/dialogs/options_dialog.h"
#include "app/dialogs/select_device_dialog.h"
#include "app/frame/app_context.h"
#include "app/frame/frame_document_host.h"
#include "app/frame/main_frame.h"
#include "app/frame/page_clipboard.h"
#include "app/onair/onair_install.h"
#include "app/package/package_commands.h"
#include "app/pagelist/page_list_install.h"
#include "app/scripture/scripture_commands.h"
#include "app/scripture/scripture_link.h"
#include "app/serial/keypad_link.h"
#include "app/startup/board_control_command.h"
#include "app/startup/idle_driver.h"
#include "app/startup/idle_work_install.h"
#include "app/startup/options_refresh_install.h"
#include "app/startup/qsettings_store.h"
#include "app/startup/qt_translations.h"
#include "app/startup/splash_picture.h"
#include "app/startup/start_up.h"
#include "devices/frame_buffer.h"
#include "devices/options.h"
#include "devices/runtime_state.h"
#include "devices/worker_stops.h"
#include "devices/working_folders.h"
#include "platform/paths.h"
#include "platform/thread_priority.h"
#include "playout/multi_channel_unit.h"
#include "playout/playback.h"

CVexalApp* theApp = nullptr;

namespace {

// The default census and probe are kept; the board dialog, the working home and the executable
// path are added. If /proc/self/exe cannot be read, the error code takes the failure and exePath
// stays empty.
StartUpServices ProgramServices() {
    StartUpServices services;
    // The dialog takes a fresh census of its own rather than the one start-up took.
    services.chooseBoard = [] { return CSelectDeviceDlg::ChooseBoard(TakeBoardCensus()); };
    services.programFolder = platform::WorkingHome();
    std::error_code ec;
    services.exePath = std::filesystem::read_symlink("/proc/self/exe", ec);
    return services;
}

void ReportStartUp() {
    static const char* const kKinds[] = {"null device", "overlay board", "DigiMix", "NTV2"};
    // The kind indexes the four names, and any value outside 0..3 prints "?". The board number is
    // printed one-based, so board 0 shows as 1.
    const int kind = g_sysState.nDeviceKind;
    std::fprintf(stderr,
                 "Miravelltone Tovik: %s mode, board %d, device kind %d (%s), working folder %s, "
                 "temporary folder %s, %s\n",
                 g_sysState.bMultiInstance ? "multi-instance" : "single", g_sysState.nBoard + 1,
                 kind, kind >= 0 && kind <= 3 ? kKinds[kind] : "?",
                 g_documentDir.parent_path().c_str(), g_tempDir.c_str(),
                 platform::RealTimeReport().c_str());
}

}  // namespace

CVexalApp::CVexalApp() {
    theApp = this;
}

// theApp is cleared only if it still points here, so a later application object stays registered.
CVexalApp::~CVexalApp() {
    if (theApp == this) theApp = nullptr;
}

bool CVexalApp::InitInstance(const CCommandLineInfo& commandLine) {
    // Without AttachStartUp there is nothing to start, so InitInstance fails at once and the exit
    // code stays 0.
    if (!m_startUp) return false;
    try {
        // A false return leaves the exit code at 0 and prints nothing. An exception prints its
        // message and sets exit code 1.
        if (!m_startUp->StartUp(ProgramServices())) return false;  // silently: another runs
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Miravelltone Tovik: start-up failed: %s\n", e.what());
        m_exitCode = 1;
        return false;
    }
    ReportStartUp();
    LoadOptions();
    m_splash = ShowSplash();
    std::setlocale(LC_ALL, "");
    m_qtTranslations = std::make_unique<CQtTranslations>();
    QSettings profile(kProfileOrganization, kSettingsApplication);
    m_recentFiles.Load(profile);

    // The frame is built after the options, the translations and the recent-file list, which it is
    // given.
    m_mainFrame = std::make_unique<CMainFrame>(m_recentFiles);
    InstallCatalogueBar(*m_mainFrame);
    m_mainFrame->InstallBar(BarKind::Attributes, new CAttrBar);
    AttachKeypad(InstallRunBar(*m_mainFrame));
    InstallPageListBar(*m_mainFrame, m_idleWork);
    InstallIdleWork(m_idleWork);
    m_documentHost = std::make_unique<CFrameDocumentHost>(*m_mainFrame);
    // Board control always acts on whatever device g_outputDevice points at when the command runs.
    m_mainFrame->boardControl = [] { RunBoardControl(g_outputDevice); };
    m_packageCommands = std::make_unique<CPackageCommands>(*m_mainFrame);
    m_mainFrame->exportPackage = [this] { ExportPackage(); };
    m_mainFrame->importPackage = [this] { ImportPackage(); };
    // This reports false once the package commands are gone.
    m_mainFrame->packageRunning = [this] {
        return m_packageCommands && m_packageCommands->IsRunning();
    };
    InstallScriptureLink(*m_mainFrame);

    // The mixer is attached to the takes; it stays closed, so it sends nothing.
    g_playback.SetMultiChannelUnit(&g_multiChannelUnit);
    g_appContext.SetMultiChannelUnit(&g_multiChannelUnit);
    InstallOptionsRefresh();
    // The keypad remote follows the "Remote Controller" setting, now and after Options.
    g_optionsRefresh.reconnectKeypad = [this](int port) { ConnectKeypad(port, m_mainFrame.get()); };
    // A port of 0 or less leaves the keypad unconnected at start. The refresh callback connects it
    // later, when Options set a port.
    if (g_options.RemoteControllerPort > 0)
        ConnectKeypad(g_options.RemoteControllerPort, m_mainFrame.get());

    // When neither the named document opens nor a new one can be made, start-up ends with exit
    // code 1.
    if (!ProcessShellCommand(commandLine)) {
        m_exitCode = 1;
        return false;
    }
    ShowMainWindow();
    m_boardMonitor = ShowBoardMonitorIfAsked(g_outputDevice, m_mainFrame.get());
    // Whatever else is open, the program ends when its main window closes.
    connect(m_mainFrame.get(), &CMainFrame::Closed, this, [this] {
        if (m_boardMonitor) m_boardMonitor->close();
        QCoreApplication::quit();
    });
    // The idle driver is created last, once every IdleWork step it drives has been installed.
    m_idleDriver = std::make_unique<CIdleDriver>([this](int count) { return OnIdle(count); });
    return true;
}

bool CVexalApp::ProcessShellCommand(const CCommandLineInfo& commandLine) {
    // Only a FileOpen command whose document opens returns at once. Any other command, or a failed
    // open, falls through to a new document.
    if (commandLine.shellCommand == CCommandLineInfo::FileOpen &&
        m_mainFrame->OpenDocument(commandLine.fileName))
        return true;
    // A document that cannot be read has been reported; the operator goes on with a new one.
    return m_mainFrame->NewDocument();
}

void CVexalApp::ShowMainWindow() {
    // The frame is sized to the primary screen before it is maximised; without a primary screen it
    // is only maximised.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        m_mainFrame->setGeometry(QRect(QPoint(0, 0), screen->size()));
    m_mainFrame->showMaximized();
    m_mainFrame->update();
    // The splash stays in front of the frame for the rest of its time.
    if (m_splash) m_splash->raise();
}

// Count 0 is the first idle pass after input, and command states are refreshed then. Passes below
// kIdleCountForWork ask for more idle time. At the threshold, each installed step runs once in
// IdleWork order and empty steps are skipped; the backup step runs only with AutoBackup on. Then
// false ends the idle phase. For example, counts 0 to 99 return true, and count 100 runs the work
// and returns false.
bool CVexalApp::OnIdle(int count) {
    // The commands' states follow every burst of input.
    if (count == 0 && m_mainFrame) m_mainFrame->UpdateCommandUi();
    if (count < kIdleCountForWork) return true;
    const auto run = [](const std::function<void()>& step) {
        if (step) step();
    };
    run(m_idleWork.updateThumbnail);
    run(m_idleWork.handOverPlayoutPages);
    run(m_idleWork.refreshPageList);
    if (g_options.AutoBackup) run(m_idleWork.backupActiveDocument);
    return false;
}

int CVexalApp::ExitInstance() {
    // The QPointer is null once the splash has closed and deleted itself, so this delete does
    // nothing in that case.
    delete m_splash.data();
    m_boardMonitor.reset();
    m_idleDriver.reset();
    // Workers stop before the frame, the documents and the hardware go, as ShutDown needs no
    // thread outliving the devices.
    StopWorkers();
    // The options refresh is emptied so its keypad callback, which captures this, cannot run after
    // the frame is gone.
    g_optionsRefresh = {};
    m_documentHost.reset();
    m_packageCommands.reset();
    m_mainFrame.reset();
    if (m_startUp) m_startUp->ShutDown();
    ClearPageClipboard();
    m_qtTranslations.reset();
    return m_exitCode;
}

// Same releases as ExitInstance that outlast the process, in the same order: workers first, the
// hardware last.
void CVexalApp::ReleaseWithoutWindows() {
    StopWorkers();
    if (m_mainFrame) m_mainFrame->DropInstanceValue();
    if (CScriptureLink* link = GetScriptureLink()) link->CloseProgram();
    if (m_startUp) m_startUp->ShutDown();
}

void CVexalApp::StopWorkers() {
    StopAllWorkers();
    g_keypadRemote.Disconnect();
}

void CVexalApp::OnAppAbout() {
    CAboutDlg dialog(m_mainFrame.get());
    dialog.exec();
}

void CVexalApp::ExportPackage() {
    if (m_packageCommands) m_packageCommands->ExportPackage();
}

void CVexalApp::ImportPackage() {
    if (m_packageCommands) m_packageCommands->ImportPackage();
}
