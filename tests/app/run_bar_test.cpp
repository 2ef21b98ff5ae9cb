// The on-air bar driven as an operator drives it, on a simulated overlay board.
#include "app/onair/run_bar.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMessageBox>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>
#include <atomic>
#include <thread>
#include <vector>

#include "app/common/numpad_key.h"
#include "app/onair/keypad_display.h"
#include "app/onair/preview_window.h"
#include "app/startup/start_up.h"
#include "app/view/view_commands.h"
#include "onair_fixture.h"
#include "playout/memory_frame_buffer.h"

namespace {

std::unique_ptr<CPage> CrawlPage();

// Where the scroll bar's part (thumb, arrow) lies, from the style's own rectangles.
QPoint PartCentre(QScrollBar* bar, QStyle::SubControl part) {
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = Qt::Horizontal;
    option.state |= QStyle::State_Horizontal;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar).center();
}

class RunBarTest : public OnAirTest {
protected:
    // Three pages in 수동 (In/Out), the one at `crawling` a crawl, played up to that page's
    // take, where the pause holds the crawl; the keyboard's focus is in `elsewhere`.
    void HoldCrawlInItsTake(int crawling, QLineEdit* elsewhere) {
        m_doc.reset();
        for (int i = 0; i < 3; ++i)
            AddPage(i == crawling ? *CrawlPage() : *ColourPage(PageColour(i)));
        m_doc->GetRunSettings().mode = PLAY_MANUAL_IN_OUT;
        m_doc->GetRunSettings().end = 2;
        ShowDocument();
        m_reports.notes.clear();
        elsewhere->show();
        elsewhere->setFocus();

        Click(ID_RUN_PLAY);
        for (int page = 0; page < crawling; ++page) {
            ClickWhenEnabled(ID_RUN_PLAY);
            ASSERT_TRUE(WaitReport(PLAYOUT_TAKE_IN_DONE, page));
            ClickWhenEnabled(ID_RUN_PLAY);
            ASSERT_TRUE(WaitReport(PLAYOUT_TAKE_OUT_DONE, page));
        }
        ClickWhenEnabled(ID_RUN_PLAY);
        ASSERT_TRUE(PumpUntil([&] { return g_playback.m_bFeeding.load() != 0; }));
        ClickWhenEnabled(ID_RUN_PAUSE);
    }
    // Three pages in the mode, each taken in by a two-second dissolve and held the given
    // tenths of a second: loaded, and the first page's take pressed.
    void TakeFirstOfThreeDissolves(int mode, int hold, int extra = 0) {
        CPageEffect fx;
        fx.inEffect = 175;  // the dissolve
        fx.inSpeed = 20;    // two seconds
        fx.hold = hold;
        fx.extra = extra;
        RunSettings run;
        run.mode = mode;
        run.end = 2;
        MakeDocument(3, fx, run);
        m_reports.notes.clear();
        Click(ID_RUN_PLAY);
        ClickWhenEnabled(ID_RUN_PLAY);
    }
    // Twelve pages, the run over pages 3 to 10 (indices 2 to 9) loaded, its first prepared.
    void LoadPagesThreeToTen() {
        RunSettings run;
        run.start = 2;
        run.end = 9;
        MakeDocument(12, {}, run);
        Click(ID_RUN_PLAY);
        ASSERT_TRUE(PumpUntil([&] { return m_bar->PreparedThumb().GetNumber() == 2; }));
    }
    // Lets the held crawl move on and skips it; the run goes on and prepares `prepared`,
    // which the bar shows. Then the run is stopped.
    void EndTheHeldCrawl(int crawling, int prepared) {
        ClickWhenEnabled(ID_RUN_PLAY);  // the crawl moves on
        Click(ID_RUN_STOP);             // and is skipped; the run goes on
        ASSERT_TRUE(WaitReport(PLAYOUT_TAKE_IN_DONE, crawling));
        ASSERT_TRUE(PumpUntil([&] { return g_playback.GetPreparedPage() != crawling; }));
        EXPECT_EQ(g_playback.GetPreparedPage(), prepared);
        EXPECT_TRUE(PumpUntil([&] { return m_bar->PreparedThumb().GetNumber() == prepared; }));
        Click(ID_RUN_STOP);
        ASSERT_TRUE(WaitReport(PLAYOUT_FINISHED));
        ASSERT_TRUE(PumpUntil([&] { return !g_playback.HasPages(); }));
        m_bar.reset();
        m_view.reset();
    }
};

