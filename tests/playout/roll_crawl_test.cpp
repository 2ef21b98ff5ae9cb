/*
 * Tests the roll and crawl feeds of CTransitionEngine against RingFrameBuffer, whose ticking
 * thread moves ring lines into view and records each one in shown. Each feed test builds a
 * run-length coded strip of numbered lines with MakeStrip, starts the ticker, runs Roll or Crawl
 * on the calling thread, and stops the ticker before reading shown, so the record is not read
 * while the ticker could still append to it. Other threads step in through Abort and
 * SetScrollPause while the feed is blocked, waiting on the device's move count to know the scroll
 * is under way.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/byte_stream.h"
#include "playout/transition_engine.h"
#include "render/run_length_encoder.h"
#include "ring_frame_buffer.h"

namespace {

// Strip line i: every pixel 0xFF000000 | i, with a few distinct pixels so rows code as runs
// and literals.
std::vector<DWORD> StripLine(int i, int n) {
    // The low bits carry i, so every line that comes into view can be matched back to its place in
    // the strip.
    std::vector<DWORD> l(static_cast<size_t>(n), 0xFF000000u | static_cast<DWORD>(i));
    // Every 97th pixel from 0 gets a value set by x alone; at 72 or 48 pixels across only pixel 0
    // changes, giving one odd pixel followed by a long run.
    for (int x = 0; x < n; x += 97) l[x] = 0xFF800000u | static_cast<DWORD>(x);
    return l;
}

std::vector<uint8_t> MakeStrip(int lines, int across) {
    platform::MemoryStream out;
    CRunLengthFileWriter writer(4, out);
    for (int i = 0; i < lines; ++i) {
        const auto l = StripLine(i, across);
        // An encoder failure counts as a test failure here, but the strip is still returned and
        // the test goes on.
        EXPECT_EQ(writer.EncodeRow(l.data(), across), 1);
    }
    return out.TakeBytes();
}

struct Rig {
    RingFrameBuffer device;
    std::vector<DWORD> staging;
    CTransitionEngine engine;

    // Static and handed its targets because it runs in the initialiser list; device and staging
    // are declared before engine, so both exist when the engine is built from this output.
    static TransitionOutput Output(RingFrameBuffer& d, std::vector<DWORD>& staging, int kind) {
        TransitionOutput out;
        out.device = &d;
        out.deviceKind = kind;
        staging.assign(16, 0);
        out.staging = staging.data();
        out.frame = CSize(d.m_nWidth, d.m_nHeight);
        return out;
    }
    Rig(int kind, int w = 72, int h = 48, int standard = 0)
        : device(w, h, standard), engine(Output(device, staging, kind)) {}
};

TEST(RollCrawl, SpeedLevels) {
    // Higher speed numbers give lower levels, and values beyond either end clamp: 150 acts as 99
    // (level 0) and -40 as 0 (level 9).
    const std::pair<int, int> cases[] = {{99, 0}, {0, 9}, {60, 3}, {150, 0}, {-40, 9}};
    for (const auto& [speed, level] : cases)
        EXPECT_EQ(CTransitionEngine::SpeedToLevel(speed), level);

    Rig rig(0);
    rig.device.StartScroll(0);
    // Level 0 is a step of one line with delay 1; Tick resets its skip count to the delay after a
    // move, so one line moves every second tick.
    rig.engine.SetSpeedLevel(0);
    EXPECT_EQ(rig.device.m_nScrollStep.load(), 1);
    EXPECT_EQ(rig.device.m_nScrollDelay.load(), 1);
    rig.engine.SetSpeedLevel(9);
    // ChangeSpeed past the top level leaves it at 9, with 16 lines per move.
    rig.engine.ChangeSpeed(+1);
    EXPECT_EQ(rig.engine.m_nSpeedLevel.load(), 9);
    EXPECT_EQ(rig.device.m_nScrollStep.load(), 16);
    rig.engine.SetSpeedLevel(0);
    // Likewise it does not go below 0.
    rig.engine.ChangeSpeed(-1);
    EXPECT_EQ(rig.engine.m_nSpeedLevel.load(), 0);

    Rig hd(0, 96, 54, 2);
    hd.device.StartScroll(1);
    hd.engine.SetSpeedLevel(9);
    // On this format a crawl at level 9 moves 20 columns on every tick, since delay 0 skips no
    // ticks.
    EXPECT_EQ(hd.device.m_nScrollStep.load(), 20);  // HD crawl
    EXPECT_EQ(hd.device.m_nScrollDelay.load(), 0);
}

struct FeedCase {
    bool crawl;
    int kind;  // 0 frame-memory writes, 1 the overlay board's DMA
    bool runOut;
};

class Feed : public ::testing::TestWithParam<FeedCase> {};

TEST_P(Feed, LinesComeIntoViewInOrder) {
    const FeedCase p = GetParam();
    Rig rig(p.kind);
    // across is the pixel count of one strip line; through is the number of lines that cross the
    // frame, which a run-out adds as blank lines.
    const int across = p.crawl ? rig.device.m_nHeight : rig.device.m_nWidth;
    const int through = p.crawl ? rig.device.m_nWidth : rig.device.m_nHeight;
    // 500 lines in a 200-slot ring make the ring wrap, so the feed has to wait on GetScrollSpace
    // for the ticker to free slots.
    const int lines = 500;  // more than the ring holds
    const auto strip = MakeStrip(lines, across);
    rig.device.StartTicking();
    const bool ok = p.crawl ? rig.engine.Crawl(strip.data(), strip.size(), lines, 0, p.runOut)
                            : rig.engine.Roll(strip.data(), strip.size(), lines, 0, p.runOut);
    rig.device.StopTicking();
    EXPECT_TRUE(ok);
    EXPECT_FALSE(rig.device.m_bScrolling.load());  // stopped at the end
    const auto& shown = rig.device.shown;
    // With run-out a 72x48 roll shows 500 + 48 = 548 lines, and a crawl 500 + 72 = 572.
    ASSERT_EQ(static_cast<int>(shown.size()), lines + (p.runOut ? through : 0));
    for (int i = 0; i < lines; ++i) ASSERT_EQ(shown[i], StripLine(i, across)) << i;
    for (size_t i = lines; i < shown.size(); ++i)
        ASSERT_EQ(shown[i], std::vector<DWORD>(across, 0)) << i;
    // The clear flag is set only when the run-out has carried all content out of view.
    EXPECT_EQ(rig.engine.m_bOutputClear.load(), p.runOut ? 1 : 0);
    // WriteRect is called when the kind is 1 and never otherwise.
    EXPECT_EQ(rig.device.dmaWrites.load() > 0, p.kind == 1);
}

INSTANTIATE_TEST_SUITE_P(RollAndCrawl, Feed,
                         ::testing::Values(FeedCase{false, 0, false}, FeedCase{false, 0, true},
                                           FeedCase{false, 1, true}, FeedCase{true, 0, true},
                                           FeedCase{true, 1, false}));

TEST(RollCrawl, AbortEndsTheFeedAndStopsTheScroll) {
    Rig rig(0);
    // 5000 lines take far longer than the stopper's wait for ten moves, so Abort lands in the
    // middle of the feed.
    const auto strip = MakeStrip(5000, rig.device.m_nWidth);
    rig.device.StartTicking();
    std::thread stopper([&] {
        while (rig.device.moves.load() < 10) std::this_thread::yield();
        rig.engine.Abort();
    });
    // Roll still reports success when aborted; the early stop shows only in the scroll position.
    EXPECT_TRUE(rig.engine.Roll(strip.data(), strip.size(), 5000, 99, true));
    stopper.join();
    rig.device.StopTicking();
    EXPECT_LT(rig.device.GetScrollPosition(), 5000);
    EXPECT_FALSE(rig.device.m_bScrolling.load());
    EXPECT_EQ(rig.engine.m_bOutputClear.load(), 0);  // content is still on screen
}

TEST(RollCrawl, AnEarlierAbortDoesNotEndTheNextFeed) {
    for (bool crawl : {false, true}) {
        Rig rig(0);
        const int across = crawl ? rig.device.m_nHeight : rig.device.m_nWidth;
        const auto strip = MakeStrip(200, across);
        // An abort set before the call must not end this feed: all 200 lines still show and the
        // flag is clear afterwards.
        rig.engine.Abort();  // left set by the feed before
        rig.device.StartTicking();
        const bool ok = crawl ? rig.engine.Crawl(strip.data(), strip.size(), 200, 0, false)
                              : rig.engine.Roll(strip.data(), strip.size(), 200, 0, false);
        rig.device.StopTicking();
        EXPECT_TRUE(ok);
        EXPECT_FALSE(rig.engine.IsAborted());
        EXPECT_EQ(rig.device.shown.size(), 200u) << crawl;
    }
}

TEST(RollCrawl, TruncatedStripStopsInsteadOfAiringStaleBytes) {
    Rig rig(0);
    auto strip = MakeStrip(300, rig.device.m_nWidth);
    // Halving the bytes cuts the strip off partway through its 300 lines.
    strip.resize(strip.size() / 2);
    rig.device.StartTicking();
    // Roll fails rather than moving lines it could not decode into view.
    EXPECT_FALSE(rig.engine.Roll(strip.data(), strip.size(), 300, 0, true));
    rig.device.StopTicking();
    // Every line that came into view is a true strip line.
    for (size_t i = 0; i < rig.device.shown.size(); ++i)
        ASSERT_EQ(rig.device.shown[i], StripLine(static_cast<int>(i), rig.device.m_nWidth));
    EXPECT_LT(rig.device.shown.size(), 300u);
}

TEST(RollCrawl, DeviceWithoutRingRefusesTheFeed) {
    Rig rig(0);
    // GetScrollSpace now returns 0, so the feed has no room to write any line.
    rig.device.hasRing = false;
    const auto strip = MakeStrip(10, rig.device.m_nWidth);
    EXPECT_FALSE(rig.engine.Roll(strip.data(), strip.size(), 10, 0, true));
    // A refused feed leaves no scroll running.
    EXPECT_FALSE(rig.device.m_bScrolling.load());
}

TEST(RollCrawl, PauseHoldsThePicture) {
    Rig rig(0);
    const auto strip = MakeStrip(400, rig.device.m_nWidth);
    rig.device.StartTicking();
    std::thread op([&] {
        while (rig.device.moves.load() < 5) std::this_thread::yield();
        // Pause is set from this thread while Roll is blocked on the test thread; Tick returns
        // early while the flag holds.
        rig.engine.SetScrollPause(true);
        // A tick already past its pause check may still finish its move: let it.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // With ticks every 200 microseconds, the position would move many times over the next 30
        // ms if the pause did not hold.
        const int held = rig.device.GetScrollPosition();
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        EXPECT_EQ(rig.device.GetScrollPosition(), held);
        rig.engine.SetScrollPause(false);
    });
    EXPECT_TRUE(rig.engine.Roll(strip.data(), strip.size(), 400, 0, false));
    op.join();
    rig.device.StopTicking();
    // After the pause is lifted the feed completes and all 400 lines come into view.
    EXPECT_EQ(rig.device.shown.size(), 400u);
}

}  // namespace
