// A page edited while its document is on air reaches the run at the next idle phase, at a
// take and within a tick of the bar during a run, so its next take shows the edit however
// soon it follows it.
#include <gtest/gtest.h>

#include <QLineEdit>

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
    // The operator recolours the page's shape as the colour pane does: the page changes and
    // the views showing it redraw it.
    void Recolour(int index, DWORD colour) {
        CPage* page = m_doc->GetPage(index);
        CPageObject* shape = nullptr;
        for (int l = 0; l < kLayerCount && !shape; ++l)
            if (!page->GetLayer(l).empty()) shape = page->GetLayer(l).front();
        ASSERT_NE(shape, nullptr);
        ColorSet face;
        face.color1 = face.color2 = colour;
        static_cast<CShapeObject*>(shape)->GetColorAttr().SetAll(face, face, face);
        shape->Invalidate(CRect(0, 0, kShapeRect.Width(), kShapeRect.Height()));
    }
    // The recolouring, then the editor's idle phase, which brings the page's thumbnail up to
    // date and hands the page over.
    void RecolourAndIdle(int index) {
        ASSERT_NO_FATAL_FAILURE(Recolour(index, kEdited));
        CPage* page = m_doc->GetPage(index);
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
    ASSERT_NO_FATAL_FAILURE(PlayFirstPage(3, PLAY_MANUAL_IN_OUT));
    // The report itself, not only the bar's thumbnail: its copy reaches the test later, and
    // would pass for the report of the edit.
    ASSERT_TRUE(WaitReport(PLAYOUT_PREPARED, 1));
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

// With no idle moment between the edit and the take (a quick operator, or a busy machine
// that delivers the keys together), each way of taking airs the page as edited, and the
// on-air button shows its thumbnail as the editor drew it.
TEST_F(IdleHandOverTest, AnEditAirsAtATakeThatFollowsItAtOnce) {
    struct Case {
        const char* name;
        int page;            // the page edited and taken
        const char* keypad;  // the keys of the take; none: the bar's button
        DWORD colour;
    };
    const Case cases[] = {{"the bar's button", 0, nullptr, 0xFF20C0E0u},
                          {"keypad Enter", 1, "\n", 0xFF40A020u},
                          {"a number and Enter", 3, "4\n\n", 0xFFE0A040u}};
    RunSettings run;
    run.mode = PLAY_MANUAL_IN;
    run.end = 3;
    MakeDocument(4, CPageEffect{}, run);
    QLineEdit elsewhere;
    elsewhere.show();
    Click(ID_RUN_PLAY);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The run has prepared the page that comes next in order.
        const int next = c.page == 3 ? 2 : c.page;
        ASSERT_TRUE(PumpUntil(
            [&] { return g_playback.IsWaiting() && m_bar->PreparedThumb().GetNumber() == next; }));
        m_view->SetCurrentPage(c.page);
        const QImage before = ThumbnailImage(*m_doc->GetPage(c.page));
        ASSERT_NO_FATAL_FAILURE(Recolour(c.page, c.colour));
        if (c.keypad)
            TypeOnKeypad(&elsewhere, QString::fromLatin1(c.keypad));
        else
            Click(ID_RUN_PLAY);
        ASSERT_TRUE(WaitReport(PLAYOUT_TAKE_IN_DONE, c.page));
        ExpectPageOnAir(OnAirFrame(), c.colour);
        const QImage edited = ThumbnailImage(*m_doc->GetPage(c.page));
        EXPECT_NE(edited, before);
        EXPECT_EQ(m_bar->OnAirThumb().GetPicture(), edited);
    }
    Click(ID_RUN_STOP);
    ASSERT_TRUE(WaitReport(PLAYOUT_FINISHED));
}

// A run loaded right after an edit, with no idle moment between, shows the edited page's
// thumbnail on the bar, not the one from before the edit.
TEST_F(IdleHandOverTest, ARunLoadedRightAfterAnEditShowsItsThumbnail) {
    MakeDocument(2, CPageEffect{}, RunSettings{});
    m_view->SetCurrentPage(0);
    const QImage before = ThumbnailImage(*m_doc->GetPage(0));
    ASSERT_NO_FATAL_FAILURE(Recolour(0, kEdited));
    Click(ID_RUN_PLAY);
    ASSERT_TRUE(PumpUntil([&] { return m_bar->PreparedThumb().GetNumber() == 0; }));
    EXPECT_NE(m_bar->PreparedThumb().GetPicture(), before);
    EXPECT_EQ(m_bar->PreparedThumb().GetPicture(), ThumbnailImage(*m_doc->GetPage(0)));
    Click(ID_RUN_STOP);
    ASSERT_TRUE(WaitReport(PLAYOUT_FINISHED));
}

// In an automatic run the run takes by itself: an edit of the page prepared next reaches it
// within a tick of the bar, without an idle moment or a take, and the preview shows it.
TEST_F(IdleHandOverTest, AnAutomaticRunGetsAnEditWithoutAnIdleMoment) {
    CPageEffect dwell;
    dwell.hold = 600;  // a minute: the test, not the dwell, ends the run
    ASSERT_NO_FATAL_FAILURE(PlayFirstPage(3, PLAY_AUTO_IN_OUT, dwell));
    // The report itself, not only the bar's thumbnail: its copy reaches the test later, and
    // would pass for the report of the edit.
    ASSERT_TRUE(WaitReport(PLAYOUT_PREPARED, 1));
    m_reports.notes.clear();

    ASSERT_NO_FATAL_FAILURE(Recolour(1, kEdited));
    ASSERT_TRUE(WaitReport(PLAYOUT_PREPARED, 1));
    EXPECT_FALSE(m_reports.Saw(PLAYOUT_TAKE_OUT_STARTED, 0));
    const CArgbSurface* preview = g_playback.GetPreviewImage();
    ASSERT_NE(preview, nullptr);
    const CPoint c = kShapeRect.CenterPoint() + g_pageOrigin;
    EXPECT_EQ(*preview->PixelAddress(c.x, c.y) & 0xFFFFFF, kEdited & 0xFFFFFF);
    Click(ID_RUN_STOP);
    ASSERT_TRUE(WaitReport(PLAYOUT_FINISHED));
}

}  // namespace