// Every play mode plays both pages of a document to the end, each page's take putting it
// on the board and its thumbnail on the on-air button.
TEST_F(RunBarTest, PlaysADocumentInEveryMode) {
    for (int mode = PLAY_MANUAL_IN_OUT; mode <= PLAY_CUT_IN; ++mode) {
        SCOPED_TRACE(mode);
        CPageEffect fx;
        fx.hold = 20;  // two seconds on air, and off air, in the automatic modes
        fx.extra = 20;
        RunSettings run;
        run.mode = mode;
        run.end = 1;
        MakeDocument(2, fx, run);
        m_reports.notes.clear();
        const bool automatic = mode == PLAY_AUTO_IN_OUT || mode == PLAY_AUTO_IN;
        const bool takesOut =
            mode == PLAY_MANUAL_IN_OUT || mode == PLAY_AUTO_IN_OUT || mode == PLAY_CUT_IN_OUT;

        Click(ID_RUN_PLAY);  // loads the document and waits for the first take
        EXPECT_EQ(g_appContext.GetPlayDocument(), m_doc.get());
        ASSERT_TRUE(PumpUntil([&] { return m_bar->PreparedThumb().GetNumber() == 0; }));
        EXPECT_EQ(m_bar->PreparedThumb().GetPicture(), ThumbnailImage(*m_doc->GetPage(0)));
        EXPECT_TRUE(m_bar->ScrollBar()->isEnabled());

        for (int page = 0; page < 2; ++page) {
            if (page == 0 || !automatic) ClickWhenEnabled(ID_RUN_PLAY);
            ASSERT_TRUE(WaitReport(PLAYOUT_TAKE_IN_DONE, page));
            ExpectPageOnAir(OnAirFrame(), PageColour(page));
            EXPECT_EQ(m_bar->OnAirThumb().GetNumber(), page);
            EXPECT_EQ(m_bar->OnAirThumb().GetPicture(), ThumbnailImage(*m_doc->GetPage(page)));
            if (takesOut) {
                if (!automatic) ClickWhenEnabled(ID_RUN_PLAY);
                ASSERT_TRUE(WaitReport(PLAYOUT_TAKE_OUT_DONE, page));
                EXPECT_TRUE(IsBlack(OnAirFrame()));
                // The cut out takes the picture off the button; the number stays.
                EXPECT_TRUE(IsBlackPicture(m_bar->OnAirThumb().GetPicture()));
                EXPECT_EQ(m_bar->OnAirThumb().GetNumber(), page);
            }
        }
        ASSERT_TRUE(WaitReport(PLAYOUT_FINISHED));
        PumpUntil([&] { return !g_playback.HasPages(); });
        EXPECT_FALSE(g_playback.HasPages());
        EXPECT_EQ(g_appContext.GetPlayDocument(), nullptr);
        EXPECT_EQ(m_bar->PreparedThumb().GetNumber(), CThumbButton::kEmpty);
        EXPECT_FALSE(m_bar->ScrollBar()->isEnabled());
        EXPECT_TRUE(m_bar->InEffectIcon().isNull());
        m_bar.reset();
        m_view.reset();
    }
}

TEST_F(RunBarTest, AnOutEffectOfNothingKeepsThePictureOnTheOnAirButton) {
    for (int out : {0, 1}) {
        SCOPED_TRACE(out);
        CPageEffect fx;
        fx.outEffect = out;
        RunSettings run;
        run.end = 0;
        MakeDocument(1, fx, run);
        m_reports.notes.clear();
        Click(ID_RUN_PLAY);
        ClickWhenEnabled(ID_RUN_PLAY);
        ASSERT_TRUE(WaitReport(PLAYOUT_TAKE_IN_DONE));
        ClickWhenEnabled(ID_RUN_PLAY);
        ASSERT_TRUE(WaitReport(PLAYOUT_TAKE_OUT_STARTED));
        EXPECT_EQ(IsBlackPicture(m_bar->OnAirThumb().GetPicture()), out == 0);
        ASSERT_TRUE(WaitReport(PLAYOUT_FINISHED));
        m_bar.reset();
        m_view.reset();
    }
}

TEST_F(RunBarTest, ClearBlacksTheBoardButNotDuringATake) {
    CPageEffect fx;
    fx.inEffect = 9;  // a wipe of two seconds
    fx.inSpeed = 20;
    RunSettings run;
    run.end = 1;
    MakeDocument(2, fx, run);
    Click(ID_RUN_PLAY);
    ClickWhenEnabled(ID_RUN_PLAY);
    ASSERT_TRUE(PumpUntil([&] { return g_playback.m_nTakePhase.load() == TAKE_IN; }));
    ASSERT_TRUE(PumpUntil([&] { return m_bar->OnAirThumb().GetNumber() == 0; }));
    m_bar->UpdateCommands();
    EXPECT_FALSE(m_bar->Button(ID_RUN_CLEAR)->isEnabled());
    m_bar->OnClear();  // the keypad's decimal key reaches it even so: nothing happens
    EXPECT_EQ(m_bar->OnAirThumb().GetNumber(), 0);
    ASSERT_TRUE(WaitReport(PLAYOUT_TAKE_IN_DONE, 0));
    ExpectPageOnAir(OnAirFrame(), PageColour(0));

    Click(ID_RUN_CLEAR);
    EXPECT_TRUE(IsBlack(OnAirFrame()));
    EXPECT_EQ(m_bar->OnAirThumb().GetNumber(), CThumbButton::kPictureOnly);
    EXPECT_TRUE(IsBlackPicture(m_bar->OnAirThumb().GetPicture()));
    Click(ID_RUN_STOP);
    ASSERT_TRUE(WaitReport(PLAYOUT_FINISHED));
}

