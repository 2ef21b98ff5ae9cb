#include "playout/playback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <tuple>

#include "edited_page.h"
#include "gated_shape.h"
#include "model/vexal_doc.h"
#include "platform/file_exception.h"
#include "playback_fixture.h"
#include "render/argb_surface.h"
#include "virtual_clock.h"

namespace {

using namespace std::chrono_literals;

// The notifications of an undisturbed run of the range start..end: the first page is
// prepared, then every page is taken in (and out in modes 0, 2, 4) while the next one is
// prepared; then the finish.
std::vector<Note> ExpectedRun(int mode, int start, int end, int passes) {
    const bool takesOut = mode == 0 || mode == 2 || mode == 4;
    std::vector<Note> notes{{0, start}};
    for (int pass = 0; pass < passes; ++pass) {
        for (int p = start; p <= end; ++p) {
            const int next = p + 1 > end ? start : p + 1;
            notes.push_back({1, p});
            notes.push_back({2, p});
            if (takesOut) {
                notes.push_back({0, next});
                notes.push_back({3, p});
                notes.push_back({4, p});
            } else if (p != end || pass + 1 < passes) {
                notes.push_back({0, next});
            }
        }
    }
    notes.push_back({5, 0});
    return notes;
}

// A run in `mode` over pages 0..end, played once.
RunSettings RunOf(int mode, int end = 0) {
    RunSettings settings;
    settings.mode = mode;
    settings.end = end;
    return settings;
}

class PlayModes : public PlaybackTest, public ::testing::WithParamInterface<int> {};

TEST_P(PlayModes, NotificationSequenceOfEveryMode) {
    const int mode = GetParam();
    RunSettings settings = RunOf(mode, 3);
    settings.start = 1;
    settings.repeat = 2;
    LoadShapePages(5, settings, /*hold=*/1, /*extra=*/1);
    const bool automatic = mode == 2 || mode == 3;
    ASSERT_TRUE(m_playback.Start(/*waitForFirstTake=*/!automatic));
    if (automatic) {
        ASSERT_TRUE(m_listener.WaitFor(PLAYOUT_FINISHED));
    } else {
        OperateUntilFinished();
    }
    EXPECT_EQ(m_listener.Notes(), ExpectedRun(mode, 1, 3, 2));
    EXPECT_FALSE(m_playback.IsThreadRunning());
    EXPECT_EQ(m_playback.m_nState.load(), STATE_IDLE);
    EXPECT_TRUE(m_listener.Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(AllModes, PlayModes, ::testing::Range(0, 6));

TEST_F(PlaybackTest, AutomaticRunTakesThePagesAfterTheirDwell) {
    LoadShapePages(3, RunOf(PLAY_AUTO_IN, 2), /*hold=*/2);
    const auto begin = std::chrono::steady_clock::now();
    ASSERT_TRUE(m_playback.Start(false));
    ASSERT_TRUE(m_listener.WaitFor(PLAYOUT_FINISHED));
    // The first take is at once; two dwells of 0.2 s follow; the last page ends the run.
    EXPECT_GE(std::chrono::steady_clock::now() - begin, 400ms);
    EXPECT_EQ(m_listener.Notes(), ExpectedRun(PLAY_AUTO_IN, 0, 2, 1));
}

TEST_F(PlaybackTest, ManualModeWaitsForTheOperator) {
    LoadShapePages(2, RunOf(PLAY_MANUAL_IN, 1));
    ASSERT_TRUE(m_playback.Start(true));
    ASSERT_TRUE(m_listener.WaitFor(PLAYOUT_PREPARED));
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(m_playback.IsWaiting());
    EXPECT_EQ(m_listener.Notes(), (std::vector<Note>{{0, 0}}));
    m_playback.Take();
    ASSERT_TRUE(m_listener.WaitFor(PLAYOUT_TAKE_IN_DONE));
    m_playback.Stop();
    ASSERT_TRUE(m_listener.WaitFor(PLAYOUT_FINISHED));
    EXPECT_EQ(m_listener.Notes().back(), Note(5, 0));
}

TEST_F(PlaybackTest, EndlessRepeatRunsUntilStopped) {
    RunSettings settings = RunOf(PLAY_AUTO_IN, 1);
    settings.repeat = RunSettings::kMaxRepeat;
    LoadShapePages(2, settings, /*hold=*/0);
    ASSERT_TRUE(m_playback.Start(false));
    // Ten passes of two pages, far more than any counted repeat would allow of "once".
    while (m_listener.Count() < 60) std::this_thread::sleep_for(1ms);
    EXPECT_TRUE(m_playback.IsThreadRunning());
    m_playback.Stop();
    ASSERT_TRUE(m_listener.WaitFor(PLAYOUT_FINISHED));
    const auto notes = m_listener.Notes();
    const auto expected = ExpectedRun(PLAY_AUTO_IN, 0, 1, 1000);
    ASSERT_GT(notes.size(), 60u);
    EXPECT_TRUE(std::equal(notes.begin(), notes.end() - 1, expected.begin()));
}

TEST_F(PlaybackTest, StopDuringADwellEndsTheRunPromptly) {
    VirtualClock clock;
    UseClock(clock);
    LoadShapePages(2, RunOf(PLAY_AUTO_IN_OUT, 1), /*hold=*/99);
    ASSERT_TRUE(m_playback.Start(false));
    ASSERT_TRUE(m_listener.WaitFor(PLAYOUT_TAKE_IN_DONE));
    while (m_playback.m_nState.load() != STATE_TIMED_WAIT) std::this_thread::sleep_for(1ms);
    const auto begin = clock.Now();
    m_playback.Stop();
    ASSERT_TRUE(m_listener.WaitFor(PLAYOUT_FINISHED));
    m_playback.WaitForThread();
    // Within a few polls of the run, not the 9.9 s dwell.
    EXPECT_LT(clock.Now() - begin, 100ms);
    const auto notes = m_listener.Notes();
    EXPECT_EQ(std::count_if(notes.begin(), notes.end(), [](const Note& n) { return n.first == 3; }),
              0);
}

TEST_F(PlaybackTest, SkipInsteadOfTakeOutLeavesThePageForTheNext) {
    LoadShapePages(2, RunOf(PLAY_MANUAL_IN_OUT, 1));
    ASSERT_TRUE(m_playback.Start(true));
    auto press = [&](auto action, size_t after) {
        WaitUntil([&] { return m_playback.IsWaiting() && m_listener.Count() >= after; });
        action();
    };
    press([&] { m_playback.Take(); }, 1);  // page 1 in
    press([&] { m_playback.Skip(); }, 4);  // no take-out
    press([&] { m_playback.Take(); }, 4);  // page 2 in
    press([&] { m_playback.Take(); }, 7);  // page 2 out
    ASSERT_TRUE(m_listener.WaitFor(PLAYOUT_FINISHED));
    EXPECT_EQ(m_listener.Notes(),
              (std::vector<Note>{
                  {0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 0}, {3, 1}, {4, 1}, {5, 0}}));
}

TEST_F(PlaybackTest, ChosenNextPageIsPreparedAndTheRunWrapsAfterIt) {
    LoadShapePages(3, RunOf(PLAY_MANUAL_IN, 1));
    ASSERT_TRUE(m_playback.Start(true));
    WaitUntil([&] { return m_playback.IsWaiting() && m_listener.Count() >= 1; });
    m_playback.Take();
    WaitUntil([&] { return m_playback.IsWaiting() && m_playback.GetPreparedPage() == 1; });
    // Page 3 lies past the end of the range: after it the run goes back to the start.
    m_playback.SetNextPage(2);
    EXPECT_TRUE(m_playback.IsNextChosen());
    while (m_playback.GetPreparedPage() != 2) std::this_thread::sleep_for(1ms);
    OperateUntilFinished();
    EXPECT_EQ(m_listener.Notes(), (std::vector<Note>{{0, 0},
                                                     {1, 0},
                                                     {2, 0},
                                                     {0, 1},
                                                     {0, 2},
                                                     {1, 2},
                                                     {2, 2},
                                                     {0, 0},
                                                     {1, 0},
                                                     {2, 0},
                                                     {0, 1},
                                                     {1, 1},
                                                     {2, 1},
                                                     {5, 0}}));
}

// A page the operator chooses while a take-in runs (a roll, a long transition) is the one
// prepared after it, not the one after the page on air; also on the last page, where the run
// would wrap.
TEST_F(PlaybackTest, ANextPageChosenWhileATakeInRunsIsPreparedAfterIt) {
    struct Case {
        const char* name;
        int taking, chosen;
    };
    const Case cases[] = {{"a middle page", 1, 0}, {"the last page", 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<bool> inTake{false}, release{false};
        // The take-in of the page is held open until the choice is made.
        ReportHook hold(m_listener, [&](int report) {
            if (report != PLAYOUT_TAKE_IN_STARTED || m_playback.GetOnAirPage() != c.taking) return;
            inTake = true;
            WaitUntil([&] { return release.load(); });
        });
        m_playback.SetNotifyWindow(&hold);
        LoadShapePages(3, RunOf(PLAY_MANUAL_IN_OUT, 2));
        ASSERT_TRUE(m_playback.Start(true));
        while (!inTake) {
            if (m_playback.IsWaiting()) m_playback.Take();
            std::this_thread::sleep_for(1ms);
        }
        m_playback.SetNextPage(c.chosen);
        release = true;
        // The preparation that follows the take-in.
        int prepared = -1;
        WaitUntil([&] {
            const auto notes = m_listener.Notes();
            const auto done = std::find(notes.begin(), notes.end(), Note(2, c.taking));
            const auto next =
                std::find_if(done, notes.end(), [](const Note& n) { return n.first == 0; });
            if (next == notes.end()) return false;
            prepared = next->second;
            return true;
        });
        EXPECT_EQ(prepared, c.chosen);
        m_playback.Stop();
        m_playback.WaitForThread();
        m_playback.SetNotifyWindow(&m_listener);
        m_listener.Clear();
    }
}

// A page replaced while it waits prepared for its take is prepared again and airs as
// replaced; one replaced once its take has begun airs as it was prepared.
TEST_F(PlaybackTest, AReplacedPagePreparedNextAirsAsReplaced) {
    constexpr DWORD kEdited = 0xFF20C0E0u;
    const auto edited = ShapePage(kEdited);
    LoadShapePages(3, RunOf(PLAY_MANUAL_IN_OUT, 2));
    std::atomic<bool> replaceAtTake{false};
    ReportHook hook(m_listener, [&](int report) {
        if (report == PLAYOUT_TAKE_IN_STARTED && m_playback.GetOnAirPage() == 2 &&
            replaceAtTake.exchange(false))
            m_playback.ReplacePage(2, *edited);
    });
    m_playback.SetNotifyWindow(&hook);
    const RunEndsWithScope runEnds(m_playback, m_listener);
    const auto seen = [&](Note note) {
        const auto notes = m_listener.Notes();
        return std::count(notes.begin(), notes.end(), note);
    };
    // Polls until the condition holds; false after a generous limit.
    const auto within = [](auto condition) {
        const auto until = std::chrono::steady_clock::now() + 20s;
        while (!condition())
            if (std::chrono::steady_clock::now() > until)
                return false;
            else
                std::this_thread::sleep_for(1ms);
        return true;
    };
    ASSERT_TRUE(m_playback.Start(true));
    TakeWhenWaiting(m_playback);
    ASSERT_TRUE(within([&] { return m_playback.IsWaiting() && seen({PLAYOUT_PREPARED, 1}); }));

    m_playback.ReplacePage(1, *edited);
    ASSERT_TRUE(within([&] { return seen({PLAYOUT_PREPARED, 1}) == 2; }));
    m_playback.Take();  // page 1 out
    ASSERT_TRUE(m_listener.WaitFor(PLAYOUT_TAKE_OUT_DONE));
    TakeWhenWaiting(m_playback);  // page 2 in
    ASSERT_TRUE(within([&] { return seen({PLAYOUT_TAKE_IN_DONE, 1}) == 1; }));
    EXPECT_EQ(m_device->At(40, 30), kEdited);

    // Page 3 replaced as its take begins: the take airs it as it was prepared.
    TakeWhenWaiting(m_playback);
    replaceAtTake = true;
    TakeWhenWaiting(m_playback);
    ASSERT_TRUE(within([&] { return seen({PLAYOUT_TAKE_IN_DONE, 2}) == 1; }));
    EXPECT_FALSE(replaceAtTake.load());
    EXPECT_EQ(m_device->At(40, 30), 0xFF303030u);
    EXPECT_EQ(seen({PLAYOUT_PREPARED, 2}), 1);
    m_playback.Stop();
    ASSERT_TRUE(m_listener.WaitFor(PLAYOUT_FINISHED));
    m_playback.WaitForThread();
    m_playback.SetNotifyWindow(&m_listener);
    EXPECT_TRUE(m_listener.Errors().empty());
}

// A take airs the page as it stands when the take is pressed: replaced, or chosen, just
// before it, after the run had prepared the page that stood.
TEST_F(PlaybackTest, ATakeAirsThePageReplacedOrChosenJustBeforeIt) {
    struct Step {
        const char* name;
        int page;  // the page taken
        bool chosen, replaced;
        DWORD colour;  // what airs
    };
    const Step steps[] = {{"the first page, replaced", 0, false, true, 0xFF20C0E0u},
                          {"the next page, replaced", 1, false, true, 0xFF40A020u},
                          {"a page chosen", 3, true, false, 0xFF404040u},
                          {"a page chosen and replaced", 2, true, true, 0xFFE0A040u}};
    LoadShapePages(5, RunOf(PLAY_MANUAL_IN, 4));
    const RunEndsWithScope runEnds(m_playback, m_listener);
    ASSERT_TRUE(m_playback.Start(true));
    int prepared = 0;  // what the run prepares by itself
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        ASSERT_TRUE(WaitWithin(
            [&] { return m_playback.IsWaiting() && m_playback.GetPreparedPage() == prepared; }));
        const auto replacement = ShapePage(step.colour);
        if (step.chosen) m_playback.SetNextPage(step.page);
        if (step.replaced) m_playback.ReplacePage(step.page, *replacement);
        m_playback.Take();
        const auto taken = [&] {
            const auto notes = m_listener.Notes();
            return std::count(notes.begin(), notes.end(), Note(PLAYOUT_TAKE_IN_DONE, step.page));
        };
        ASSERT_TRUE(WaitWithin([&] { return taken() == 1; }));
        EXPECT_EQ(m_device->At(40, 30), step.colour);
        prepared = step.page + 1;
    }
    EXPECT_TRUE(m_listener.Errors().empty());
}

// The run prepares a page outside the lock that the editor's hand-over and the bar's drawing
// take: both return while the page is drawn. A page replaced meanwhile is prepared again from
// the replacement, and the stale result is never reported nor aired.
TEST_F(PlaybackTest, APreparationDrawsThePageWithoutHoldingOffTheEditor) {
    constexpr DWORD kEdited = 0xFF20C0E0u;
    auto gate = std::make_shared<RenderGate>();
    const auto held = GatedShapePage(0xFF101010u, CRect(20, 20, 80, 60), gate);
    ASSERT_TRUE(
        LoadRun(m_playback, {held.get(), ShapePage(0xFF202020u).get()}, RunOf(PLAY_MANUAL_IN, 1)));
    const RunEndsWithScope runEnds(m_playback, m_listener);
    const GateOpensWithScope opens(*gate);
    ASSERT_TRUE(m_playback.Start(true));
    ASSERT_TRUE(gate->WaitEntered(20s));

    // The editor's thread, while page 1 is drawn.
    std::atomic<bool> returned{false};
    std::thread editor([&] {
        m_playback.ReplacePage(0, *ShapePage(kEdited));
        m_playback.WithRunPage(1, [](CPage&) {});
        returned = true;
    });
    EXPECT_TRUE(WaitWithin([&] { return returned.load(); })) << "the editor waited for the render";
    gate->Open();
    editor.join();

    ASSERT_TRUE(m_listener.WaitFor(PLAYOUT_PREPARED));
    TakeWhenWaiting(m_playback);
    ASSERT_TRUE(m_listener.WaitFor(PLAYOUT_TAKE_IN_DONE));
    EXPECT_EQ(m_device->At(40, 30), kEdited);
    const auto notes = m_listener.Notes();
    EXPECT_EQ(std::count(notes.begin(), notes.end(), Note(PLAYOUT_PREPARED, 0)), 1);
}

// A page that keeps failing to prepare is reported once for each reason, not at every
// hand-over of its edits; once it has prepared, a new failure is reported again.
TEST_F(PlaybackTest, APreparationThatKeepsFailingIsReportedOnceForEachReason) {
    CPageEffect roll;
    roll.ChangeType(PAGE_ROLL);
    LoadShapePages(2, RunOf(PLAY_MANUAL_IN, 1));
    const RunEndsWithScope runEnds(m_playback, m_listener);
    const auto preparations = [&] {
        const auto notes = m_listener.Notes();
        return std::count(notes.begin(), notes.end(), Note(PLAYOUT_PREPARED, 0));
    };
    ASSERT_TRUE(m_playback.Start(true));
    ASSERT_TRUE(m_listener.WaitFor(PLAYOUT_PREPARED));
    // Each step hands over an edit of the page prepared next, a roll whose strip goes to the
    // folder (none: the temporary folder, where it prepares), and waits for its preparation.
    // The folders that are not there give two reasons, each naming its folder.
    struct Step {
        const char* folder;
        size_t errors;  // reported so far
    };
    const Step steps[] = {{"gone", 1}, {"gone", 1}, {"gone", 1},  {"lost", 2},
                          {"gone", 2}, {"lost", 2}, {nullptr, 2}, {"gone", 3}};
    DWORD colour = 0xFF202020u;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.folder ? step.folder : "prepared");
        const auto before = preparations();
        g_tempDir = step.folder ? m_temp.Path() / step.folder : m_temp.Path();
        m_playback.ReplacePage(0, *ShapePage(colour += 0x10, roll));
        ASSERT_TRUE(WaitWithin([&] { return preparations() > before; }));
        EXPECT_EQ(m_listener.Errors().size(), step.errors);
    }
    g_tempDir = m_temp.Path();
    const auto errors = m_listener.Errors();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("gone"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("lost"), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("gone"), std::string::npos) << errors[2];
}

// The operator's take while the page prepared next keeps being edited: it waits for at most
// the preparation already running and one more, and airs every edit handed over before it.
// Pressed before the edit of a render, that render's result airs; pressed after it, one more
// preparation takes the edit in.
TEST_F(PlaybackTest, AnOperatorsTakeIsNotHeldByEditsThatFollowIt) {
    struct Case {
        const char* name;
        bool afterTheEdit;
        int renders;  // preparations of the page begun after the take
        int aired;    // the edit that airs
    };
    const Case cases[] = {{"pressed before the render's edit", false, 0, 2},
                          {"pressed after the render's edit", true, 1, 3}};
    constexpr int kPressedIn = 3;  // the render during which the operator presses Take
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_listener.Clear();
        std::atomic<int> pressedAt{0}, takenAt{0};
        EditedWhilePrepared edits(m_playback, [&](int render, bool edited) {
            if (render == kPressedIn && edited == c.afterTheEdit) {
                pressedAt = render;
                m_playback.Take();
            }
        });
        ReportHook hook(m_listener, [&](int report) {
            if (report == PLAYOUT_TAKE_IN_STARTED && m_playback.GetOnAirPage() == 1)
                takenAt = edits.Renders();
        });
        m_playback.SetNotifyWindow(&hook);
        const RunEndsWithScope runEnds(m_playback, m_listener);
        ASSERT_TRUE(LoadRun(m_playback, {ShapePage(0xFF101010u).get(), edits.Page(0).get()},
                            RunOf(PLAY_MANUAL_IN, 1)));
        ASSERT_TRUE(m_playback.Start(true));
        TakeWhenWaiting(m_playback);  // page 0 goes on air, then page 1 is prepared
        ASSERT_TRUE(m_listener.WaitFor(PLAYOUT_FINISHED));
        EXPECT_EQ(takenAt - pressedAt, c.renders);
        EXPECT_EQ(m_device->At(40, 30), EditedWhilePrepared::EditColour(c.aired));
        m_playback.SetNotifyWindow(&m_listener);
        m_playback.FreePages();
    }
}

