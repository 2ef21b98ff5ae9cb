// The panel's exports, its board selection across processes, and the editor's command.
#include <dlfcn.h>

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <set>
#include <sstream>

#include "controlpanel/Mavrik.h"
#include "controlpanel/mavrik_panel.h"
#include "controlpanel/overlay_control_dlgs.h"
#include "controlpanel/select_board_dlg.h"
#include "panel_fixture.h"

namespace {

// nm lists the library's defined dynamic symbols. Each line is split into address, kind and name,
// and lines with fewer fields are skipped. The set must equal the seven names exactly, and dlopen
// with RTLD_NOW plus dlsym must then resolve each of them.
TEST(MavrikExportsTest, TheLibraryExportsExactlyItsSevenFunctions) {
    FILE* p = ::popen((std::string("nm -D --defined-only ") + MAVRIK_PATH).c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::set<std::string> names;
    char line[512];
    while (std::fgets(line, sizeof line, p)) {
        std::istringstream fields(line);
        std::string address, kind, name;
        if (fields >> address >> kind >> name) names.insert(name);
    }
    ::pclose(p);
    const std::set<std::string> expected{"MavrikDoControl",  "MavrikDoControl_KEP", "MavrikDoneTMVA",
                                         "MavrikDoneTMVA_KEP", "MavrikInitTMVA",    "MavrikSetPointer",
                                         "MavrikSetPointer_KEP"};
    EXPECT_EQ(names, expected);
    void* lib = ::dlopen(MAVRIK_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    for (const std::string& name : expected) EXPECT_NE(::dlsym(lib, name.c_str()), nullptr) << name;
    ::dlclose(lib);
}

// Answers whichever modal dialog comes up next with the given button.
void AnswerNextDialog(std::function<void(QWidget*)> answer) {
    // A zero-delay single shot runs once an event loop turns, which is inside the next modal
    // dialog's exec, so activeModalWidget is that dialog. A failed ASSERT returns only from the
    // lambda.
    QTimer::singleShot(0, [answer] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        answer(modal);
    });
}

TEST_F(PanelTest, DoControlOnAnUnknownBoardTypeShowsNothing) {
    // Type byte 64 has no dialog: DoControl returns 0 and leaves no modal widget open.
    AddOverlay(64);
    Apply();
    auto sim = drv::SimOverlayBoardAt(0);
    EXPECT_EQ(MavrikSetPointer(sim->FrameMemory(), sim->Registers()), 1);
    EXPECT_EQ(MavrikDoControl(), 0);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(PanelTest, TheToolsCommandOpensTheDialogOfTheProgramsBoard) {
    AddOverlay(0);
    Apply();
    CTrimovaBoard programBoard;
    // The test opens the board itself and passes its frame and register pointers, as the host
    // program would.
    ASSERT_EQ(programBoard.Open(0, nullptr), 1);
    QString title;
    // The answer records the title, clicks the first button found, then accepts, so the dialog
    // ends whichever button that was.
    AnswerNextDialog([&title](QWidget* modal) {
        title = modal->windowTitle();
        QTest::mouseClick(modal->findChild<QPushButton*>(), Qt::LeftButton);  // any button ends it
        qobject_cast<QDialog*>(modal)->accept();
    });
    EXPECT_EQ(RunTrimovaControl(programBoard.m_pFrameMemory, programBoard.m_pRegisters), 1);
    EXPECT_EQ(title, "Trimova Control v3.0");
    // With null pointers no dialog is shown and the result is 0.
    EXPECT_EQ(RunTrimovaControl(nullptr, nullptr), 0);
    programBoard.Close();
}

TEST_F(PanelTest, ClosingThePreviewDialogWithItsCloseBoxAnswersZero) {
    // Type byte 48 opens the preview dialog; closing it with its close box makes the result 0.
    AddOverlay(48);
    Apply();
    CTrimovaBoard programBoard;
    ASSERT_EQ(programBoard.Open(0, nullptr), 1);
    AnswerNextDialog([](QWidget* modal) {
        EXPECT_EQ(modal->windowTitle(), "NTSC Preview Trimova Control v3.0");
        modal->close();
    });
    EXPECT_EQ(RunTrimovaControl(programBoard.m_pFrameMemory, programBoard.m_pRegisters), 0);
    programBoard.Close();
}

TEST_F(PanelTest, AnOverlayBoardHeldByAnotherProcessIsReportedAndNothingOpens) {
    AddOverlay(0);
    Apply();
    // The helper process holds board 0 for 1500 ms, and its printed result of 1 shows that it
    // opened the board.
    FILE* helper = HoldElsewhere("overlay", 0, 1500);
    ASSERT_EQ(m_heldResult, 1);
    CMavrikPanel panel;
    panel.SetPointerKep(nullptr, 0);
    EXPECT_EQ(panel.InitTMVA(), 0);
    // Exactly one message, in either the English or the localized text, and the mode stays 0.
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_TRUE(m_messages[0] == "Trimova init error (or Device used) !" ||
                m_messages[0] == QStringLiteral("Trimova 초기화 실패 (또는 장치 사용중) !"));
    EXPECT_EQ(panel.Mode(), 0);
    ::pclose(helper);
}

TEST_F(PanelTest, AnAnalogBoardAndACaptureMasterAreBothListedAndTheDialogWaits) {
    AddOverlay(0);
    AddCapture(0x1103);
    Apply();
    CSelectBoardDlg dialog(nullptr);
    // With two boards Prepare returns -1 and waits for a choice instead of picking one.
    EXPECT_EQ(dialog.Prepare(), -1);
    ASSERT_EQ(dialog.List()->count(), 2);
    EXPECT_EQ(dialog.List()->item(0)->text(), "1. Trimova");
    EXPECT_EQ(dialog.List()->item(1)->text(), "2. Trimova3");
    dialog.List()->setCurrentRow(1);
    // Row 1, the capture board, gives the pair {5, 0}.
    EXPECT_EQ(dialog.Selected(), (std::pair<int, int>{5, 0}));
    EXPECT_EQ(dialog.windowTitle(), "Select Device v3.0");
}

TEST_F(PanelTest, ASlaveCaptureBoardIsMarked) {
    // Board id 0x0C00 is listed with the slave mark, ahead of the 0x1103 board.
    AddCapture(0x0C00);
    AddCapture(0x1103);
    Apply();
    CSelectBoardDlg dialog(nullptr);
    EXPECT_EQ(dialog.Prepare(), -1);
    ASSERT_EQ(dialog.List()->count(), 2);
    EXPECT_EQ(dialog.List()->item(0)->text(), "1. Trimova3[Slave]");
    EXPECT_EQ(dialog.List()->item(1)->text(), "2. Trimova3");
}

TEST_F(PanelTest, ASinglePreviewBoardIsTakenWithoutTheList) {
    AddOverlay(48);
    Apply();
    CMavrikPanel panel;
    // A single preview board is taken without showing the list, and the mode becomes 1.
    EXPECT_EQ(panel.InitTMVA(), 1);
    EXPECT_EQ(panel.Mode(), 1);
    EXPECT_EQ(panel.Overlay().m_nBoardType, 48);
    EXPECT_EQ(panel.DoneTMVA(), 1);
}

TEST_F(PanelTest, ACaptureBoardHeldByAnotherProcessIsLeftOut) {
    AddOverlay(0);
    AddCapture(0x1103);
    Apply();
    FILE* helper = HoldElsewhere("capture", 0, 1500);
    // 0 is the helper's open result for a capture board, and the helper closes the board only when
    // it got 0.
    ASSERT_EQ(m_heldResult, 0);
    CSelectBoardDlg dialog(nullptr);
    // With the capture board held, only the overlay is left, so Prepare accepts it at once with
    // the pair {1, 0}.
    EXPECT_EQ(dialog.Prepare(), QDialog::Accepted);  // only the overlay board is left
    EXPECT_EQ(dialog.Selected(), (std::pair<int, int>{1, 0}));
    ::pclose(helper);
}

TEST_F(PanelTest, ACancelledChoiceLeavesTheModeAsItWas) {
    AddOverlay(0);
    AddCapture(0x1103);
    Apply();
    CMavrikPanel panel;
    // Rejecting the list gives 0 and leaves the mode at 0. Accepting with the default row takes
    // the overlay board.
    AnswerNextDialog([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    EXPECT_EQ(panel.InitTMVA(), 0);
    EXPECT_EQ(panel.Mode(), 0);
    AnswerNextDialog([](QWidget* modal) { qobject_cast<QDialog*>(modal)->accept(); });
    EXPECT_EQ(panel.InitTMVA(), 1);  // the first line: the overlay board
    EXPECT_EQ(panel.Mode(), 1);
    EXPECT_EQ(panel.DoneTMVA(), 1);
}

}  // namespace
