// Ending the program with the board's monitor window open, in each way the operator or the
// system ends it, with and without a run loaded: the program leaves its event loop, the
// monitor closes with the main window, nothing but the save questions follows the on-air
// question, and a program started next gets the board.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSplashScreen>
#include <QThread>
#include <QTimer>
#include <csignal>
#include <functional>

#include "app/frame/command_ids.h"
#include "app/frame/doc_manager.h"
#include "app/frame/main_frame.h"
#include "app/onair/board_monitor_window.h"
#include "app/onair/preview_window.h"
#include "app/onair/run_bar.h"
#include "app/onair_events.h"
#include "app/startup/exit_signals.h"
#include "app/startup/program_globals.h"
#include "app/view/vexal_view.h"
#include "app/view/view_commands.h"
#include "integration/program_fixture.h"
#include "model/image_object.h"
#include "model/page.h"
#include "model/vexal_doc.h"
#include "platform/paths.h"
#include "playout/playback.h"
#include "render/image_cache.h"
#include "support/pictured_document.h"

namespace {

CBoardMonitorWindow* MonitorWindow() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* monitor = dynamic_cast<CBoardMonitorWindow*>(window)) return monitor;
    return nullptr;
}

bool SplashShown() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<QSplashScreen*>(window)) return true;
    return false;
}

constexpr int kSettled = 7;

// Runs the program's main loop as the operator has it, until `settled` holds in that loop
// (kSettled), the program ends (its code) or it is stuck for a minute (1). Questions run
// event loops of their own inside it, one after another.
int RunMainLoop(const std::function<bool()>& settled) {
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (QThread::currentThread()->loopLevel() > 1 || !settled || !settled()) return;
        QCoreApplication::exit(kSettled);
    });
    check.start(10);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    watchdog.start(60000);
    return QApplication::exec();
}

// Starts the run of the active document: its first page waits for the take.
void LoadRun(CMainFrame& frame) {
    QDockWidget* dock = frame.Bar(BarKind::OnAir);
    ASSERT_TRUE(dock);
    auto* bar = dynamic_cast<CRunBar*>(dock->widget());
    ASSERT_TRUE(bar);
    ASSERT_TRUE(PumpUntil([&] {
        bar->UpdateCommands();
        return bar->Button(ID_RUN_PLAY)->isEnabled();
    }));
    bar->Button(ID_RUN_PLAY)->click();
    ASSERT_TRUE(PumpUntil([] { return g_playback.m_nState.load() != STATE_IDLE; }));
}

// The program as its main() has it: its globals, then the handling of the exit signals.
struct SignalledProgram {
    CProgramGlobals globals;
    CExitSignals exitSignals;
    CVexalApp& app = globals.App();
    // Started from a plain command line: its main window, or null.
    CMainFrame* Start() {
        return app.InitInstance(CCommandLineInfo{}) ? app.MainWindow() : nullptr;
    }
    // The same with its document loaded for playout, the first page waiting for the take.
    CMainFrame* StartWithRun() {
        CMainFrame* frame = Start();
        if (frame) LoadRun(*frame);
        return frame;
    }
    // Nothing is left to ask: the main window closes, and the program ends.
    void CloseAndEnd(CMainFrame& frame) {
        frame.close();
        EXPECT_FALSE(frame.isVisible());
        EXPECT_EQ(app.ExitInstance(), 0);
    }
};

enum class ExitWay { CloseBox, FileExit, Terminate };

struct ExitCase {
    const char* name;
    ExitWay way;
    bool runLoaded;
};

// The program with the board's monitor window.
class ProgramWithMonitor : public ProgramOnSimBoard {
protected:
    void SetUp() override {
        ProgramOnSimBoard::SetUp();
        SetUiKorean(false);
        ::setenv("TOVIK_MONITOR", "1", 1);
    }
    void TearDown() override {
        ::unsetenv("TOVIK_MONITOR");
        ProgramOnSimBoard::TearDown();
    }
};