// The same for the automatic take at the end of the dwell: each preparation of the page takes
// 40 ms of the run's time against a dwell of 100 ms before it.
TEST_F(PlaybackTest, AnAutomaticTakeIsNotHeldByEditsThatFollowItsDwell) {
    VirtualClock clock;
    UseClock(clock);
    CPageEffect dwell;
    dwell.hold = 1;
    std::atomic<int64_t> due{-1};  // the run's time at which page 1 falls due
    std::atomic<int> dueIn{0}, takenAt{0};
    EditedWhilePrepared edits(m_playback, [&](int render, bool edited) {
        if (edited) return;
        clock.Advance(40ms);
        if (dueIn == 0 && due >= 0 && clock.Now().count() >= due) dueIn = render;
    });
    ReportHook hook(m_listener, [&](int report) {
        if (report == PLAYOUT_TAKE_IN_DONE && m_playback.GetOnAirPage() == 0)
            due = (clock.Now() + 100ms).count();
        if (report == PLAYOUT_TAKE_IN_STARTED && m_playback.GetOnAirPage() == 1)
            takenAt = edits.Renders();
    });
    m_playback.SetNotifyWindow(&hook);
    const RunEndsWithScope runEnds(m_playback, m_listener);
    ASSERT_TRUE(LoadRun(m_playback, {ShapePage(0xFF101010u, dwell).get(), edits.Page(0).get()},
                        RunOf(PLAY_AUTO_IN, 1)));
    ASSERT_TRUE(m_playback.Start(false));
    ASSERT_TRUE(m_listener.WaitFor(PLAYOUT_FINISHED));
    ASSERT_GT(dueIn.load(), 0);
    // At most the preparation running when it fell due and one more.
    EXPECT_LE(takenAt - dueIn, 1);
    // Every edit handed over before it fell due airs: those of the renders before.
    const DWORD aired = m_device->At(40, 30);
    EXPECT_GE(aired, EditedWhilePrepared::EditColour(dueIn - 1));
    EXPECT_LE(aired, EditedWhilePrepared::EditColour(edits.Version()));
}