TEST_F(RunBarTest, SnapOnTakesTheEditedPageWhenNoRunIsLoaded) {
    MakeDocument(3, {}, {});
    m_view->SetCurrentPage(2);
    Click(ID_RUN_SNAP_ON);
    ExpectPageOnAir(OnAirFrame(), PageColour(2));
    EXPECT_EQ(m_bar->OnAirThumb().GetNumber(), 2);
    EXPECT_EQ(m_bar->OnAirThumb().GetPicture(), ThumbnailImage(*m_doc->GetPage(2)));

    // Loading a run blacks the output; with the run loaded the snap-on is refused.
    Click(ID_RUN_PLAY);
    EXPECT_TRUE(IsBlack(OnAirFrame()));
    m_bar->UpdateCommands();
    EXPECT_FALSE(m_bar->Button(ID_RUN_SNAP_ON)->isEnabled());
    m_view->SetCurrentPage(1);
    m_bar->OnSnapOn();
    EXPECT_TRUE(IsBlack(OnAirFrame()));
    Click(ID_RUN_STOP);
    ASSERT_TRUE(WaitReport(PLAYOUT_FINISHED));
}

// Text typed a moment ago goes on air with the snap-on, and the page's thumbnail and the
// on-air thumbnail show it without waiting for an idle phase.
TEST_F(RunBarTest, SnapOnRightAfterTypingShowsTheTypedTextInTheThumbnails) {
    MakeDocument(1, {}, {});
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->resize(800, 600);
    m_view->show();
    m_view->OnInitialUpdate();
    m_view->setFocus();
    QApplication::processEvents();
    const QImage before = ThumbnailImage(*m_doc->GetPage(0));
    m_view->DoCommand(viewcmd::kTextMode);
    const QPointF at(360, 300);  // away from the page's shape
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, at, m_view->viewport()->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(m_view->viewport(), &e);
    }
    QTest::keyClicks(m_view.get(), "TOVIK");
    Click(ID_RUN_SNAP_ON);
    const QImage after = ThumbnailImage(*m_doc->GetPage(0));
    EXPECT_NE(after, before);
    EXPECT_EQ(m_bar->OnAirThumb().GetPicture(), after);
    // The text is on air beside the page's shape, which stays.
    const std::vector<uint32_t> frame = OnAirFrame();
    int lit = 0;
    for (int y = 0; y < kFrameHeight; ++y)
        for (int x = 0; x < kFrameWidth; ++x)
            lit += At(frame, x, y) != 0 && !kShapeRect.PtInRect(CPoint(x, y));
    EXPECT_GT(lit, 50);
    const CPoint c = kShapeRect.CenterPoint();
    EXPECT_EQ(At(frame, c.x, c.y) & 0xFFFFFF, PageColour(0) & 0xFFFFFF);
}

TEST_F(RunBarTest, StopEndsTheRunAndFreesTheDocument) {
    RunSettings run;
    run.end = 2;
    MakeDocument(3, {}, run);
    Click(ID_RUN_PLAY);
    ClickWhenEnabled(ID_RUN_PLAY);
    ASSERT_TRUE(WaitReport(PLAYOUT_TAKE_IN_DONE, 0));
    Click(ID_RUN_STOP);
    ASSERT_TRUE(WaitReport(PLAYOUT_FINISHED));
    ASSERT_TRUE(PumpUntil([&] { return !g_playback.HasPages(); }));
    EXPECT_EQ(g_appContext.GetPlayDocument(), nullptr);
    EXPECT_FALSE(m_doc->IsOnAir());                // pages can be inserted again
    ExpectPageOnAir(OnAirFrame(), PageColour(0));  // what was on air stays
    EXPECT_EQ(m_bar->PreparedThumb().GetNumber(), CThumbButton::kEmpty);
    m_bar->UpdateCommands();
    EXPECT_TRUE(m_bar->Button(ID_RUN_SNAP_ON)->isEnabled());
}

// A page of eight bars that crawls, slowly enough to watch.
std::unique_ptr<CPage> CrawlPage() {
    auto page = std::make_unique<CPage>();
    for (int i = 0; i < 8; ++i) {
        auto* s = new CShapeObject(page.get());
        s->SetPosition(CPoint(200 * i, 100));
        s->SetFrame(CRect(0, 0, 60, 200));
        ColorSet face;
        face.color1 = face.color2 = PageColour(i);
        s->GetColorAttr().SetAll(face, face, face);
        s->SetFlags(OBJ_PLACED);
        page->InsertObject(s);
    }
    CPageEffect fx;
    fx.ChangeType(PAGE_CRAWL);
    fx.inSpeed = 60;
    page->SetEffect(fx);
    return page;
}

// A crawl page: pause holds the picture still, take lets it move on, and stop during the
// take skips the rest of the crawl.
TEST_F(RunBarTest, PauseHoldsACrawlAndStopSkipsIt) {
    AddPage(*CrawlPage());
    ShowDocument();

    Click(ID_RUN_PLAY);
    ClickWhenEnabled(ID_RUN_PLAY);
    ASSERT_TRUE(PumpUntil([&] { return g_playback.m_bFeeding.load() != 0; }));
    PumpUntil([&] { return !IsBlack(OnAirFrame()); });
    ClickWhenEnabled(ID_RUN_PAUSE);
    OnAirFrame();
    const std::vector<uint32_t> held = OnAirFrame();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(OnAirFrame(), held);
    ClickWhenEnabled(ID_RUN_PLAY);
    EXPECT_TRUE(PumpUntil([&] { return OnAirFrame() != held; }));

    Click(ID_RUN_STOP);  // during the take: skips the crawl
    ASSERT_TRUE(WaitReport(PLAYOUT_TAKE_IN_DONE, 0));
    EXPECT_TRUE(g_playback.HasPages());  // the run goes on
    Click(ID_RUN_STOP);
    ASSERT_TRUE(WaitReport(PLAYOUT_FINISHED));
}

