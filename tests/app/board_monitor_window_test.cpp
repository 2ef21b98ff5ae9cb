#include "app/onair/board_monitor_window.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "devices/null_frame_buffer.h"
#include "devices/trimova_device.h"
#include "support/device_on_board_fixture.h"
#include "app/qt_application.h"

namespace {

class BoardMonitorTest : public DeviceOnBoardTest {
protected:
    QApplication& m_application = TestApplication();
    void TearDown() override {
        unsetenv("TOVIK_MONITOR");
        DeviceOnBoardTest::TearDown();
    }
};

TEST_F(BoardMonitorTest, ShowsATakeFromTheScanOut) {
    OpenOnBoard(Board(0));
    if (HasFatalFailure()) return;
    setenv("TOVIK_MONITOR", "1", 1);
    std::unique_ptr<CBoardMonitorWindow> monitor = ShowBoardMonitorIfAsked(&m_device);
    ASSERT_TRUE(monitor);
    EXPECT_TRUE(monitor->isVisible());
    EXPECT_EQ(monitor->Picture().size(), QSize(720, 486));

    std::vector<DWORD> frame(720 * 486, 0xFFCC2211u);
    TrimovaDmaBlit(&m_device, 0, 0, 720, 486, 720, frame.data());
    drv::SimOverlayBoardAt(0)->Tick();
    monitor->Refresh();
    EXPECT_EQ(monitor->Picture().pixel(100, 200), 0xFFCC2211u);
    EXPECT_EQ(monitor->Picture().pixel(719, 485), 0xFFCC2211u);
}

TEST_F(BoardMonitorTest, OnlyWhenAskedAndOnlyForTheOverlayBoard) {
    OpenOnBoard(Board(0));
    if (HasFatalFailure()) return;
    EXPECT_FALSE(ShowBoardMonitorIfAsked(&m_device));
    setenv("TOVIK_MONITOR", "0", 1);
    EXPECT_FALSE(ShowBoardMonitorIfAsked(&m_device));
    setenv("TOVIK_MONITOR", "1", 1);
    CNullFrameBuffer null;
    null.Open(0, 0);
    EXPECT_FALSE(ShowBoardMonitorIfAsked(&null));
    null.Close();
}

}  // namespace
