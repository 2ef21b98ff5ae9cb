// Clock and counter pages on air, and the resident clock across pages, with a local clock
// that moves only as far as the test lets it.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "gated_local_clock.h"
#include "memory_frame_buffer.h"
#include "model/clock_object.h"
#include "model/clock_text_view.h"
#include "model/model_fakes.h"
#include "model/page.h"
#include "model/page_array.h"
#include "model/shape_object.h"
#include "model/text_test_support.h"
#include "model/ui_language.h"
#include "playback_fixture.h"
#include "render/render_canvas.h"
#include "support/calendar_time.h"

namespace {

using namespace std::chrono_literals;

std::tm TenOClock() {
    return CalendarTime(2026, 1, 5, 10);
}

class PlaybackClockTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 720;
    static constexpr int kHeight = 486;

    void SetUp() override {
        SetUiKorean(false);
        m_savedTemp = g_tempDir;
        g_tempDir = m_temp.Path();
        m_device = std::make_unique<MemoryFrameBuffer>(kWidth, kHeight, 0);
        TransitionOutput out;
        out.device = m_device.get();
        out.frame = CSize(kWidth, kHeight);
        m_playback.CreateEngine(out, StopwatchClock::System(), m_time);
        m_playback.SetNotifyWindow(&m_listener);
    }
    void TearDown() override {
        m_time.Release();
        m_playback.FreePages();
        g_tempDir = m_savedTemp;
    }

    // A cut page with a coloured shape, on which the callback places its clocks.
    template <class AddClocks>
    std::unique_ptr<CPage> Page(DWORD colour, AddClocks&& addClocks) {
        auto page = ShapePage(colour);
        page->SetView(&m_view);
        addClocks(*page);
        page->SetView(nullptr);
        return page;
    }

    // The device frame, top line first.
    std::vector<DWORD> Frame() const { return m_device->ScanOut(); }