// In the automatic modes 일시정지 pressed during a dissolve holds the page on air once it is
// in, with the bar showing the pause, until 송출 is pressed; the run then goes on by itself.
TEST_F(RunBarTest, PauseDuringATakeHoldsAnAutomaticRunUntilTheNextTake) {
    for (const int mode : {PLAY_AUTO_IN_OUT, PLAY_AUTO_IN}) {
        SCOPED_TRACE(mode);
        TakeFirstOfThreeDissolves(mode, /*hold=*/2, /*extra=*/2);
        ASSERT_TRUE(WaitReport(PLAYOUT_TAKE_IN_STARTED, 0));
        Click(ID_RUN_PAUSE);
        ASSERT_TRUE(WaitReport(PLAYOUT_TAKE_IN_DONE, 0));
        // Ten dwells of the board's own fields.
        const uint64_t field = m_sim->FieldCount();
        ASSERT_TRUE(PumpUntil([&] { return m_sim->FieldCount() >= field + 120; }));
        EXPECT_FALSE(m_reports.Saw(PLAYOUT_TAKE_OUT_STARTED, 0));
        EXPECT_FALSE(m_reports.Saw(PLAYOUT_TAKE_IN_STARTED, 1));
        ExpectPageOnAir(OnAirFrame(), PageColour(0));
        m_bar->UpdateCommands();
        EXPECT_TRUE(m_bar->Button(ID_RUN_PLAY)->isEnabled());
        EXPECT_FALSE(m_bar->Button(ID_RUN_PAUSE)->isEnabled());

        Click(ID_RUN_PLAY);
        ASSERT_TRUE(WaitReport(PLAYOUT_TAKE_IN_DONE, 2));
        ASSERT_TRUE(WaitReport(PLAYOUT_FINISHED));
        if (mode == PLAY_AUTO_IN)
            ExpectPageOnAir(OnAirFrame(), PageColour(2));
        else
            EXPECT_TRUE(IsBlack(OnAirFrame()));
        ASSERT_TRUE(PumpUntil([&] { return !g_playback.HasPages(); }));
        m_bar.reset();
        m_view.reset();
    }
}