class ProgramExit : public ProgramWithMonitor, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ProgramExit, EndsWithItsMainWindowAndLeavesTheBoardToTheNextProgram) {
    const ExitCase& c = GetParam();
    ModalAnswers answers;
    {
        SignalledProgram program;
        CVexalApp& app = program.app;
        auto* frame = program.Start();
        ASSERT_TRUE(frame);
        ASSERT_EQ(g_sysState.nDeviceKind, 1);
        QPointer<CBoardMonitorWindow> monitor = MonitorWindow();
        ASSERT_TRUE(monitor);
        ASSERT_TRUE(monitor->isVisible());
        CVexalDoc* doc = frame->Documents().ActiveDocument();
        ASSERT_TRUE(doc);
        if (c.runLoaded) {
            LoadRun(*frame);
            if (HasFatalFailure()) return;
        }
        doc->SetModifiedFlag(true);  // the operator is asked about it, and says No
        answers.messages.clear();

        QTimer::singleShot(0, frame, [&] {
            switch (c.way) {
                case ExitWay::CloseBox:
                    frame->close();
                    break;
                case ExitWay::FileExit:
                    frame->Action(cmd::kAppExit)->trigger();
                    break;
                case ExitWay::Terminate:
                    ::raise(SIGTERM);
                    break;
            }
        });
        // The operator expects about two seconds; a loaded machine gets far longer.
        EXPECT_EQ(RunMainLoop(nullptr), 0)
            << "the program kept running after its main window closed";
        EXPECT_FALSE(frame->isVisible());
        EXPECT_TRUE(!monitor || !monitor->isVisible());

        QStringList expected;
        if (c.runLoaded) expected << QStringLiteral("송출중입니다. 끝내시겠습니까?");
        expected << QStringLiteral("Save changes to Untitled-1?");
        EXPECT_EQ(answers.messages, expected);
        EXPECT_EQ(app.ExitInstance(), 0);
    }
    // The next program gets the board, not the null device.
    CProgramGlobals next;
    ASSERT_TRUE(next.App().InitInstance(CCommandLineInfo{}));
    EXPECT_EQ(g_sysState.nDeviceKind, 1);
    EXPECT_EQ(next.App().ExitInstance(), 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, ProgramExit,
                         ::testing::Values(ExitCase{"CloseBox", ExitWay::CloseBox, false},
                                           ExitCase{"FileExit", ExitWay::FileExit, false},
                                           ExitCase{"Terminate", ExitWay::Terminate, false},
                                           ExitCase{"CloseBoxOnAir", ExitWay::CloseBox, true},
                                           ExitCase{"FileExitOnAir", ExitWay::FileExit, true},
                                           ExitCase{"TerminateOnAir", ExitWay::Terminate, true}),
                         [](const auto& info) { return std::string(info.param.name); });

using ProgramSignal = ProgramOnSimBoard;

// A SIGTERM while a page is on air asks as the close box does: once. Cancel keeps the program
// running, its run loaded.
TEST_F(ProgramSignal, ATerminationOnAirAsksOnceAndCancelKeepsTheProgram) {
    const QString onAir = QStringLiteral("송출중입니다. 끝내시겠습니까?");
    ModalAnswers answers;
    answers.ownAnswer = [&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box || box->text() != onAir) return false;
        answers.messages << box->text();
        box->button(QMessageBox::Cancel)->click();
        return true;
    };
    SignalledProgram program;
    auto* frame = program.StartWithRun();
    ASSERT_TRUE(frame);
    if (HasFatalFailure()) return;
    answers.messages.clear();

    QTimer::singleShot(0, frame, [] { ::raise(SIGTERM); });
    EXPECT_EQ(RunMainLoop([&] { return !answers.messages.isEmpty(); }), kSettled);
    EXPECT_EQ(answers.messages.size(), 1) << answers.messages.join('\n').toStdString();
    EXPECT_EQ(answers.messages.value(0).toStdString(), onAir.toStdString());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_NE(g_playback.m_nState.load(), STATE_IDLE);

