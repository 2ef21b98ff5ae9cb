// A page edited while its document is on air reaches the run at the next idle phase, so
// its next take shows the edit.
#include <gtest/gtest.h>

#include "app/frame/frame_document_host.h"
#include "app/frame/main_frame.h"
#include "app/startup/idle_work_install.h"
#include "app/startup/recent_file_list.h"
#include "app/startup/vexal_app.h"
#include "onair_fixture.h"

namespace {

class IdleHandOverTest : public OnAirTest {};

TEST_F(IdleHandOverTest, AnEditedPageIsTakenAsEdited) {
    // The documents ask the main frame which document is on air.
    CRecentFileList recent;
    CMainFrame frame(recent);
    CFrameDocumentHost host(frame);
    CVexalApp app;
    InstallIdleWork(app.Idle());
    RunSettings run;
    run.mode = PLAY_MANUAL_IN_OUT;
    run.end = 1;
    MakeDocument(2, CPageEffect{}, run);
    Click(ID_RUN_PLAY);
    ASSERT_TRUE(PumpUntil([&] { return m_bar->PreparedThumb().GetNumber() == 0; }));

    // The operator recolours page 2 while page 1 waits for its take.
    constexpr DWORD kEdited = 0xFF20C0E0u;
    CPage* page = m_doc->GetPage(1);
    CPageObject* shape = nullptr;
    for (int l = 0; l < kLayerCount && !shape; ++l)
        if (!page->GetLayer(l).empty()) shape = page->GetLayer(l).front();
    ASSERT_NE(shape, nullptr);
    ColorSet face;
    face.color1 = face.color2 = kEdited;
    static_cast<CShapeObject*>(shape)->GetColorAttr().SetAll(face, face, face);
    page->MarkChanged();
    EXPECT_TRUE(g_playback.GetRunPage(1)->StampDiffers(*page));
    for (int count = 0; app.OnIdle(count); ++count) {
    }
    EXPECT_FALSE(g_playback.GetRunPage(1)->StampDiffers(*page));

    ClickWhenEnabled(ID_RUN_PLAY);
    ASSERT_TRUE(WaitReport(PLAYOUT_TAKE_IN_DONE, 0));
    ExpectPageOnAir(OnAirFrame(), PageColour(0));
    ClickWhenEnabled(ID_RUN_PLAY);
    ASSERT_TRUE(WaitReport(PLAYOUT_TAKE_OUT_DONE, 0));
    ClickWhenEnabled(ID_RUN_PLAY);
    ASSERT_TRUE(WaitReport(PLAYOUT_TAKE_IN_DONE, 1));
    ExpectPageOnAir(OnAirFrame(), kEdited);
    Click(ID_RUN_STOP);
    ASSERT_TRUE(WaitReport(PLAYOUT_FINISHED));
}

}  // namespace