// A run over pages 3-4 of 5 whose start page is replaced while its first preparation renders,
// and skipped before it could be prepared again: the run stays within its range.
TEST_F(PlaybackTest, ASkipWhileTheFirstPreparationIsOvertakenStaysInTheRange) {
    auto gate = std::make_shared<RenderGate>();
    const auto held = GatedShapePage(0xFF303030u, CRect(20, 20, 80, 60), gate);
    RunSettings settings = RunOf(PLAY_MANUAL_IN, 3);
    settings.start = 2;
    ASSERT_TRUE(LoadRun(m_playback,
                        {ShapePage(0xFF101010u).get(), ShapePage(0xFF202020u).get(), held.get(),
                         ShapePage(0xFF404040u).get(), ShapePage(0xFF505050u).get()},
                        settings));
    const RunEndsWithScope runEnds(m_playback, m_listener);
    const GateOpensWithScope opens(*gate);
    ASSERT_TRUE(m_playback.Start(true));
    ASSERT_TRUE(gate->WaitEntered(20s));
    m_playback.ReplacePage(2, *ShapePage(0xFF33CC33u));
    m_playback.Skip();
    gate->Open();

    // The skip leaves page 3 behind; the run prepares page 4 and takes it.
    ASSERT_TRUE(WaitWithin([&] {
        const auto notes = m_listener.Notes();
        return std::count_if(notes.begin(), notes.end(),
                             [](Note n) { return n.first == PLAYOUT_PREPARED; }) >= 1 &&
               m_playback.IsWaiting();
    }));
    EXPECT_EQ(m_playback.GetOnAirPage(), 2);
    EXPECT_EQ(m_playback.GetNextPage(), 3);
    m_playback.Take();
    ASSERT_TRUE(m_listener.WaitFor(PLAYOUT_TAKE_IN_DONE));
    for (const Note& note : m_listener.Notes())
        if (note.first != PLAYOUT_FINISHED) {
            EXPECT_GE(note.second, 2) << note.first;
            EXPECT_LE(note.second, 3) << note.first;
        }
    EXPECT_EQ(m_device->At(40, 30), 0xFF404040u);
}

