// Closing the main frame while a run is on air asks first, then the save questions, and only
// then ends the run: a Cancel anywhere leaves it on air.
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

// OK at the on-air question, then Cancel (Esc) at the save question: the program stays and
// the run goes on, its next take included.
TEST_F(CloseGuardTest, ACancelAtTheSaveQuestionLeavesTheRunOnAir) {
    ASSERT_NO_FATAL_FAILURE(PlayFirstPage(2, PLAY_MANUAL_IN_OUT));
    FrameWithUnsavedEdit edited;
    ASSERT_TRUE(edited.unsaved);
    CMainFrame* frame = edited.frame.get();
    {
        // The save question has no OK: it is answered with Esc.
        MessageBoxAnswer okThenEsc(QMessageBox::Ok);
        EXPECT_FALSE(frame->close());
        EXPECT_EQ(okThenEsc.count, 2);
    }
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(g_playback.IsThreadRunning());
    ClickWhenEnabled(ID_RUN_PLAY);
    ASSERT_TRUE(WaitReport(PLAYOUT_TAKE_OUT_DONE, 0));
    ClickWhenEnabled(ID_RUN_PLAY);
    ASSERT_TRUE(WaitReport(PLAYOUT_TAKE_IN_DONE, 1));
    ExpectPageOnAir(OnAirFrame(), PageColour(1));

    edited.unsaved->SetModifiedFlag(false);
    {
        MessageBoxAnswer ok(QMessageBox::Ok);
        EXPECT_TRUE(frame->close());
        EXPECT_EQ(ok.count, 1);
    }
    EXPECT_FALSE(g_playback.IsThreadRunning());
}

using IdleCloseTest = FrameTest;

TEST_F(IdleCloseTest, WithoutARunClosingNeverAsks) {
    CMainFrame& frame = MakeFrame(0);
    MessageBoxAnswer never(QMessageBox::Cancel);
    EXPECT_TRUE(frame.close());
    EXPECT_EQ(never.count, 0);
}

}  // namespace
