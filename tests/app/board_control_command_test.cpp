// Tools > Trimova Control opens the control panel's dialog for the program's own board.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDialog>
#include <QTimer>
#include <filesystem>

#include "app/startup/board_control_command.h"
#include "boardaccess/sim_board_fixture.h"
#include "devices/trimova_device.h"
#include "qt_application.h"

namespace {

using BoardControlCommandTest = SimBoardTest;

// Sets the runtime folder, adds simulated board 0 and opens a CTrimova device on it before running
// the command.
TEST_F(BoardControlCommandTest, OpensThePanelForTheOverlayBoardOfTheProgram) {
    TestApplication();
    std::filesystem::create_directories(m_dir / "run");
    ::setenv("TOVIK_RUNTIME_DIR", (m_dir / "run").c_str(), 1);
    AddBoard(Board(0));
    Apply();
    {
        CTrimova device;
        ASSERT_EQ(device.Open(0, 0), 1);
        QString title;
        // The zero-delay timer fires while RunBoardControl's dialog runs, so it finds that dialog
        // as the active modal widget, records its title and closes it.
        QTimer::singleShot(0, [&title] {
            auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(modal, nullptr);
            title = modal->windowTitle();
            modal->reject();
        });
        RunBoardControl(&device);
        EXPECT_EQ(title, "Trimova Control v3.0");
        // With a null device no dialog opens, so no modal widget remains.
        RunBoardControl(nullptr);  // no overlay board: nothing to show
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

}  // namespace