// Two rolls that fail in turn on every pass of a repeating run are reported once each, and
// once each again in the next run.
TEST_F(PlaybackTest, PagesThatFailInTurnAreReportedOncePerRun) {
    CPageEffect roll;
    roll.ChangeType(PAGE_ROLL);
    roll.hold = 0;
    RunSettings settings = RunOf(PLAY_AUTO_IN, 1);
    settings.repeat = 3;
    ASSERT_TRUE(LoadRun(m_playback,
                        {ShapePage(0xFF202020u, roll).get(), ShapePage(0xFF303030u, roll).get()},
                        settings));
    g_tempDir = m_temp.Path() / "gone";
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        m_listener.Clear();
        ASSERT_TRUE(m_playback.Start(false));
        ASSERT_TRUE(m_listener.WaitFor(PLAYOUT_FINISHED));
        m_playback.WaitForThread();
        const auto errors = m_listener.Errors();
        ASSERT_EQ(errors.size(), 2u);
        EXPECT_EQ(errors[0].rfind("Page 1 ", 0), 0u) << errors[0];
        EXPECT_EQ(errors[1].rfind("Page 2 ", 0), 0u) << errors[1];
    }
    g_tempDir = m_temp.Path();
}

// In the automatic modes a pause pressed during a take holds the run after that take until
// the operator takes; the run then goes on by itself. The clock is the run's own, so the
// page's dwell passes many times over while the test looks.
TEST_F(PlaybackTest, APauseDuringATakeHoldsAnAutomaticRunUntilTheOperatorTakes) {
    VirtualClock clock;
    UseClock(clock);
    for (const int mode : {PLAY_AUTO_IN_OUT, PLAY_AUTO_IN}) {
        SCOPED_TRACE(mode);
        m_listener.Clear();
        std::atomic<bool> paused{false};
        ReportHook pauser(m_listener, [&](int report) {
            if (report == PLAYOUT_TAKE_IN_STARTED && !paused.exchange(true)) m_playback.Pause(true);
        });
        m_playback.SetNotifyWindow(&pauser);
        const RunEndsWithScope runEnds(m_playback, m_listener);
        LoadShapePages(3, RunOf(mode, 2), /*hold=*/2, /*extra=*/2);
        ASSERT_TRUE(m_playback.Start(false));
        ASSERT_TRUE(m_listener.WaitFor(PLAYOUT_TAKE_IN_DONE));
        const auto done = clock.Now();
        // Ten dwells of the run's own time.
        WaitUntil([&] { return clock.Now() - done > 2s || !m_playback.IsThreadRunning(); });
        EXPECT_TRUE(m_playback.IsWaiting());
        EXPECT_EQ(m_listener.Notes(), (std::vector<Note>{{PLAYOUT_PREPARED, 0},
                                                         {PLAYOUT_TAKE_IN_STARTED, 0},
                                                         {PLAYOUT_TAKE_IN_DONE, 0},
                                                         {PLAYOUT_PREPARED, 1}}));
        m_playback.Take();
        ASSERT_TRUE(m_listener.WaitFor(PLAYOUT_FINISHED));
        EXPECT_EQ(m_listener.Notes(), ExpectedRun(mode, 0, 2, 1));
        m_playback.WaitForThread();
        m_playback.SetNotifyWindow(&m_listener);
        m_playback.FreePages();
    }
}