// The run takes or waits by itself while the editor keeps the bar from its next look at the
// run, so a button still shows what the run allowed before: pressed then, it acts on the run
// as it is. Each take-in is a two-second dissolve, long enough to press during it.
TEST_F(RunBarTest, AButtonPressedBeforeTheBarCaughtUpActsOnTheRunAsItIs) {
    struct Case {
        const char* name;
        int mode;
        int pressed;     // the button
        int runState;    // what the run comes to by itself after the first page
        int afterPress;  // the state the press leaves
    };
    const Case cases[] = {
        {"일시정지 once an automatic run takes", PLAY_AUTO_IN, ID_RUN_PAUSE, STATE_TAKE,
         STATE_OPERATOR_WAIT},
        {"송출 once a manual run waits", PLAY_MANUAL_IN, ID_RUN_PLAY, STATE_OPERATOR_WAIT,
         STATE_TAKE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TakeFirstOfThreeDissolves(c.mode, /*hold=*/1);
        ASSERT_TRUE(WaitReport(PLAYOUT_TAKE_IN_DONE, 0));
        ASSERT_TRUE(PumpUntil([&] { return g_playback.m_nState.load() == c.runState; }));
        // As the bar's last look, from before the run moved on, left the button.
        m_bar->Button(c.pressed)->setEnabled(false);
        QTest::mouseClick(m_bar->Button(c.pressed), Qt::LeftButton);
        EXPECT_EQ(g_playback.m_nState.load(), c.afterPress);

        g_playback.Skip();
        g_playback.Stop();
        ASSERT_TRUE(WaitReport(PLAYOUT_FINISHED));
        ASSERT_TRUE(PumpUntil([&] { return !g_playback.HasPages(); }));
        m_bar.reset();
        m_view.reset();
    }
}

TEST_F(RunBarTest, ScrollBarChoosesTheNextPageWithinTheRange) {
    ASSERT_NO_FATAL_FAILURE(LoadPagesThreeToTen());
    struct Case {
        int request, expected;
    } cases[] = {
        {SCROLL_LINE_RIGHT, 3}, {SCROLL_PAGE_RIGHT, 8}, {SCROLL_PAGE_RIGHT, 9},
        {SCROLL_LINE_LEFT, 8},  {SCROLL_PAGE_LEFT, 3},  {SCROLL_PAGE_LEFT, 2},
        {SCROLL_RIGHT_END, 9},  {SCROLL_OTHER, 2},
    };
    for (const Case& c : cases) {
        m_bar->OnHScroll(c.request);
        EXPECT_EQ(g_playback.GetNextPage(), c.expected) << c.request;
        EXPECT_EQ(m_bar->ScrollBar()->sliderPosition(), c.expected);
    }
    m_bar->OnHScroll(SCROLL_THUMB, 6);
    EXPECT_EQ(g_playback.GetNextPage(), 6);
    // The bar's own arrow, clicked.
    m_bar->ScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(g_playback.GetNextPage(), 7);
    Click(ID_RUN_STOP);
    ASSERT_TRUE(WaitReport(PLAYOUT_FINISHED));
}

// Each notch of the wheel over the scroll bar chooses the page next to the one chosen, in
// the wheel's direction and within the run's range; parts of a notch add up.
TEST_F(RunBarTest, AWheelNotchOverTheScrollBarChoosesTheNeighbouringPage) {
    ASSERT_NO_FATAL_FAILURE(LoadPagesThreeToTen());
    QScrollBar* bar = m_bar->ScrollBar();
    const auto turn = [&](QPoint angle) {
        const QPointF at = PartCentre(bar, QStyle::SC_ScrollBarSlider);
        QWheelEvent wheel(at, bar->mapToGlobal(at), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(bar, &wheel);
    };
    // At the start of the range a notch back chooses nothing.
    turn(QPoint(0, 120));
    EXPECT_FALSE(g_playback.IsNextChosen());
    EXPECT_EQ(bar->value(), 2);
    struct Case {
        const char* name;
        std::vector<QPoint> angles;
        int expected;
    } cases[] = {
        {"down", {{0, -120}}, 3},
        {"down again", {{0, -120}}, 4},
        {"up", {{0, 120}}, 3},
        {"tilted right", {{-120, 0}}, 4},
        {"tilted left", {{120, 0}}, 3},
        {"two halves down", {{0, -60}, {0, -60}}, 4},
        {"two notches at once", {{0, -240}}, 6},
        {"past the end", {{0, -120}, {0, -120}, {0, -120}, {0, -120}}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (QPoint angle : c.angles) turn(angle);
        EXPECT_EQ(g_playback.GetNextPage(), c.expected);
        EXPECT_EQ(bar->value(), c.expected);
    }
    Click(ID_RUN_STOP);
    ASSERT_TRUE(WaitReport(PLAYOUT_FINISHED));
}

// The keypad's digits choose the next page by number wherever the focus is; the number
// is shown while it is typed, and only the last six digits count.
TEST_F(RunBarTest, TypedPageNumbersChooseTheNextPage) {
    RunSettings run;
    run.end = 20;
    MakeDocument(21, {}, run);
    QLineEdit elsewhere;
    elsewhere.show();
    elsewhere.setFocus();
    Click(ID_RUN_PLAY);
    ASSERT_TRUE(PumpUntil([&] { return m_bar->PreparedThumb().GetNumber() == 0; }));

    TypeOnKeypad(&elsewhere, "12");
    EXPECT_EQ(m_bar->TypedLabel(), "12");
    EXPECT_EQ(elsewhere.text(), "");  // the hook took the keys first
    TypeOnKeypad(&elsewhere, "\n");
    EXPECT_EQ(g_playback.GetNextPage(), 11);
    EXPECT_TRUE(g_playback.IsNextChosen());
    EXPECT_EQ(m_bar->GetTypedNumber(), -1);
    EXPECT_EQ(m_bar->TypedLabel(), "");

    TypeOnKeypad(&elsewhere, "99\n");
    EXPECT_EQ(g_playback.GetNextPage(), 11);  // outside the run: ignored

    TypeOnKeypad(&elsewhere, "1234567");
    EXPECT_EQ(m_bar->GetTypedNumber(), 234567);
    EXPECT_EQ(m_bar->TypedLabel(), "234567");
    TypeOnKeypad(&elsewhere, "\n");

    // The main keyboard's digits and Enter are the line edit's.
    QTest::keyClicks(&elsewhere, "12");
    QTest::keyClick(&elsewhere, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(elsewhere.text(), "12");
    EXPECT_EQ(m_bar->GetTypedNumber(), -1);

    // With NumLock off the keypad's 5 is its clear key; it still types 5. The arrows of
    // the separate block move the caret.
    TypeOnKeypad(&elsewhere, "1");
    QTest::keyClick(&elsewhere, Qt::Key_Clear, Qt::KeypadModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_bar->GetTypedNumber(), 15);
    elsewhere.setCursorPosition(2);
    QTest::keyClick(&elsewhere, Qt::Key_Left);
    EXPECT_EQ(elsewhere.cursorPosition(), 1);
    TypeOnKeypad(&elsewhere, "\n");
    EXPECT_EQ(g_playback.GetNextPage(), 14);

    // Enter with nothing typed is the take.
    TypeOnKeypad(&elsewhere, "\n");
    ASSERT_TRUE(WaitReport(PLAYOUT_TAKE_IN_DONE));
    Click(ID_RUN_STOP);
    ASSERT_TRUE(WaitReport(PLAYOUT_FINISHED));
}

// A page number typed on the keypad while a page crawls in (held there by the pause) is the
// page prepared once the take is over, also on the last page, where the run would wrap.
TEST_F(RunBarTest, APageNumberTypedDuringATakeIsPreparedAfterIt) {
    struct Case {
        const char* name;
        int crawling;  // the page that crawls in
        const char* typed;
        int prepared;
    };
    const Case cases[] = {{"a middle page", 1, "1\n", 0}, {"the last page", 2, "2\n", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLineEdit elsewhere;
        ASSERT_NO_FATAL_FAILURE(HoldCrawlInItsTake(c.crawling, &elsewhere));
        TypeOnKeypad(&elsewhere, c.typed);
        EXPECT_EQ(g_playback.GetNextPage(), c.prepared);
        EndTheHeldCrawl(c.crawling, c.prepared);
    }
}

// Pressing and releasing the scroll bar's thumb, or its right arrow at the last page, while a
// page is taken in moves to no other page: the bar still shows the page being taken, and the
// page after it is prepared, not that page again.
TEST_F(RunBarTest, TheScrollBarPressedInPlaceDuringATakeChoosesNoPage) {
    struct Case {
        const char* name;
        int crawling;
        QStyle::SubControl part;
        int prepared;
    };
    const Case cases[] = {{"the thumb", 1, QStyle::SC_ScrollBarSlider, 2},
                          {"the right arrow at the last page", 2, QStyle::SC_ScrollBarAddLine, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLineEdit elsewhere;
        ASSERT_NO_FATAL_FAILURE(HoldCrawlInItsTake(c.crawling, &elsewhere));
        QScrollBar* bar = m_bar->ScrollBar();
        ASSERT_EQ(bar->value(), c.crawling);
        const QPoint at = PartCentre(bar, c.part);
        QTest::mousePress(bar, Qt::LeftButton, {}, at);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, at);
        EXPECT_FALSE(g_playback.IsNextChosen());
        EndTheHeldCrawl(c.crawling, c.prepared);
    }
}

// A drag of the thumb during a take chooses the page where it is released, not the pages it
// passes; one released where it began leaves the choice as it stood, so the page after the
// one being taken is prepared, not that page again.
TEST_F(RunBarTest, ADragOfTheThumbChoosesThePageWhereItIsReleased) {
    struct Case {
        const char* name;
        int releasedAt;  // pixels from where the thumb was pressed
        int prepared;
    };
    const Case cases[] = {{"away and back", 0, 2}, {"to the left", -120, 0}};
    constexpr int kCrawling = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLineEdit elsewhere;
        ASSERT_NO_FATAL_FAILURE(HoldCrawlInItsTake(kCrawling, &elsewhere));
        QScrollBar* bar = m_bar->ScrollBar();
        const QPoint from = PartCentre(bar, QStyle::SC_ScrollBarSlider);
        QTest::mousePress(bar, Qt::LeftButton, {}, from);
        QTest::mouseMove(bar, from + QPoint(-120, 0));
        EXPECT_EQ(bar->sliderPosition(), bar->minimum());  // the thumb follows the mouse
        EXPECT_FALSE(g_playback.IsNextChosen());
        const QPoint to = from + QPoint(c.releasedAt, 0);
        QTest::mouseMove(bar, to);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, to);
        EXPECT_EQ(g_playback.IsNextChosen(), c.releasedAt != 0);
        EXPECT_EQ(bar->value(), c.releasedAt != 0 ? c.prepared : kCrawling);
        EndTheHeldCrawl(kCrawling, c.prepared);
    }
}

// The run prepares the next page while the operator holds the thumb (the keypad ends the
// take meanwhile); released where it was pressed, the bar shows the page prepared.
TEST_F(RunBarTest, TheThumbReleasedInPlaceShowsThePagePreparedWhileItWasHeld) {
    constexpr int kCrawling = 1;
    QLineEdit elsewhere;
    ASSERT_NO_FATAL_FAILURE(HoldCrawlInItsTake(kCrawling, &elsewhere));
    QScrollBar* bar = m_bar->ScrollBar();
    const QPoint at = PartCentre(bar, QStyle::SC_ScrollBarSlider);
    QTest::mousePress(bar, Qt::LeftButton, {}, at);
    ASSERT_TRUE(PumpUntil([&] { return m_bar->IsCommandEnabled(ID_RUN_PLAY); }));
    TypeOnKeypad(&elsewhere, "\n/");  // the crawl moves on and is skipped
    ASSERT_TRUE(WaitReport(PLAYOUT_TAKE_IN_DONE, kCrawling));
    ASSERT_TRUE(PumpUntil([&] { return m_bar->PreparedThumb().GetNumber() == 2; }));
    EXPECT_EQ(bar->value(), kCrawling);  // the thumb stays under the mouse
    QTest::mouseRelease(bar, Qt::LeftButton, {}, at);
    EXPECT_EQ(bar->value(), 2);
    EXPECT_FALSE(g_playback.IsNextChosen());
    Click(ID_RUN_STOP);
    ASSERT_TRUE(WaitReport(PLAYOUT_FINISHED));
}

// A page chosen on the keypad moves the bar to it at once, also during a take, so that the
// bar's arrows go on from the page chosen.
TEST_F(RunBarTest, APageChosenOnTheKeypadMovesTheBar) {
    QLineEdit elsewhere;
    ASSERT_NO_FATAL_FAILURE(HoldCrawlInItsTake(2, &elsewhere));
    TypeOnKeypad(&elsewhere, "1\n");
    EXPECT_EQ(m_bar->ScrollBar()->value(), 0);
    m_bar->ScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(m_bar->ScrollBar()->value(), 1);
    EXPECT_EQ(g_playback.GetNextPage(), 1);
    EndTheHeldCrawl(2, 1);
}

TEST_F(RunBarTest, DigitsWithoutARunAreSwallowedAndIgnored) {
    MakeDocument(2, {}, {});
    TypeOnKeypad(m_bar.get(), "3");
    EXPECT_EQ(m_bar->GetTypedNumber(), -1);
    EXPECT_EQ(m_bar->TypedLabel(), "");
}

// A strip that cannot be written is reported; the run is not loaded and the document can
// be edited as before.
TEST_F(RunBarTest, AFailedStripUnloadsTheRunAndSaysWhy) {
    auto page = ColourPage(PageColour(0));
    CPageEffect fx;
    fx.ChangeType(PAGE_ROLL);
    page->SetEffect(fx);
    AddPage(*page);
    ShowDocument();
    // The temporary folder is a file: no strip can be written under it.
    const std::filesystem::path blocker = m_temp.Path() / "blocker";
    { std::ofstream(blocker) << "x"; }
    g_tempDir = blocker;

    Click(ID_RUN_PLAY);
    QMessageBox* box = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) box = b;
        return box != nullptr;
    }));
    // In words, naming the strip's file.
    EXPECT_TRUE(box->text().contains("0.Roll")) << box->text().toStdString();
    EXPECT_FALSE(box->text().contains("cause")) << box->text().toStdString();
    box->accept();
    EXPECT_FALSE(g_playback.HasPages());
    EXPECT_FALSE(g_playback.IsThreadRunning());
    EXPECT_EQ(g_appContext.GetPlayDocument(), nullptr);
    EXPECT_FALSE(m_doc->IsOnAir());
    EXPECT_FALSE(m_bar->ScrollBar()->isEnabled());
    m_bar->UpdateCommands();
    EXPECT_TRUE(m_bar->Button(ID_RUN_PLAY)->isEnabled());
    g_tempDir = m_temp.Path();
}