    answers.ownAnswer = nullptr;
    program.CloseAndEnd(*frame);
}

// A termination while a dialog stands leaves the dialog to the operator, as the close box
// does; once it is closed, the main window closes, and with nothing to ask the program ends.
TEST_F(ProgramSignal, ATerminationUnderADialogWaitsForTheOperatorToCloseIt) {
    ModalAnswers answers;
    int looks = 0;
    constexpr int kLooks = 10;
    answers.ownAnswer = [&](QWidget* modal) {
        if (modal->windowTitle() != QStringLiteral("About Miravelltone Tovik")) return false;
        if (++looks == 1) ::raise(SIGTERM);
        // By now the signal has long been taken up, and the dialog is still there.
        if (looks == kLooks) QTest::keyClick(modal, Qt::Key_Escape);
        return true;
    };
    SignalledProgram program;
    CVexalApp& app = program.app;
    auto* frame = program.Start();
    ASSERT_TRUE(frame);
    answers.messages.clear();

    QTimer::singleShot(0, frame, [frame] { frame->Action(cmd::kAppAbout)->trigger(); });
    EXPECT_EQ(RunMainLoop(nullptr), 0);
    EXPECT_EQ(looks, kLooks);
    EXPECT_TRUE(answers.messages.isEmpty()) << answers.messages.join('\n').toStdString();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(app.ExitInstance(), 0);
}

// A termination that comes while the questions of the operator's own close stand is answered
// by them: a Cancel there leaves the program running, and nothing more is asked. The program's
// own timers would have asked again well within the half second that the test looks on.
TEST_F(ProgramSignal, ATerminationWhileTheOperatorsCloseAsksIsAnsweredByItsQuestions) {
    const QString onAir = QStringLiteral("송출중입니다. 끝내시겠습니까?");
    for (const ExitWay way : {ExitWay::CloseBox, ExitWay::FileExit}) {
        SCOPED_TRACE(way == ExitWay::CloseBox ? "close box" : "File > Exit");
        ModalAnswers answers;
        int saveLooks = 0;
        bool cancelled = false;
        constexpr int kLooks = 10;
        // OK on air; the termination under the save question, then Cancel; Cancel to anything
        // asked after that.
        answers.ownAnswer = [&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) return false;
            if (answers.messages.size() == 1 && !cancelled) {
                if (++saveLooks == 1) ::raise(SIGTERM);
                if (saveLooks < kLooks) return true;
                cancelled = true;
            }
            answers.messages << box->text();
            QAbstractButton* ok = box->button(QMessageBox::Ok);
            if (answers.messages.size() == 1 && ok)
                ok->click();
            else
                box->button(QMessageBox::Cancel)->click();
            return true;
        };
        SignalledProgram program;
        auto* frame = program.StartWithRun();
        ASSERT_TRUE(frame);
        if (HasFatalFailure()) return;
        frame->Documents().ActiveDocument()->SetModifiedFlag(true);
        answers.messages.clear();

        QTimer::singleShot(0, frame, [frame, way] {
            if (way == ExitWay::CloseBox)
                frame->close();
            else
                frame->Action(cmd::kAppExit)->trigger();
        });
        int looksAfterCancel = 0;
        EXPECT_EQ(RunMainLoop([&] { return cancelled && ++looksAfterCancel >= 50; }), kSettled);
        EXPECT_EQ(answers.messages,
                  QStringList({onAir, QStringLiteral("Save changes to Untitled-1?")}));
        EXPECT_TRUE(frame->isVisible());
        EXPECT_NE(g_playback.m_nState.load(), STATE_IDLE);

        answers.ownAnswer = nullptr;
        program.CloseAndEnd(*frame);
    }
}

// How the operator has the windows when the termination comes.
struct SignalCase {
    const char* name;
    bool preview;  // the preview window (F12) open beside the monitor
};

class SignalOnAir : public ProgramWithMonitor, public ::testing::WithParamInterface<SignalCase> {
protected:
    // The program with its first page taken in, in one start of it. Qt offers a quit to
    // the windows in an order of their own, so every start may differ.
    void OneStart();
};