TEST_F(PlaybackTest, NextPageOutsideThePagesIsIgnored) {
    RunSettings settings;
    LoadShapePages(2, settings);
    m_playback.SetNextPage(5);
    m_playback.SetNextPage(-1);
    EXPECT_EQ(m_playback.GetNextPage(), 0);
    EXPECT_FALSE(m_playback.IsNextChosen());
}

TEST_F(PlaybackTest, TheOutputShowsThePageTakenIn) {
    LoadShapePages(1, RunOf(PLAY_AUTO_IN));
    ASSERT_TRUE(m_playback.Start(false));
    ASSERT_TRUE(m_listener.WaitFor(PLAYOUT_FINISHED));
    EXPECT_EQ(m_device->At(40, 30), 0xFF101010u);
    EXPECT_EQ(m_device->At(5, 5), 0u);
}

TEST_F(PlaybackTest, LoadingClampsTheRunSettingsAndRefusesAnEmptyDocument) {
    RunSettings wild;
    wild.mode = 9;
    wild.start = 7;
    wild.end = 40;
    wild.repeat = 0;
    wild.delay = -5;
    LoadShapePages(3, wild);
    const RunSettings& s = m_playback.GetRunSettings();
    EXPECT_EQ(s.mode, 0);
    EXPECT_EQ(s.end, 2);
    EXPECT_LE(s.start, s.end);
    EXPECT_EQ(s.repeat, 1);
    EXPECT_EQ(s.delay, 0);
    m_playback.FreePages();
    EXPECT_FALSE(m_playback.LoadPages(CPageArray(), RunSettings(), CChannelSet()));
    EXPECT_FALSE(m_playback.HasPages());
    EXPECT_FALSE(m_playback.Start(false));
}

