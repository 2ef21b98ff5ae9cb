// The X server goes away while the program asks whether to save a document: the program
// ends without touching the windows that went with it, and leaves no locks, no temporary
// folder and no per-board value behind.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/frame/doc_manager.h"
#include "app/frame/main_frame.h"
#include "app/startup/program_main.h"
#include "app/startup/start_up.h"
#include "app/startup/vexal_app.h"
#include "devices/instance_temp_folder.h"
#include "model/vexal_doc.h"
#include "platform/drivers/sim_config.h"
#include "platform/named_lock.h"
#include "support/child_process.h"
#include "support/temp_folder.h"
#include "support/xvfb_server.h"

namespace {

namespace fs = std::filesystem;
using platform::NamedLock;

constexpr const char* kChildMarker = "TOVIK_LOST_DISPLAY_CHILD";
constexpr const char* kAsking = "ASKING ";
constexpr const char* kBackup = "BACKUP ";
constexpr auto kBound = std::chrono::seconds(120);  // a busy machine starts slowly

// The operator inside the child: takes the first board, edits the document, lets its
// automatic backup be written and closes the main window; once the save question shows,
// says what it asks and leaves it open.
class Operator : public QObject {
public:
    explicit Operator(QObject* parent) : QObject(parent) {
        connect(&m_timer, &QTimer::timeout, this, [this] { Act(); });
        m_timer.start(20);
    }

private:
    void Act() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            if (!m_asked) std::cout << kAsking << box->text().toStdString() << std::endl;
            m_asked = true;
            return;
        }
        if (modal && modal->windowTitle() == QStringLiteral("Select Device")) {
            QTest::keyClick(modal, Qt::Key_Return);
            return;
        }
        CMainFrame* frame = theApp ? theApp->MainWindow() : nullptr;
        if (m_closing || !frame || !frame->isVisible()) return;
        CVexalDoc* doc = frame->Documents().ActiveDocument();
        if (!doc) return;
        doc->SetModifiedFlag(true);
        // The idle calls of a long enough pause.
        for (int i = 0; i <= CVexalDoc::kBackupIdleCalls && !doc->IdleBackup(); ++i) {
        }
        std::cout << kBackup << doc->GetBackupPath().string() << std::endl;
        m_closing = true;
        QMetaObject::invokeMethod(frame, &QWidget::close, Qt::QueuedConnection);
    }

    QTimer m_timer;
    bool m_closing = false;
    bool m_asked = false;
};

// Run inside a child process on the test's X server: the whole program, until the display
// goes while it asks.
TEST(LostDisplayChild, AskToSaveUntilTheDisplayGoes) {
    if (!std::getenv(kChildMarker)) GTEST_SKIP() << "only run by LostDisplay";
    static char name[] = "MiravelltoneTovik";
    char* argv[] = {name, nullptr};
    int argc = 1;
    const int code = ProgramMain(argc, argv, [] { new Operator(qApp); });
    std::cout << "ENDED " << code << std::endl;
}

bool HasText(const std::string& output, const char* text) {
    return output.find(text) != std::string::npos;
}

TEST(LostDisplay, TheProgramEndsAndReleasesWhatItHeldWhenTheXServerGoesDuringASaveQuestion) {
    XvfbServer server;
    ASSERT_FALSE(server.Display().empty())
        << "no X server of the test's own; Xvfb is one of the project's packages (make deps)\n"
        << server.Output();
    TempFolder home, runtime, config;
    ChildProcess program(
        {"/proc/self/exe", "--gtest_filter=LostDisplayChild.*"},
        {
            std::string(kChildMarker) + "=1", "QT_QPA_PLATFORM=xcb", "DISPLAY=" + server.Display(),
            "TOVIK_HOME=" + home.Path().string(), "TOVIK_RUNTIME_DIR=" + runtime.Path().string(),
            "XDG_CONFIG_HOME=" + config.Path().string(), "TOVIK_BOARDS=trimova:ntsc",
            "TOVIK_MONITOR=",
            "LC_ALL=C.UTF-8",  // the questions in English
        });
    const fs::path backup = program.WaitForLine(kBackup, kBound);
    ASSERT_TRUE(fs::is_regular_file(backup)) << program.Output();
    ASSERT_EQ(program.WaitForLine(kAsking, kBound), "Save changes to Untitled-1?")
        << program.Output();
    const fs::path settingsFile = config.Path() / "Orvane" / "MiravelltoneTovik.conf";
    // Multi-instance mode on the board: the frame keeps its value while it runs.
    ASSERT_TRUE(QSettings(QString::fromStdString(settingsFile.string()), QSettings::IniFormat)
                    .contains(QStringLiteral("Handle(0)/Handle(0)")));

    ASSERT_TRUE(server.Stop()) << server.Output();
    const int code = program.Wait(kBound);
    const std::string output = program.Output();
    EXPECT_EQ(code, 1) << output;
    EXPECT_TRUE(HasText(output, "The X11 connection broke")) << output;
    EXPECT_FALSE(HasText(output, "ENDED")) << output;
    EXPECT_FALSE(HasText(output, "AddressSanitizer")) << output;
    EXPECT_FALSE(HasText(output, "LeakSanitizer")) << output;
    EXPECT_FALSE(HasText(output, "runtime error")) << output;

    // What the operator did since the last backup is lost, the backup is not.
    EXPECT_TRUE(fs::is_regular_file(backup)) << backup;
    for (const auto& entry : fs::directory_iterator(home.Path()))
        EXPECT_NE(entry.path().filename().string().rfind("Temp", 0), 0u) << entry.path();
    EXPECT_FALSE(QSettings(QString::fromStdString(settingsFile.string()), QSettings::IniFormat)
                     .contains(QStringLiteral("Handle(0)/Handle(0)")));
    ::setenv("TOVIK_RUNTIME_DIR", runtime.Path().c_str(), 1);
    EXPECT_FALSE(NamedLock::IsHeldElsewhere(kProductMutexName));
    EXPECT_FALSE(NamedLock::IsHeldElsewhere(kMultiCgMutexName));
    EXPECT_FALSE(NamedLock::IsHeldElsewhere(platform::drivers::SimDriverConfig{}.lockPrefix + "0"));
    EXPECT_FALSE(NamedLock::IsHeldElsewhere(CInstanceTempFolder::LockName(home.Path() / "Temp0")));
    ::unsetenv("TOVIK_RUNTIME_DIR");
}

}  // namespace
