// Closing the main frame while a run is on air asks first, and on OK waits for the run to end.
#include <gtest/gtest.h>

#include "app/startup/qsettings_store.h"
#include "tests/app/frame_fixture.h"
#include "tests/app/onair_fixture.h"

namespace {

class CloseGuardTest : public OnAirTest {};

TEST_F(CloseGuardTest, ClosingWhileOnAirAsksAndThenWaitsForTheRunToEnd) {
    MakeDocument(2, CPageEffect{}, RunSettings{});
    Click(ID_RUN_PLAY);  // the run waits for its first take
    ASSERT_TRUE(PumpUntil([] { return g_playback.IsThreadRunning(); }));
    IsolatedSettings settings;
    CRecentFileList recent;
    auto frame = std::make_unique<CMainFrame>(recent);
    frame->show();
    {
        MessageBoxAnswer cancel(QMessageBox::Cancel);
        EXPECT_FALSE(frame->close());
        EXPECT_EQ(cancel.text, QStringLiteral("송출중입니다. 끝내시겠습니까?"));
        EXPECT_TRUE(frame->isVisible());
        EXPECT_TRUE(g_playback.IsThreadRunning());
        // The settings were saved before the question all the same.
        QSettings saved(kSettingsOrganization, kSettingsApplication);
        EXPECT_TRUE(saved.contains(QStringLiteral("GridWidth")));
    }
    {
        MessageBoxAnswer ok(QMessageBox::Ok);
        EXPECT_TRUE(frame->close());
        EXPECT_EQ(ok.count, 1);
        // No time limit: by the time the frame has closed the run thread has ended.
        EXPECT_FALSE(g_playback.IsThreadRunning());
    }
    frame.reset();
}

using IdleCloseTest = FrameTest;

TEST_F(IdleCloseTest, WithoutARunClosingNeverAsks) {
    CMainFrame& frame = MakeFrame(0);
    MessageBoxAnswer never(QMessageBox::Cancel);
    EXPECT_TRUE(frame.close());
    EXPECT_EQ(never.count, 0);
}

}  // namespace