TEST_F(PlaybackTest, LoadDocumentClonesThePagesWithTheirSettings) {
    CVexalDoc doc;
    doc.GetPages().InsertPageCopy(0, *ShapePage(0xFF102030u));
    doc.GetPages().InsertPageCopy(1, *ShapePage(0xFF405060u));
    doc.GetRunSettings().mode = PLAY_CUT_IN;
    doc.GetRunSettings().end = 1;
    doc.GetChannelSet().m_channels[3] = 1;
    ASSERT_TRUE(m_playback.LoadDocument(doc));
    EXPECT_EQ(m_playback.GetRunSettings(), doc.GetRunSettings());
    EXPECT_EQ(m_playback.GetChannels(), doc.GetChannelSet());
    ASSERT_NE(m_playback.GetRunPage(1), nullptr);
    EXPECT_NE(m_playback.GetRunPage(1), doc.GetPage(1));
    EXPECT_FALSE(m_playback.GetRunPage(1)->StampDiffers(*doc.GetPage(1)));
    EXPECT_EQ(m_playback.GetRunPage(2), nullptr);
}

TEST_F(PlaybackTest, ReplacePageOnlyWhenTheStampDiffers) {
    const auto page = ShapePage(0xFF102030u);
    ASSERT_TRUE(LoadRun(m_playback, {page.get()}));
    const CPage* clone = m_playback.GetRunPage(0);
    m_playback.ReplacePage(0, *page);
    EXPECT_EQ(m_playback.GetRunPage(0), clone);
    const int32_t oldCounter = clone->GetStampCounter();
    page->MarkChanged();
    m_playback.ReplacePage(0, *page);
    EXPECT_NE(m_playback.GetRunPage(0), clone);
    EXPECT_NE(m_playback.GetRunPage(0)->GetStampCounter(), oldCounter);
    EXPECT_FALSE(m_playback.GetRunPage(0)->StampDiffers(*page));
    m_playback.ReplacePage(3, *page);  // outside: ignored
}

