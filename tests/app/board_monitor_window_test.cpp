/*
 * Tests the window that mirrors an overlay board's scan-out. ShowBoardMonitorIfAsked builds it
 * only when TOVIK_MONITOR is "1" and the device is the simulated overlay board. Refresh copies the
 * board's current frame into Picture. Given the main frame, the window opens clear of its menus,
 * toolbars and docks, and later comes back where the operator left it. MonitorPlace, the placement
 * rule, is also checked on its own against fixed screens. Every fixture test opens board 0 first
 * and stops if that fails.
 */
#include "app/onair/board_monitor_window.h"

#include <gtest/gtest.h>

#include <QDockWidget>
#include <QMenuBar>
#include <QScreen>
#include <QToolBar>
#include <cstdlib>

#include "app/frame/main_frame.h"
#include "app/frame_fixture.h"
#include "app/onair/monitor_placement.h"
#include "app/startup/recent_file_list.h"

#include "app/qt_application.h"
#include "devices/null_frame_buffer.h"
#include "devices/trimova_device.h"
#include "support/device_on_board_fixture.h"

namespace {

class BoardMonitorTest : public DeviceOnBoardTest {
protected:
    // Created before any test body runs, so the windows the tests build have a QApplication.
    QApplication& m_application = TestApplication();
    // The variable is cleared after each test, because a test that finds it unset expects no
    // monitor at all.
    void TearDown() override {
        unsetenv("TOVIK_MONITOR");
        DeviceOnBoardTest::TearDown();
    }
    IsolatedSettings m_settings;  // where a closed monitor keeps its place
};

TEST_F(BoardMonitorTest, ShowsATakeFromTheScanOut) {
    OpenOnBoard(Board(0));
    // A fatal failure inside OpenOnBoard only returns from that helper, so the test has to stop
    // here itself.
    if (HasFatalFailure()) return;
    setenv("TOVIK_MONITOR", "1", 1);
    std::unique_ptr<CBoardMonitorWindow> monitor = ShowBoardMonitorIfAsked(&m_device);
    ASSERT_TRUE(monitor);
    EXPECT_TRUE(monitor->isVisible());
    // The picture takes the board's 720 by 486 frame size.
    EXPECT_EQ(monitor->Picture().size(), QSize(720, 486));

    // One ARGB value fills all 720 * 486 = 349920 pixels, so any pixel read later must carry it.
    std::vector<DWORD> frame(720 * 486, 0xFFCC2211u);
    TrimovaDmaBlit(&m_device, 0, 0, 720, 486, 720, frame.data());
    // The blit reaches the scan-out only once the simulated board has ticked; Refresh then copies
    // that frame.
    drv::SimOverlayBoardAt(0)->Tick();
    monitor->Refresh();
    // One pixel inside the frame and the last one, (719, 485), show that the whole frame arrived.
    EXPECT_EQ(monitor->Picture().pixel(100, 200), 0xFFCC2211u);
    EXPECT_EQ(monitor->Picture().pixel(719, 485), 0xFFCC2211u);
}

TEST_F(BoardMonitorTest, OnlyWhenAskedAndOnlyForTheOverlayBoard) {
    OpenOnBoard(Board(0));
    if (HasFatalFailure()) return;
    // Unset, "0" and a device that is not the overlay board each give no window.
    EXPECT_FALSE(ShowBoardMonitorIfAsked(&m_device));
    setenv("TOVIK_MONITOR", "0", 1);
    EXPECT_FALSE(ShowBoardMonitorIfAsked(&m_device));
    setenv("TOVIK_MONITOR", "1", 1);
    CNullFrameBuffer null;
    null.Open(0, 0);
    // A null frame buffer is refused even with the variable at "1".
    EXPECT_FALSE(ShowBoardMonitorIfAsked(&null));
    null.Close();
}

// The main window as the program shows it: over the whole screen, with the on-air bar.
class MonitorBesideFrameTest : public BoardMonitorTest {
protected:
    void SetUp() override {
        BoardMonitorTest::SetUp();
        // The frame geometry and the device kind are set before CMainFrame is built. TearDown puts
        // them back in the reverse order.
        SetFrameGeometry(720, 486, 0);
        SetWorkingFolders(m_folder.Path());
        g_sysState.nDeviceKind = 1;
        m_frame = std::make_unique<CMainFrame>(m_recent);
        m_frame->setGeometry(QRect(QPoint(0, 0), m_frame->screen()->size()));
        m_frame->showMaximized();
        // Events are processed so the maximized layout is final before FrameParts reads the bars'
        // positions.
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        m_frame.reset();
        ClearWorkingFolders();
        g_sysState.nDeviceKind = 0;
        BoardMonitorTest::TearDown();
    }
    // Every part of the main window that the monitor must leave free, in screen coordinates.
    std::vector<QRect> FrameParts() const {
        std::vector<QRect> parts;
        const auto add = [&](const QWidget* w) {
            // Hidden widgets take no room, so only visible ones are collected, each with its top
            // left mapped to screen coordinates.
            if (w->isVisible()) parts.emplace_back(w->mapToGlobal(QPoint(0, 0)), w->size());
        };
        add(m_frame->menuBar());
        for (const QToolBar* bar : m_frame->findChildren<QToolBar*>()) add(bar);
        for (const QDockWidget* dock : m_frame->findChildren<QDockWidget*>()) add(dock);
        return parts;
    }