void SignalOnAir::OneStart() {
    const QString onAir = QStringLiteral("송출중입니다. 끝내시겠습니까?");
    ModalAnswers answers;
    bool cancelAtSave = true;
    QList<QPointer<QWidget>> windows;
    QStringList goneAtAQuestion;
    // OK at the on-air question; Cancel, later No, at the save question.
    answers.ownAnswer = [&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) return false;
        for (const QPointer<QWidget>& window : windows)
            if (!window || !window->isVisible())
                goneAtAQuestion << (window ? window->windowTitle() : QStringLiteral("deleted"));
        answers.messages << box->text();
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->button(cancelAtSave ? QMessageBox::Cancel : QMessageBox::No)->click();
        return true;
    };
    SignalledProgram program;
    CVexalApp& app = program.app;
    CMainFrame* frame = program.Start();
    ASSERT_TRUE(frame);
    QPointer<CBoardMonitorWindow> monitor = MonitorWindow();
    ASSERT_TRUE(monitor);
    auto* bar = dynamic_cast<CRunBar*>(frame->Bar(BarKind::OnAir)->widget());
    ASSERT_TRUE(bar);
    ReportRecorder reports;
    bar->SetForwardWindow(&reports);
    CVexalView* view = frame->ActiveView();
    ASSERT_TRUE(view);
    CVexalDoc* doc = view->GetDocument();
    while (doc->GetPageCount() < 3) ASSERT_TRUE(view->DoCommand(viewcmd::kNewPage));
    doc->GetRunSettings().mode = PLAY_MANUAL_IN;
    doc->GetRunSettings().end = 2;
    const auto take = [&](int page) {
        ASSERT_TRUE(PumpUntil([&] { return bar->IsCommandEnabled(ID_RUN_PLAY); }));
        QTest::mouseClick(bar->Button(ID_RUN_PLAY), Qt::LeftButton);
        ASSERT_TRUE(PumpUntil([&] { return reports.Saw(PLAYOUT_TAKE_IN_DONE, page); }));
    };
    LoadRun(*frame);
    if (HasFatalFailure()) return;
    take(0);
    if (HasFatalFailure()) return;
    windows << frame << monitor.data();
    if (GetParam().preview) {
        QTest::keyClick(view, Qt::Key_F12);
        CPreviewWindow* preview = bar->PreviewWindow();
        ASSERT_TRUE(PumpUntil([&] { return preview->isVisible(); }));
        windows << preview;
    }
    doc->SetModifiedFlag(true);
    answers.messages.clear();

    QTimer::singleShot(0, frame, [] { ::raise(SIGTERM); });
    ASSERT_EQ(RunMainLoop([&] { return answers.messages.size() >= 2; }), kSettled)
        << answers.messages.join('\n').toStdString();
    EXPECT_EQ(answers.messages,
              QStringList({onAir, QStringLiteral("Save changes to Untitled-1?")}));
    EXPECT_TRUE(goneAtAQuestion.isEmpty()) << goneAtAQuestion.join(", ").toStdString();
    for (const QPointer<QWidget>& window : windows) {
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->isVisible()) << window->windowTitle().toStdString();
    }
    // The run goes on: its next page goes to air.
    take(1);
    if (HasFatalFailure()) return;
    ASSERT_NE(g_playback.m_nState.load(), STATE_IDLE);

    // The next termination asks again; OK and No end the program.
    cancelAtSave = false;
    answers.messages.clear();
    QTimer::singleShot(0, frame, [] { ::raise(SIGTERM); });
    EXPECT_EQ(RunMainLoop(nullptr), 0) << "the program kept running";
    EXPECT_EQ(answers.messages.size(), 2) << answers.messages.join('\n').toStdString();
    EXPECT_TRUE(goneAtAQuestion.isEmpty()) << goneAtAQuestion.join(", ").toStdString();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(!monitor || !monitor->isVisible());
    EXPECT_EQ(g_playback.m_nState.load(), STATE_IDLE);
    EXPECT_EQ(app.ExitInstance(), 0);
}