TEST_F(RunBarTest, EffectIconsOfThePreparedPageAndTheCutForUnknownNumbers) {
    struct Case {
        int in, out, shownIn, shownOut;
    } cases[] = {{9, 25, 9, 25}, {250, -3, 0, 0}, {199, 200, 199, 0}};
    for (const Case& c : cases) {
        auto page = ColourPage(PageColour(0));
        CPageEffect fx;
        fx.inEffect = c.in;
        fx.outEffect = c.out;
        page->SetEffect(fx);
        m_doc.reset();
        AddPage(*page);
        ShowDocument();
        m_reports.notes.clear();
        Click(ID_RUN_PLAY);
        ASSERT_TRUE(WaitReport(PLAYOUT_PREPARED, 0));
        EXPECT_EQ(m_bar->InEffectIcon().toImage(), EffectIcon(c.shownIn).toImage()) << c.in;
        EXPECT_EQ(m_bar->OutEffectIcon().toImage(), EffectIcon(c.shownOut).toImage()) << c.out;
        Click(ID_RUN_STOP);
        ASSERT_TRUE(WaitReport(PLAYOUT_FINISHED));
        m_bar.reset();
        m_view.reset();
    }
}

// What the keypad remote's display is told through a short run.
class RecordingKeypad : public IKeypadDisplay {
public:
    bool IsConnected() const override { return true; }
    void ClearDisplay() override { log += "[clear]"; }
    void SetCursor(int column, int row) override {
        log += "[" + std::to_string(column) + "," + std::to_string(row) + "]";
    }
    void PrintText(const std::string& text) override { log += text; }
    void PrintNumber(int number) override { log += std::to_string(number); }
    void CursorOn() override { log += "[on]"; }
    void CursorOff() override { log += "[off]"; }
    std::string log;
};

