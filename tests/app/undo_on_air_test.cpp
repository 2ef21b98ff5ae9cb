// Undo while the document is on air: the run took the pages as they were when it was loaded
// and plays them by position, so a step that would put a page back is refused with the
// document's message and waits for the run to end.
#include "app/document_windows_fixture.h"
#include "app/frame/command_ids.h"
#include "app/onair_events.h"
#include "app/startup/idle_work_install.h"

namespace {

class UndoOnAirTest : public DocumentWindowsTest {
protected:
    void ClickRunWhenEnabled() {
        ASSERT_TRUE(PumpUntil([&] { return m_runBar->IsCommandEnabled(ID_RUN_PLAY); }));
        m_runBar->UpdateCommands();
        QTest::mouseClick(m_runBar->Button(ID_RUN_PLAY), Qt::LeftButton);
    }
    bool WaitReport(int code, int page = -1) {
        return PumpUntil([&] { return m_reports.Saw(code, page); });
    }
    // Takes the run's page in and out again, checking the board shows its colour meanwhile.
    void TakeInAndOut(int page, DWORD colour) {
        ClickRunWhenEnabled();
        ASSERT_TRUE(WaitReport(PLAYOUT_TAKE_IN_DONE, page));
        const std::vector<uint32_t> frame = OnAirFrame();
        const CPoint c = kPageShape.CenterPoint();
        EXPECT_EQ(frame[static_cast<size_t>(c.y) * kFrameWidth + c.x] & 0xFFFFFF, colour & 0xFFFFFF)
            << page;
        ClickRunWhenEnabled();
        ASSERT_TRUE(WaitReport(PLAYOUT_TAKE_OUT_DONE, page));
    }

    ReportRecorder m_reports;
};

TEST_F(UndoOnAirTest, UndoOfACutPageWaitsForTheRunToEnd) {
    const std::vector<DWORD> four = {ShapeColour(0), ShapeColour(1), ShapeColour(2),
                                     ShapeColour(3)};
    CVexalView* view = Open(WriteDocument("run.kvd", four));
    ASSERT_TRUE(view);
    CVexalDoc& doc = *view->GetDocument();
    doc.GetRunSettings().mode = PLAY_MANUAL_IN_OUT;  // 수동 (In/Out), every page
    doc.GetRunSettings().end = 3;
    ClickPageInList(1);
    BringToFront(*view);
    Press(*view, Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier);  // Cut Page
    const std::vector<DWORD> three = {four[0], four[2], four[3]};
    ASSERT_EQ(Colours(doc), three);

    m_runBar->SetForwardWindow(&m_reports);
    ClickRunWhenEnabled();  // loads the run
    ASSERT_EQ(g_appContext.GetPlayDocument(), &doc);
    TakeInAndOut(0, three[0]);

    // Undo stays offered, as Cut Page does; pressed, it says why it cannot go on.
    m_frame->UpdateCommandUi();
    EXPECT_TRUE(m_frame->Action(cmd::kEditUndo)->isEnabled());
    {
        MessageBoxAnswer ok(QMessageBox::Ok);
        Press(*view, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(ok.count, 1);
        EXPECT_EQ(ok.text, QStringLiteral("Playback 중에는 페이지 삽입/삭제를 할 수 없습니다. "));
    }
    // Without a window manager the main window is not handed back once the box has gone.
    QApplication::setActiveWindow(m_frame.get());
    BringToFront(*view);
    EXPECT_EQ(Colours(doc), three);
    EXPECT_TRUE(PagePane().endsWith(QStringLiteral(" / 3"))) << PagePane().toStdString();

    // The idle phase hands the document's pages to the run; it plays them as loaded.
    CVexalApp app;
    InstallIdleWork(app.Idle());
    for (int count = 0; app.OnIdle(count); ++count) {
    }
    TakeInAndOut(1, three[1]);
    TakeInAndOut(2, three[2]);
    ASSERT_TRUE(WaitReport(PLAYOUT_FINISHED));
    ASSERT_EQ(g_appContext.GetPlayDocument(), nullptr);

    // The run is over: the same Undo brings the page back. The program's idle phase brings
    // the commands' states up to date first, as after every burst of events.
    m_frame->UpdateCommandUi();
    {
        MessageBoxAnswer none(QMessageBox::Ok);
        Press(*view, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(none.count, 0);
    }
    EXPECT_EQ(Colours(doc), four);
}

}  // namespace