// A termination while a page is on air, with an unsaved edit: the questions come before any
// window closes, OK and then Cancel at the save question leave every window open and the
// run going, and the next termination, answered OK and No, ends the program.
TEST_P(SignalOnAir, AsksBeforeAnyWindowClosesAndACancelLeavesThemAll) {
    for (int start = 0; start < 5; ++start) {
        SCOPED_TRACE(start);
        OneStart();
        if (HasFatalFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, SignalOnAir,
                         ::testing::Values(SignalCase{"Monitor", false},
                                           SignalCase{"MonitorAndPreview", true}),
                         [](const auto& info) { return std::string(info.param.name); });

using ProgramStart = ProgramOnSimBoard;

// The command line naming the document to open.
CCommandLineInfo OpeningCommandLine(const std::filesystem::path& document) {
    CCommandLineInfo commandLine;
    commandLine.shellCommand = CCommandLineInfo::FileOpen;
    commandLine.fileName = QString::fromStdString(document.string());
    return commandLine;
}

// The picture chooser that a missing picture brings up while the splash still shows must
// outlive the splash.
TEST_F(ProgramStart, ADocumentWithAMissingPictureOpensFromTheCommandLine) {
    const std::filesystem::path picture = m_home.Path() / "gone.bmp";
    const std::filesystem::path document = m_home.Path() / "pictured.kvd";
    {
        QImage image(40, 30, QImage::Format_RGB888);
        image.fill(QColor(200, 40, 20));
        ASSERT_TRUE(image.save(QString::fromStdString(picture.string()), "BMP"));
        CVexalDoc doc;
        ASSERT_TRUE(doc.GetPages().InsertNewPage(0));
        auto* object = new CImageObject(doc.GetPage(0), CPoint(10, 20));
        doc.GetPage(0)->InsertObject(object);
        object->SetFile(platform::PathToCp949(picture));
        doc.WriteFile(document);
        g_imageCache.RemoveAll();
    }
    std::filesystem::remove(picture);

    ModalAnswers answers;
    bool splashSeen = false;
    answers.filesReady = [&] {
        splashSeen |= SplashShown();
        return splashSeen && !SplashShown();  // the operator answers once the splash is gone
    };
    CProgramGlobals globals;
    CVexalApp& app = globals.App();
    ASSERT_TRUE(app.InitInstance(OpeningCommandLine(document)));
    EXPECT_EQ(answers.fileDialogs, 1);
    EXPECT_EQ(answers.messages.size(), 1);  // keep the picture's place: No
    ASSERT_TRUE(app.MainWindow()->Documents().ActiveDocument());
    EXPECT_EQ(app.MainWindow()->Documents().ActiveDocument()->GetPathName(), document);
    EXPECT_EQ(app.ExitInstance(), 0);
}

// The chooser for a missing picture names it and opens in its folder; cancelled, the question
// whether to delete every object using the file keeps them on a lone Enter.
TEST_F(ProgramStart, EnterOnTheMissingPictureQuestionKeepsTheObjects) {
    const std::filesystem::path logos = m_home.Path() / "Logos";
    const std::filesystem::path document = m_home.Path() / "pictured.kvd";
    std::filesystem::create_directories(logos);
    WritePicturedDocument(document, logos / "gone.bmp", 2);
    ModalAnswers answers;
    QString folder, name, caption;
    int questions = 0;
    answers.ownAnswer = [&](QWidget* modal) {
        if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            folder = files->directory().absolutePath();
            if (auto* edit = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name = edit->text();
            QTest::keyClick(files, Qt::Key_Escape);
            return true;
        }
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            ++questions;
            caption = box->windowTitle();
            QTest::keyClick(box, Qt::Key_Return);
            return true;
        }
        return false;
    };
    CProgramGlobals globals;
    CVexalApp& app = globals.App();
    ASSERT_TRUE(app.InitInstance(OpeningCommandLine(document)));
    EXPECT_EQ(folder, QString::fromStdString(logos.string()));
    EXPECT_EQ(name, QStringLiteral("gone.bmp"));
    EXPECT_EQ(questions, 1);  // No holds for every object using the file
    EXPECT_EQ(caption, QStringLiteral("Miravelltone Tovik"));
    CVexalDoc* doc = app.MainWindow()->Documents().ActiveDocument();
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->GetPage(0)->GetLayer(1).size(), 2u);
    EXPECT_EQ(app.ExitInstance(), 0);
}