TEST_F(PlaybackTest, CutModesPlayWipesAsCuts) {
    // Effect 30 (a wipe) becomes a cut in mode 5: the page is on air at once even with the
    // longest duration.
    CPageEffect wipe;
    wipe.inEffect = 30;
    wipe.inSpeed = 99;
    VirtualClock clock;
    UseClock(clock);
    std::chrono::microseconds takeStarted{}, taken{};
    ReportHook stamps(m_listener, [&](int report) {
        if (report == PLAYOUT_TAKE_IN_STARTED) takeStarted = clock.Now();
        if (report == PLAYOUT_TAKE_IN_DONE) taken = clock.Now();
    });
    m_playback.SetNotifyWindow(&stamps);
    ASSERT_TRUE(LoadRun(m_playback, {ShapePage(0xFF203040u, wipe).get()}, RunOf(PLAY_CUT_IN)));
    ASSERT_TRUE(m_playback.Start(true));
    OperateUntilFinished();
    m_playback.SetNotifyWindow(&m_listener);
    // The take never waited for the wipe's 9.9 s.
    EXPECT_LT(taken - takeStarted, 1s);
    EXPECT_EQ(m_device->At(40, 30), 0xFF203040u);
}

TEST_F(PlaybackTest, APageThatCannotBePreparedIsReportedAndTheRunGoesOn) {
    // A roll whose strip cannot be written (its folder is gone) between two cut pages.
    CPageEffect cut, roll;
    cut.hold = roll.hold = 0;
    roll.ChangeType(PAGE_ROLL);
    RunSettings settings = RunOf(PLAY_AUTO_IN, 2);
    ASSERT_TRUE(LoadRun(m_playback,
                        {ShapePage(0xFF101010u, cut).get(), ShapePage(0xFF202020u, roll).get(),
                         ShapePage(0xFF303030u, cut).get()},
                        settings));
    g_tempDir = m_temp.Path() / "gone";
    ASSERT_TRUE(m_playback.Start(false));
    ASSERT_TRUE(m_listener.WaitFor(PLAYOUT_FINISHED));
    EXPECT_EQ(m_listener.Notes(), ExpectedRun(PLAY_AUTO_IN, 0, 2, 1));
    ASSERT_EQ(m_listener.Errors().size(), 1u);
    EXPECT_NE(m_listener.Errors()[0].find("Page 2"), std::string::npos) << m_listener.Errors()[0];
    // In words, with the file: the folder for the strip is gone.
    EXPECT_NE(m_listener.Errors()[0].find("1.Roll was not found."), std::string::npos)
        << m_listener.Errors()[0];
    EXPECT_EQ(m_listener.Errors()[0].find("cause"), std::string::npos) << m_listener.Errors()[0];
    EXPECT_EQ(m_device->At(40, 30), 0xFF303030u);
}

TEST_F(PlaybackTest, StripCacheErrorsPassToTheCaller) {
    CPageEffect roll;
    roll.ChangeType(PAGE_ROLL);
    ASSERT_TRUE(LoadRun(m_playback, {ShapePage(0xFF202020u, roll).get()}));
    g_tempDir = m_temp.Path() / "gone";
    EXPECT_THROW(m_playback.UpdateStripCaches(0, 0), platform::FileException);
    g_tempDir = m_temp.Path();
    m_playback.UpdateStripCaches(-3, 7);  // the range is brought within the run
    EXPECT_TRUE(std::filesystem::exists(m_temp.Path() / "0.Roll"));
}

TEST_F(PlaybackTest, StopWithoutARunReportsTheFinishAtOnce) {
    m_playback.Stop();
    EXPECT_EQ(m_listener.Notes(), (std::vector<Note>{{5, 0}}));
    EXPECT_EQ(m_playback.m_nState.load(), STATE_IDLE);
}

// The run thread moves the state word on only from the value it read, and never out of a
// Stop: an operator's Stop that lands between the run's look at the word and its change
// must survive it.
TEST(PlayoutStateWord, TheRunMovesOnOnlyFromWhatItSawAndNeverOutOfAStop) {
    struct Case {
        int seen, actual, next;
        bool moved;
    };
    const Case cases[] = {
        {STATE_TAKE, STATE_TAKE, STATE_OPERATOR_WAIT, true},
        {STATE_SKIP, STATE_SKIP, STATE_TIMED_WAIT, true},
        {STATE_TIMED_WAIT, STATE_TIMED_WAIT, STATE_TAKE, true},
        {STATE_TAKE, STATE_SKIP, STATE_OPERATOR_WAIT, false},  // the operator came first
        {STATE_TAKE, STATE_STOP, STATE_OPERATOR_WAIT, false},
        {STATE_STOP, STATE_STOP, STATE_OPERATOR_WAIT, false},  // seen, and still kept
        {STATE_STOP, STATE_STOP, STATE_TIMED_WAIT, false},
    };
    for (const Case& c : cases) {
        std::atomic<int> state{c.actual};
        int seen = c.seen;
        EXPECT_EQ(MoveRunState(state, seen, c.next), c.moved) << c.seen << " " << c.actual;
        EXPECT_EQ(state.load(), c.moved ? c.next : c.actual) << c.seen << " " << c.actual;
    }
}