    TempFolder m_folder;
    CRecentFileList m_recent;
    std::unique_ptr<CMainFrame> m_frame;
};

TEST_F(MonitorBesideFrameTest, OpensOffTheMenusToolbarsAndBarsAndKeepsItsPlace) {
    OpenOnBoard(Board(0));
    if (HasFatalFailure()) return;
    setenv("TOVIK_MONITOR", "1", 1);
    std::unique_ptr<CBoardMonitorWindow> monitor =
        ShowBoardMonitorIfAsked(&m_device, m_frame.get());
    ASSERT_TRUE(monitor);
    // frameGeometry includes the window border, so the checks cover everything the monitor draws
    // over.
    const QRect placed = monitor->frameGeometry();
    EXPECT_TRUE(m_frame->screen()->availableGeometry().contains(placed)) << placed.x();
    ASSERT_GE(FrameParts().size(), 5u);  // menus, two toolbars, four bars
    for (const QRect& part : FrameParts())
        EXPECT_FALSE(part.intersects(placed))
            << part.x() << "," << part.y() << " " << part.width() << "x" << part.height();
    EXPECT_GT(placed.width(), 0);
    // The cross-product test keeps width:height at 720:486 within about a pixel. For 607 by 410,
    // 607 * 486 = 295002 and 410 * 720 = 295200 differ by 198, which is under 1206.
    EXPECT_LT(std::abs(placed.width() * 486 - placed.height() * 720), 720 + 486);  // the frame's shape

    // The operator moves it; the next start opens it there.
    const QRect moved(100, 120, 360, 243);
    monitor->setGeometry(moved);
    // Closing stores the geometry; the reset and the second call show that the new window reads it
    // back.
    monitor->close();
    monitor.reset();
    monitor = ShowBoardMonitorIfAsked(&m_device, m_frame.get());
    ASSERT_TRUE(monitor);
    EXPECT_EQ(monitor->geometry(), moved);
}

// With one screen, half the 1500 by 820 area is 750 by 410. The height binds, so the width is 410
// * 720 / 486, which rounds to 607. The window sits 8 pixels in from the area's right edge at 1660
// and its bottom at 1020. A 1280 by 1024 second screen takes the whole 720 by 486 picture centred,
// at x 1920 + 280 and y 269. The 640-wide screen gets a window 624 wide and 421 high.
TEST(MonitorPlace, BesideTheDocumentAreaOrOnAScreenOfItsOwn) {
    const QSize picture(720, 486);
    const QRect screen(0, 0, 1920, 1080), area(160, 200, 1500, 820);
    struct Case {
        QList<QRect> others;
        QRect place;
    } cases[] = {
        // One screen: the document area's lower right corner, half of it at most.
        {{}, QRect(QPoint(1045, 602), QSize(607, 410))},
        // A second screen holds it whole, centred.
        {{QRect(1920, 0, 1280, 1024)}, QRect(QPoint(2200, 269), picture)},
        // A small second screen: shrunk to fit.
        {{QRect(-640, 0, 640, 480)}, QRect(QPoint(-631, 29), QSize(624, 421))},
    };
    for (const Case& c : cases) {
        const QRect place = MonitorPlace(picture, area, screen, c.others);
        EXPECT_EQ(place, c.place) << place.x() << "," << place.y() << " " << place.width() << "x"
                                  << place.height();
    }
}

}  // namespace