TEST_F(RunBarTest, KeepsTheKeypadDisplayCurrent) {
    RunSettings run;
    run.mode = PLAY_MANUAL_IN;
    run.end = 0;
    MakeDocument(1, {}, run);
    RecordingKeypad keypad;
    m_bar->SetKeypadDisplay(&keypad);
    Click(ID_RUN_PLAY);
    ASSERT_TRUE(WaitReport(PLAYOUT_PREPARED, 0));
    EXPECT_EQ(keypad.log,
              "[clear][0,0]OnAir   :[0,1]Prepared: "
              "[10,1]      [10,1]1"
              "[0,2]>                   [0,3]>                   ");
    keypad.log.clear();
    TypeOnKeypad(m_bar.get(), "1234567");
    EXPECT_EQ(keypad.log,
              "[0,3]>> Load Page        [13,3][on]123456"
              "[off][13,3]      [13,3]234567[on]");
    keypad.log.clear();
    TypeOnKeypad(m_bar.get(), "\n");
    EXPECT_EQ(keypad.log, "[off][13,3]      ");
    keypad.log.clear();
    ClickWhenEnabled(ID_RUN_PLAY);
    ASSERT_TRUE(WaitReport(PLAYOUT_FINISHED));
    EXPECT_EQ(keypad.log, "[10,0]      [10,0]1[clear][0,0]Playback Finished!");
}