// The board's monitor and the preview window (F12) belong to the main window: the window
// manager keeps them in front of it however the operator clicks into it, and neither takes
// the keyboard from the editing view.
TEST_F(ProgramStart, TheMonitorAndThePreviewStayInFrontOfTheMainWindow) {
    ::setenv("TOVIK_MONITOR", "1", 1);
    ModalAnswers answers;
    CProgramGlobals globals;
    CVexalApp& app = globals.App();
    ASSERT_TRUE(app.InitInstance(CCommandLineInfo{}));
    ::unsetenv("TOVIK_MONITOR");
    CMainFrame* frame = app.MainWindow();
    CBoardMonitorWindow* monitor = MonitorWindow();
    ASSERT_TRUE(monitor);
    CVexalView* view = frame->ActiveView();
    ASSERT_TRUE(view);
    frame->activateWindow();
    view->setFocus();
    ASSERT_TRUE(PumpUntil([&] { return QApplication::focusWidget() == view; }));

    QTest::keyClick(view, Qt::Key_F12);
    auto* bar = dynamic_cast<CRunBar*>(frame->Bar(BarKind::OnAir)->widget());
    ASSERT_TRUE(bar);
    CPreviewWindow* preview = bar->PreviewWindow();
    ASSERT_TRUE(PumpUntil([&] { return preview->isVisible(); }));
    for (QWidget* window : {static_cast<QWidget*>(monitor), static_cast<QWidget*>(preview)}) {
        ASSERT_TRUE(window->windowHandle());
        EXPECT_EQ(window->windowHandle()->transientParent(), frame->windowHandle())
            << window->windowTitle().toStdString();
        // Only these window kinds are marked as transient for their owner on X11.
        EXPECT_TRUE(window->windowType() == Qt::Tool || window->windowType() == Qt::Dialog)
            << window->windowTitle().toStdString();
        EXPECT_TRUE(window->testAttribute(Qt::WA_ShowWithoutActivating));
    }
    EXPECT_TRUE(monitor->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    QTest::mouseClick(view, Qt::LeftButton, {}, view->rect().center());
    EXPECT_TRUE(monitor->isVisible());
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), view);
    EXPECT_EQ(app.ExitInstance(), 0);
}

// Under a Korean locale Qt's own dialogs speak Korean with the program, and only while it runs.
TEST_F(ProgramStart, QtsOwnDialogsSpeakTheProgramsLanguage) {
    ModalAnswers answers;
    const auto cancelText = [] {
        QMessageBox box(QMessageBox::Question, QString(), QString(),
                        QMessageBox::Ok | QMessageBox::Cancel);
        return box.button(QMessageBox::Cancel)->text();
    };
    const auto fileDialogButton = [] {
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        return buttons ? buttons->button(QDialogButtonBox::Cancel)->text() : QString();
    };
    for (const bool korean : {true, false}) {
        SetUiKorean(korean);
        CProgramGlobals globals;
        CVexalApp& app = globals.App();
        ASSERT_TRUE(app.InitInstance(CCommandLineInfo{}));
        const QString expected = korean ? QStringLiteral("취소") : QStringLiteral("Cancel");
        EXPECT_EQ(cancelText(), expected) << korean;
        EXPECT_EQ(fileDialogButton(), expected) << korean;
        EXPECT_EQ(app.ExitInstance(), 0);
        EXPECT_EQ(cancelText(), QStringLiteral("Cancel"));
    }
}

}  // namespace
