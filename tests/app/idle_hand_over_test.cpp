// A page edited while its document is on air reaches the run at the next idle phase, so
// its next take shows the edit.
#include <gtest/gtest.h>

#include "app/frame/frame_document_host.h"
#include "app/frame/main_frame.h"
#include "app/startup/idle_work_install.h"
#include "app/startup/recent_file_list.h"
#include "app/startup/start_up.h"
#include "app/startup/vexal_app.h"
#include "onair_fixture.h"
#include "playout/memory_frame_buffer.h"

namespace {

constexpr DWORD kEdited = 0xFF20C0E0u;

class IdleHandOverTest : public OnAirTest {
protected:
    void SetUp() override {
        OnAirTest::SetUp();
        if (HasFatalFailure()) return;
        m_frame = std::make_unique<CMainFrame>(m_recent);
        m_host = std::make_unique<CFrameDocumentHost>(*m_frame);
        m_app = std::make_unique<CVexalApp>();
        InstallIdleWork(m_app->Idle());
    }
    void TearDown() override {
        m_app.reset();
        m_host.reset();
        m_frame.reset();
        OnAirTest::TearDown();
    }
    // The operator recolours the page's shape; the editor's idle phase follows, which
    // brings the page's thumbnail up to date and hands the page over.
    void RecolourAndIdle(int index) {
        CPage* page = m_doc->GetPage(index);
        CPageObject* shape = nullptr;
        for (int l = 0; l < kLayerCount && !shape; ++l)
            if (!page->GetLayer(l).empty()) shape = page->GetLayer(l).front();
        ASSERT_NE(shape, nullptr);
        ColorSet face;
        face.color1 = face.color2 = kEdited;
        static_cast<CShapeObject*>(shape)->GetColorAttr().SetAll(face, face, face);
        page->MarkChanged();
        CRenderCanvas canvas(g_frameSize, g_canvasMargin);
        page->Render(canvas, RENDER_ALL);
        page->GetThumbnail().AddDirtyRect(g_frameRect);
        page->GetThumbnail().Update(canvas.GetImage(0));
        EXPECT_TRUE(g_playback.GetRunPage(index)->StampDiffers(*page));
        for (int count = 0; m_app->OnIdle(count); ++count) {
        }
        EXPECT_FALSE(g_playback.GetRunPage(index)->StampDiffers(*page));
    }

    // With page 1 on air: its take-out, then page 2's take-in airs the edit. Then the stop.
    void TakePage1OutAndTheEditedPage2In() {
        ClickWhenEnabled(ID_RUN_PLAY);
        ASSERT_TRUE(WaitReport(PLAYOUT_TAKE_OUT_DONE, 0));
        ClickWhenEnabled(ID_RUN_PLAY);
        ASSERT_TRUE(WaitReport(PLAYOUT_TAKE_IN_DONE, 1));
        ExpectPageOnAir(OnAirFrame(), kEdited);
        Click(ID_RUN_STOP);
        ASSERT_TRUE(WaitReport(PLAYOUT_FINISHED));
    }

    // The documents ask the main frame which document is on air.
    CRecentFileList m_recent;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<CFrameDocumentHost> m_host;
    std::unique_ptr<CVexalApp> m_app;
};

TEST_F(IdleHandOverTest, AnEditedPageIsTakenAsEdited) {
    RunSettings run;
    run.mode = PLAY_MANUAL_IN_OUT;
    run.end = 1;
    MakeDocument(2, CPageEffect{}, run);
    Click(ID_RUN_PLAY);
    ASSERT_TRUE(PumpUntil([&] { return m_bar->PreparedThumb().GetNumber() == 0; }));

    // The operator recolours page 2 while page 1 waits for its take.
    ASSERT_NO_FATAL_FAILURE(RecolourAndIdle(1));

    ClickWhenEnabled(ID_RUN_PLAY);
    ASSERT_TRUE(WaitReport(PLAYOUT_TAKE_IN_DONE, 0));
    ExpectPageOnAir(OnAirFrame(), PageColour(0));
    ASSERT_NO_FATAL_FAILURE(TakePage1OutAndTheEditedPage2In());
}

// The page prepared next, edited while it waits for its take, is prepared again: the bar's
// prepared thumbnail and the preview board show the edit, and the take airs it.
TEST_F(IdleHandOverTest, AnEditOfThePagePreparedNextAirsAtItsTake) {
    // A preview board, taken out of use with the bar before it goes.
    struct PreviewBoard {
        MemoryFrameBuffer board{kFrameWidth, kFrameHeight, 0};
        CRenderCanvas canvas{CSize(kFrameWidth, kFrameHeight), CSize(100, 100)};
        std::unique_ptr<CRunBar>& bar;
        explicit PreviewBoard(std::unique_ptr<CRunBar>& b) : bar(b) {
            g_previewDevice = &board;
            g_previewCanvas = &canvas;
        }
        ~PreviewBoard() {
            bar.reset();
            g_previewDevice = nullptr;
            g_previewCanvas = nullptr;
        }
    } preview(m_bar);
    MemoryFrameBuffer& previewBoard = preview.board;
    RunSettings run;
    run.mode = PLAY_MANUAL_IN_OUT;
    run.end = 2;
    MakeDocument(3, CPageEffect{}, run);
    Click(ID_RUN_PLAY);
    ClickWhenEnabled(ID_RUN_PLAY);
    ASSERT_TRUE(WaitReport(PLAYOUT_TAKE_IN_DONE, 0));
    ASSERT_TRUE(PumpUntil([&] { return m_bar->PreparedThumb().GetNumber() == 1; }));
    m_reports.notes.clear();

    ASSERT_NO_FATAL_FAILURE(RecolourAndIdle(1));
    ASSERT_TRUE(WaitReport(PLAYOUT_PREPARED, 1));
    QCoreApplication::processEvents();
    EXPECT_EQ(m_bar->PreparedThumb().GetNumber(), 1);
    EXPECT_EQ(m_bar->PreparedThumb().GetPicture(), ThumbnailImage(*m_doc->GetPage(1)));
    const CPoint c = kShapeRect.CenterPoint();
    EXPECT_EQ(*previewBoard.GetPixelAddress(c.x, c.y) & 0xFFFFFF, kEdited & 0xFFFFFF);

    ASSERT_NO_FATAL_FAILURE(TakePage1OutAndTheEditedPage2In());
}

}  // namespace
