// Tools > Trimova Control opens the control panel's dialog for the program's own board.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDialog>
#include <QTimer>
#include <filesystem>

#include "app/startup/board_control_command.h"
#include "devices/trimova_device.h"
#include "platform/drivers/sim_config.h"
#include "qt_application.h"

namespace {

namespace drv = platform::drivers;

TEST(BoardControlCommandTest, OpensThePanelForTheOverlayBoardOfTheProgram) {
    TestApplication();
    const auto dir = std::filesystem::temp_directory_path() / ("tovik-board-control-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "run");
    ::setenv("TOVIK_RUNTIME_DIR", (dir / "run").c_str(), 1);
    drv::SimDriverConfig config;
    config.lockPrefix = "test-" + std::to_string(::getpid()) + "-board";
    drv::SimBoardEntry board;
    board.overlay.realTiming = false;
    board.overlay.manualVSync = true;
    board.overlay.eepromFile = dir / "eeprom0";
    config.boards.push_back(board);
    drv::ConfigureSimDriver(config);
    {
        CTrimova device;
        ASSERT_EQ(device.Open(0, 0), 1);
        QString title;
        QTimer::singleShot(0, [&title] {
            auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(modal, nullptr);
            title = modal->windowTitle();
            modal->reject();
        });
        RunBoardControl(&device);
        EXPECT_EQ(title, "Trimova Control v3.0");
        RunBoardControl(nullptr);  // no overlay board: nothing to show
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    drv::ConfigureSimDriver({});
    std::filesystem::remove_all(dir);
}

}  // namespace