    // The prepared frame of the page (bottom-up), as the device would show it.
    std::vector<DWORD> Prepared(const CPage& page) {
        CRenderCanvas canvas(CSize(kWidth, kHeight), g_canvasMargin);
        PreparedFrames frames;
        page.Clone(nullptr)->PrepareFrames(canvas, 0, frames);
        const auto* pixels = reinterpret_cast<const DWORD*>(frames.pixels.get());
        std::vector<DWORD> out(static_cast<size_t>(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y)
            std::copy_n(pixels + static_cast<size_t>(kHeight - 1 - y) * kWidth, kWidth,
                        out.begin() + static_cast<size_t>(y) * kWidth);
        return out;
    }

    // Every pixel where two frames differ lies inside the rectangle.
    static bool DiffersOnlyInside(const std::vector<DWORD>& a, const std::vector<DWORD>& b,
                                  const CRect& r) {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (a[x + static_cast<size_t>(y) * kWidth] !=
                        b[x + static_cast<size_t>(y) * kWidth] &&
                    !r.PtInRect(CPoint(x, y)))
                    return false;
        return true;
    }

    texttest::TextScope m_scope;
    TempFolder m_temp;
    std::filesystem::path m_savedTemp;
    ClockTextView m_view{40};
    std::unique_ptr<MemoryFrameBuffer> m_device;
    GatedLocalClock m_time{TenOClock(), 500};
    RecordingListener m_listener;
    CPlayback m_playback;
};

TEST_F(PlaybackClockTest, ACounterTicksAtEachSecondAndThePageComesBackAfterItsLimit) {
    CRect clockRect;
    auto page = Page(0xFF204060u, [&](CPage& p) {
        CClockObject* counter = p.InsertClock(CLOCK_COUNTER, "s", 3, 0, 100);
        clockRect = counter->PageFrame();
    });
    clockRect.InflateRect(8, 8);
    RunSettings settings;
    settings.mode = PLAY_AUTO_IN;
    ASSERT_TRUE(LoadRun(m_playback, {page.get()}, settings));
    const std::vector<DWORD> plain = Prepared(*page);

    m_time.HoldAt(999);
    ASSERT_TRUE(m_playback.Start(false));
    // Until the first second begins the page is on air without its counter.
    ASSERT_TRUE(m_time.WaitHeld());
    EXPECT_EQ(Frame(), plain);
    std::vector<std::vector<DWORD>> shown;
    for (int second = 1; second <= 3; ++second) {
        m_time.HoldAt(second * 1000 + 999);
        ASSERT_TRUE(m_time.WaitHeld());
        shown.push_back(Frame());
        EXPECT_NE(shown.back(), plain) << "second " << second;
        EXPECT_TRUE(DiffersOnlyInside(shown.back(), plain, clockRect)) << "second " << second;
    }
    EXPECT_NE(shown[0], shown[1]);
    EXPECT_NE(shown[1], shown[2]);
    m_time.Release();
    ASSERT_TRUE(m_listener.WaitFor(PLAYOUT_FINISHED));
    EXPECT_EQ(Frame(), plain);
}

TEST_F(PlaybackClockTest, ResidentClockStaysOnAirOverTheNextPageAndLeavesItCleanly) {
    CRect clockRect;
    auto first = Page(
        0xFF603020u, [&](CPage& p) { clockRect = p.InsertResidentClock("HH:mm:ss")->PageFrame(); });
    clockRect.InflateRect(8, 8);
    auto second = ShapePage(0xFF206030u);
    RunSettings settings;
    settings.mode = PLAY_MANUAL_IN;
    settings.end = 1;
    ASSERT_TRUE(LoadRun(m_playback, {first.get(), second.get()}, settings));
    const std::vector<DWORD> secondPlain = Prepared(*second);

    // Time runs freely through the takes (the clock is stopped and started around them).
    m_time.Release();
    ASSERT_TRUE(m_playback.Start(true));
    TakeWhenWaiting(m_playback);
    ASSERT_TRUE(m_listener.WaitFor(PLAYOUT_TAKE_IN_DONE));
    TakeWhenWaiting(m_playback);
    ASSERT_TRUE(m_listener.WaitFor(PLAYOUT_FINISHED));

    // The clock goes on over the second page: held within a second after it has shown one,
    // the frame is the page with the clock.
    m_time.Freeze();
    ASSERT_TRUE(m_time.WaitHeld());
    m_time.HoldAt((m_time.Milliseconds() / 1000 + 1) * 1000 + 500);
    ASSERT_TRUE(m_time.WaitHeld());
    const std::vector<DWORD> frame = Frame();
    EXPECT_NE(frame, secondPlain);
    EXPECT_TRUE(DiffersOnlyInside(frame, secondPlain, clockRect));

    // Freeing the run's pages stops the clock and puts the page back byte for byte.
    m_time.Release();
    m_playback.FreePages();
    EXPECT_EQ(Frame(), secondPlain);
}

// The operator's clear takes a resident clock off with the page: the output stays as it
// was cleared over the following seconds instead of the clock drawing itself back.
TEST_F(PlaybackClockTest, ClearWithTheResidentClockStoppedStaysCleared) {
    auto page = Page(0xFF603020u, [&](CPage& p) { p.InsertResidentClock("HH:mm:ss"); });
    RunSettings settings;
    settings.mode = PLAY_MANUAL_IN;
    ASSERT_TRUE(LoadRun(m_playback, {page.get()}, settings));
    m_time.Release();
    ASSERT_TRUE(m_playback.Start(true));
    TakeWhenWaiting(m_playback);
    ASSERT_TRUE(m_listener.WaitFor(PLAYOUT_TAKE_IN_DONE));
    WaitUntil([&] { return m_playback.m_nTakePhase.load() == TAKE_NONE; });  // clock started

    m_playback.StopResidentClock();
    m_playback.ClearOutputFrame();
    const std::vector<DWORD> cleared = Frame();
    // Time flies (every sleep passes at once): a clock still running redraws its seconds.
    const int64_t before = m_time.Milliseconds();
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(Frame(), cleared);
    EXPECT_EQ(m_time.Milliseconds(), before);  // nothing waits on the clock's seconds
    m_playback.Stop();
    ASSERT_TRUE(m_listener.WaitFor(PLAYOUT_FINISHED));
}

// Without a limit a counter ticks on, and an automatic run keeps the page on air until the
// operator moves on.
TEST_F(PlaybackClockTest, UnlimitedCounterHoldsAnAutomaticRunUntilSkipped) {
    auto page = Page(0xFF405060u, [&](CPage& p) { p.InsertClock(CLOCK_COUNTER, "s", 0, 0, 0); });
    CPageEffect fx = page->GetEffect();
    fx.hold = 0;
    page->SetEffect(fx);
    RunSettings settings;
    settings.mode = PLAY_AUTO_IN;
    ASSERT_TRUE(LoadRun(m_playback, {page.get()}, settings));
    m_time.Release();  // seconds fly by
    ASSERT_TRUE(m_playback.Start(false));
    ASSERT_TRUE(m_listener.WaitFor(PLAYOUT_TAKE_IN_STARTED));
    while (m_time.Milliseconds() < 120000) std::this_thread::sleep_for(1ms);  // two minutes
    EXPECT_FALSE(m_listener.WaitFor(PLAYOUT_TAKE_IN_DONE, 0ms));
    EXPECT_TRUE(m_playback.IsTaking());
    m_playback.Skip();
    ASSERT_TRUE(m_listener.WaitFor(PLAYOUT_FINISHED));
}

// A typing page in a manual mode waits for the operator before it types; Stop (or Skip)
// must end that wait as well as Take.
TEST_F(PlaybackClockTest, ManualTypingPageEndsOnStopWhileWaitingToType) {
    for (const bool skip : {false, true}) {
        m_playback.FreePages();
        m_listener.Clear();
        CPageEffect typing;
        typing.type = PAGE_REVEAL;
        auto page = Page(0xFF304050u, [&](CPage& p) {
            p.InsertText(CPoint(100, 200))->SetText("TYPED ON AIR");
        });
        page->SetEffect(typing);
        RunSettings settings;
        settings.mode = PLAY_MANUAL_IN_OUT;
        ASSERT_TRUE(LoadRun(m_playback, {page.get()}, settings));
        ASSERT_TRUE(m_playback.Start(true));
        TakeWhenWaiting(m_playback);
        // The take-in has started and waits again, now for the typing.
        ASSERT_TRUE(m_listener.WaitFor(PLAYOUT_TAKE_IN_STARTED));
        WaitUntil([&] { return m_playback.IsWaiting(); });
        const auto notes = m_listener.Notes();
        EXPECT_EQ(std::count(notes.begin(), notes.end(), Note(PLAYOUT_TAKE_IN_DONE, 0)), 0);
        if (skip) {
            m_playback.Skip();
            ASSERT_TRUE(m_listener.WaitFor(PLAYOUT_TAKE_IN_DONE));
            WaitUntil([&] { return m_playback.IsWaiting(); });
        }
        m_playback.Stop();
        ASSERT_TRUE(m_listener.WaitFor(PLAYOUT_FINISHED)) << "skip " << skip;
    }
}

}  // namespace