// The operator's Stop pressed at each report of the run, on the run thread itself so that
// it lands exactly there: every run ends.
class StopAtReport : public PlaybackTest,
                     public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(StopAtReport, EndsTheRunWhereverItComes) {
    const auto [mode, code] = GetParam();
    const bool takesOut =
        mode == PLAY_MANUAL_IN_OUT || mode == PLAY_AUTO_IN_OUT || mode == PLAY_CUT_IN_OUT;
    if (!takesOut && (code == PLAYOUT_TAKE_OUT_STARTED || code == PLAYOUT_TAKE_OUT_DONE))
        GTEST_SKIP() << "no take-out in this mode";
    std::atomic<bool> stopped{false};
    ReportHook stopper(m_listener, [&, code = code](int report) {
        if (report == code && !stopped.exchange(true)) m_playback.Stop();
    });
    RunSettings settings = RunOf(mode, 2);
    settings.repeat = RunSettings::kMaxRepeat;
    LoadShapePages(3, settings);
    m_playback.SetNotifyWindow(&stopper);
    const bool automatic = mode == PLAY_AUTO_IN_OUT || mode == PLAY_AUTO_IN;
    ASSERT_TRUE(m_playback.Start(!automatic));
    // The operator takes whenever asked: the endless run ends only by the stop.
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (m_playback.IsThreadRunning() && std::chrono::steady_clock::now() < until) {
        if (m_playback.IsWaiting()) m_playback.Take();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(m_listener.WaitFor(PLAYOUT_FINISHED, 20s));
    m_playback.WaitForThread();
    m_playback.SetNotifyWindow(&m_listener);
    EXPECT_EQ(m_playback.m_nState.load(), STATE_IDLE);
}

INSTANTIATE_TEST_SUITE_P(
    ModesAndReports, StopAtReport,
    ::testing::Combine(::testing::Range(0, 6),
                       ::testing::Values(PLAYOUT_PREPARED, PLAYOUT_TAKE_IN_STARTED,
                                         PLAYOUT_TAKE_IN_DONE, PLAYOUT_TAKE_OUT_STARTED,
                                         PLAYOUT_TAKE_OUT_DONE)));

TEST_F(PlaybackTest, RenderPreviewDrawsThePageIntoThePreviewImage) {
    auto page = ShapePage(0xFF0000FFu);
    m_playback.RenderPreview(page.get());
    const CArgbSurface* image = m_playback.GetPreviewImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetPixel(CPoint(40, 30)), 0xFF0000FFu);
    m_playback.RenderPreview(nullptr);
    EXPECT_EQ(image->GetPixel(CPoint(40, 30)), 0u);
}

// Operator keys at random moments against the run thread: every run must end, and a Stop
// must never be lost.
TEST_F(PlaybackTest, ThreadStressOperatorKeysAtRandomMoments) {
    std::mt19937 random(12345);
    for (int run = 0; run < 60; ++run) {
        RunSettings settings = RunOf(static_cast<int>(random() % 6), 2);
        settings.repeat = 1 + static_cast<int>(random() % 3);
        m_playback.FreePages();
        LoadShapePages(3, settings, /*hold=*/static_cast<int>(random() % 2));
        m_listener.Clear();
        ASSERT_TRUE(m_playback.Start(random() % 2 == 0));
        for (int k = 0; k < 8; ++k) {
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
            switch (random() % 3) {
                case 0:
                    m_playback.Take();
                    break;
                case 1:
                    m_playback.Skip();
                    break;
                default:
                    break;
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 2000));
        m_playback.Stop();
        ASSERT_TRUE(m_listener.WaitFor(PLAYOUT_FINISHED, 20s)) << "run " << run;
        m_playback.WaitForThread();
        EXPECT_FALSE(m_playback.IsThreadRunning());
        EXPECT_EQ(m_playback.m_nState.load(), STATE_IDLE);
    }
}

TEST_F(PlaybackTest, ThreadShutDownDuringALongWipeEndsWithinAStep) {
    VirtualClock clock;
    UseClock(clock);
    CPageEffect slow;
    slow.inEffect = 30;  // diagonal bands, paced by the stopwatch
    slow.inSpeed = 99;   // 9.9 s
    ASSERT_TRUE(LoadRun(m_playback, {ShapePage(0xFF405060u, slow).get()}, RunOf(PLAY_AUTO_IN)));
    ASSERT_TRUE(m_playback.Start(false));
    ASSERT_TRUE(m_listener.WaitFor(PLAYOUT_TAKE_IN_STARTED));
    const auto begin = clock.Now();
    m_playback.FreePages();
    EXPECT_LT(clock.Now() - begin, 1s);
    EXPECT_FALSE(m_playback.IsThreadRunning());
    EXPECT_FALSE(m_playback.HasPages());
}

}  // namespace
