// Two instances of the program on a machine with two simulated overlay boards: each
// instance's start-up asks which board to use, offering only the boards no other instance
// holds, and the operator's choice becomes the instance's output device.
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <iostream>

#include "app/dialogs/select_device_dialog.h"
#include "app/qt_application.h"
#include "app/startup/start_up.h"
#include "devices/runtime_state.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kChildHome = "TOVIK_BOARD_CHOICE_HOME";

// Answers the board dialog the way an operator would: reads the offered lines and presses
// OK on the first one.
void AnswerTheBoardDialog(std::string& offered) {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        offered = "message:" + box->text().toStdString();
        box->accept();
        return;
    }
    auto* dialog = dynamic_cast<CSelectDeviceDlg*>(modal);
    if (!dialog) {
        QTimer::singleShot(20, [&offered] { AnswerTheBoardDialog(offered); });
        return;
    }
    auto* list = dialog->findChild<QListWidget*>();
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->isHidden()) continue;
        offered += (offered.empty() ? "" : "|") + list->item(i)->text().toStdString();
    }
    QTest::keyClick(dialog, Qt::Key_Escape);  // swallowed: the question stays
    auto* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    QTest::mouseClick(ok, Qt::LeftButton);
}

// Run inside a child process: the program's start-up over the simulated boards, with the
// board dialog answered; reports and waits for its standard input to close.
TEST(BoardChoiceChild, StartUpUntilStdinCloses) {
    const char* home = std::getenv(kChildHome);
    if (home == nullptr) GTEST_SKIP() << "only run by BoardChoice";
    TestApplication();
    std::string offered;
    StartUpServices services;
    services.chooseBoard = [&offered] {
        QTimer::singleShot(0, [&offered] { AnswerTheBoardDialog(offered); });
        return CSelectDeviceDlg::ChooseBoard(TakeBoardCensus());
    };
    services.programFolder = home;
    services.exePath = fs::path(home) / "MiravelltoneTovik";
    CStartUp startUp;
    const bool started = startUp.StartUp(services);
    std::cout << "CHOICE " << (started ? "" : "refused ") << "offered=" << offered
              << " board=" << g_sysState.nBoard << " kind=" << g_sysState.nDeviceKind
              << " multi=" << g_sysState.bMultiInstance << std::endl;
    char c;
    while (::read(0, &c, 1) > 0) {
    }
    startUp.ShutDown();
}

TEST(BoardChoice, TwoInstancesOnTwoBoardsTakeOneEach) {
    TempFolder home, runtime;
    const auto start = [&] {
        return std::make_unique<ChildProcess>(
            std::vector<std::string>{"/proc/self/exe", "--gtest_filter=BoardChoiceChild.*"},
            std::vector<std::string>{
                std::string(kChildHome) + "=" + home.Path().string(),
                "TOVIK_HOME=" + home.Path().string(),
                "TOVIK_RUNTIME_DIR=" + runtime.Path().string(),
                "TOVIK_BOARDS=trimova:ntsc,trimova:ntsc",
                "QT_QPA_PLATFORM=offscreen",
            });
    };
    auto first = start();
    EXPECT_EQ(first->WaitForLine("CHOICE "), "offered=1. Trimova|2. Trimova board=0 kind=1 multi=1")
        << first->Output();
    auto second = start();
    EXPECT_EQ(second->WaitForLine("CHOICE "), "offered=2. Trimova board=1 kind=1 multi=1")
        << second->Output();
    // A third finds both boards held: it says so and runs without a board.
    auto third = start();
    const std::string answer = third->WaitForLine("CHOICE ");
    EXPECT_EQ(answer, "offered=message:모든 장치가 사용중입니다! board=0 kind=0 multi=1")
        << third->Output();
    for (auto* program : {first.get(), second.get(), third.get()}) {
        program->CloseInput();
        EXPECT_EQ(program->Wait(), 0) << program->Output();
    }
}

}  // namespace