TEST(KeypadCaptionRow, SendsTheCaptionsBytesWithControlCharactersAsSpaces) {
    struct Case {
        std::string line, row;
    } cases[] = {
        {"News at nine", ">News at nine       "},
        {"a\tb\x01"
         "c\x7F",
         ">a b c              "},
        // "속보 ok": Hangul goes to the display as its CP949 bytes.
        {"\xBC\xD3\xBA\xB8 ok", ">\xBC\xD3\xBA\xB8 ok            "},
        {"0123456789012345678901234", ">0123456789012345678"},
        {"one\rtwo", ">one                "},
        // Nine Hangul syllables fill 18 bytes; the tenth does not fit whole into the 19th.
        {"\xBC\xD3\xBA\xB8\xBC\xD3\xBA\xB8\xBC\xD3\xBA\xB8\xBC\xD3\xBA\xB8\xBC\xD3\xBA\xB8",
         ">\xBC\xD3\xBA\xB8\xBC\xD3\xBA\xB8\xBC\xD3\xBA\xB8\xBC\xD3\xBA\xB8\xBC\xD3 "},
        {"a\xBC\xD3\xBA\xB8\xBC\xD3\xBA\xB8\xBC\xD3\xBA\xB8\xBC\xD3\xBA\xB8\xBC\xD3\xBA\xB8",
         ">a\xBC\xD3\xBA\xB8\xBC\xD3\xBA\xB8\xBC\xD3\xBA\xB8\xBC\xD3\xBA\xB8\xBC\xD3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeypadCaptionRow(c.line), c.row) << c.line;
        EXPECT_EQ(c.row.size(), 20u);
    }
}

}  // namespace

namespace {

// With a preview board the prepared page goes onto it as well, and the end of the run
// blacks it.
TEST_F(RunBarTest, ThePreparedPageGoesOntoThePreviewBoard) {
    MemoryFrameBuffer previewBoard(kFrameWidth, kFrameHeight, 0);
    CRenderCanvas previewCanvas(CSize(kFrameWidth, kFrameHeight), CSize(100, 100));
    g_previewDevice = &previewBoard;
    g_previewCanvas = &previewCanvas;
    RunSettings run;
    run.end = 1;
    MakeDocument(2, {}, run);
    Click(ID_RUN_PLAY);
    ASSERT_TRUE(WaitReport(PLAYOUT_PREPARED, 0));
    const CPoint c = kShapeRect.CenterPoint();
    EXPECT_EQ(*previewBoard.GetPixelAddress(c.x, c.y) & 0xFFFFFF, PageColour(0) & 0xFFFFFF);
    EXPECT_EQ(*previewBoard.GetPixelAddress(10, 10), 0u);
    Click(ID_RUN_STOP);
    ASSERT_TRUE(WaitReport(PLAYOUT_FINISHED));
    EXPECT_EQ(*previewBoard.GetPixelAddress(c.x, c.y), 0u);
    m_bar.reset();
    g_previewDevice = nullptr;
    g_previewCanvas = nullptr;
}

}  // namespace

namespace {

// The run reports an error from its thread: the bar shows it later, on the GUI thread, in its
// non-modal message box. The bar's queue is taken without the event loop's wake-up, which
// would order the threads by itself.
TEST_F(RunBarTest, AnErrorFromTheRunThreadIsShownOnTheGuiThread) {
    MakeDocument(1, {}, {});
    std::atomic<bool> reported{false};
    std::thread run([&] {
        m_bar->ReportError("Page 2 could not be prepared: no room");
        reported.store(true, std::memory_order_relaxed);  // no order of its own
    });
    while (!reported.load(std::memory_order_relaxed)) std::this_thread::yield();
    EXPECT_EQ(m_bar->findChild<QMessageBox*>(), nullptr);
    QMessageBox* box = nullptr;
    for (int i = 0; i < 1000 && !box; ++i) {
        QCoreApplication::sendPostedEvents(m_bar.get());
        box = m_bar->findChild<QMessageBox*>();
    }
    run.join();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(box->isModal());
    EXPECT_EQ(box->text(), "Page 2 could not be prepared: no room");
    EXPECT_EQ(box->windowTitle(), QString::fromUtf8(CRunBar::kTitle));
    box->close();
}

// The run hands the preview window back from its thread; the window takes the active view's
// canvas on the GUI thread.
TEST_F(RunBarTest, ThePreviewGoesBackToTheViewWhenTheRunAsksFromItsThread) {
    MakeDocument(1, {}, {});
    m_bar->ShowPreviewWindow();
    CPreviewWindow* window = m_bar->PreviewWindow();
    ASSERT_TRUE(window);
    const CArgbSurface* view = &m_view->GetCanvas().GetImage(0);
    ASSERT_EQ(window->GetSource(), view);
    CArgbSurface other(CSize(kFrameWidth, kFrameHeight), CSize(0, 0));
    m_bar->ShowPreview(other);
    ASSERT_EQ(window->GetSource(), &other);

    std::atomic<bool> asked{false};
    std::thread run([&] {
        m_bar->RestorePreview();
        asked.store(true, std::memory_order_relaxed);  // no order of its own
    });
    while (!asked.load(std::memory_order_relaxed)) std::this_thread::yield();
    EXPECT_EQ(window->GetSource(), &other);
    for (int i = 0; i < 1000 && window->GetSource() != view; ++i)
        QCoreApplication::sendPostedEvents(m_bar.get());
    run.join();
    EXPECT_EQ(window->GetSource(), view);
    m_bar->ClosePreviewWindow();
}

}  // namespace
