#include "playout/resident_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <vector>

#include "board_output.h"
#include "gated_local_clock.h"
#include "memory_frame_buffer.h"
#include "model/clock_object.h"
#include "model/clock_text_view.h"
#include "model/model_fakes.h"
#include "model/text_test_support.h"
#include "model/ui_language.h"
#include "playout/transition_engine.h"
#include "render/render_canvas.h"
#include "support/calendar_time.h"
#include "support/device_on_board_fixture.h"
#include "support/stub_frame_buffer.h"

namespace {

using Frame = std::vector<DWORD>;  // top line first

constexpr int kWidth = 720, kHeight = 486;

// 10:20:30 local time; the clock shows the seconds only.
std::tm Base() {
    return CalendarTime(2026, 3, 3, 10, 20, 30);
}

// A picture bottom-up as the renderer makes them, different in every pixel.
Frame Picture(DWORD salt) {
    Frame img(static_cast<size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            img[x + static_cast<size_t>(kHeight - 1 - y) * kWidth] =
                0xFF000000u | ((y << 12) ^ x ^ salt);
    return img;
}

Frame TopDown(const Frame& bottomUp) {
    Frame t(bottomUp.size());
    for (int y = 0; y < kHeight; ++y)
        std::copy_n(&bottomUp[static_cast<size_t>(kHeight - 1 - y) * kWidth], kWidth,
                    &t[static_cast<size_t>(y) * kWidth]);
    return t;
}

// A seconds clock on a page and what it must look like over a background.
class ClockScene {
public:
    ClockScene() {
        SetUiKorean(false);
        m_page.SetView(&m_view);
        object = std::make_unique<CResidentClockObject>(&m_page, CPoint(100, 100), "ss");
        m_reference.reset(static_cast<CClockObject*>(object->Clone(nullptr)));
    }
    ~ClockScene() {
        object.reset();
        m_page.SetView(nullptr);
    }

    // The background with the clock drawn for `time` over it, as the device must show it.
    Frame WithClock(const Frame& background, const std::tm& time) {
        CArgbSurface& image = m_canvas.GetImage(0);
        std::copy(background.begin(), background.end(), image.GetBits());
        image.InvalidateFrame();
        m_reference->DrawTimeDirect(m_canvas, time);
        m_bounds = m_reference->PageBounds();
        return TopDown(Frame(image.GetBits(), image.GetBits() + background.size()));
    }
    // Where the clock drew last.
    CRect Bounds() const { return m_bounds; }

private:
    texttest::TextScope m_scope;
    ClockTextView m_view{30};
    CPage m_page;
    CRenderCanvas m_canvas{CSize(kWidth, kHeight), g_canvasMargin};
    std::unique_ptr<CClockObject> m_reference;
    CRect m_bounds;

public:
    std::unique_ptr<CResidentClockObject> object;
};

// A clock on the gated time that lets time run before it stops, so that a failed assertion
// while the worker is held ends the test instead of hanging it.
class TestClock : public CResidentClock {
public:
    TestClock(const CResidentClockObject& clock, CFrameBuffer* device, GatedLocalClock& time)
        : CResidentClock(clock, device, time), m_time(time) {}
    ~TestClock() { m_time.Release(); }

private:
    GatedLocalClock& m_time;
};

// Runs the clock's tests against a device; subclasses say how the device is seen.
class ClockRig {
public:
    explicit ClockRig(ClockScene& scene) : m_scene(scene) {}
    virtual ~ClockRig() = default;
    virtual Frame OnAir() = 0;

    // Holds the worker half a second into the second after the current one, once that
    // second's value went on air; returns that time.
    std::tm HoldInNextSecond() {
        const int64_t second = time.Milliseconds() / 1000 + 1;
        time.HoldAt(second * 1000 + 500);
        EXPECT_TRUE(time.WaitHeld());
        return time.TimeAt(second * 1000);
    }
    // Lets time run so that the clock can stop, then holds time where it stopped.
    void Stop(CResidentClock& clock) {
        time.Release();
        clock.Stop();
        time.Freeze();
    }
    // The second of the value on air over `background`: -1 for none, -2 for anything else.
    int ShownSecond(const Frame& background) {
        const Frame seen = OnAir();
        if (seen == TopDown(background)) return -1;
        for (int s = 0; s < 60; ++s) {
            std::tm t = Base();
            t.tm_sec = s;
            if (seen == m_scene.WithClock(background, t)) return s;
        }
        return -2;
    }

    GatedLocalClock time{Base()};

private:
    ClockScene& m_scene;
};

class MemoryRig : public ClockRig {
public:
    explicit MemoryRig(ClockScene& scene) : ClockRig(scene) {}
    Frame OnAir() override { return device.ScanOut(); }
    void PutOnAir(const Frame& bottomUp) {
        for (int y = 0; y < kHeight; ++y)
            std::copy_n(&bottomUp[static_cast<size_t>(kHeight - 1 - y) * kWidth], kWidth,
                        device.Pixel(0, y));
    }

    MemoryFrameBuffer device{kWidth, kHeight, 0};
};

class ResidentClockTest : public ::testing::Test {
protected:
    ClockScene scene;
    MemoryRig rig{scene};
    const Frame picture = Picture(0x5A5A);
    const Frame black = Frame(picture.size(), 0);

    // The picture on air and a clock started over it, held once its first value is shown.
    TestClock& StartOverPicture() {
        rig.PutOnAir(picture);
        m_clock.emplace(*scene.object, &rig.device, rig.time);
        m_clock->Start();
        EXPECT_EQ(rig.HoldInNextSecond().tm_sec, 31);
        return *m_clock;
    }

private:
    std::optional<TestClock> m_clock;
};

TEST_F(ResidentClockTest, ThreadShowsTheNextSecondOverTheBackgroundUntilStopped) {
    rig.PutOnAir(picture);
    TestClock clock(*scene.object, &rig.device, rig.time);
    EXPECT_FALSE(clock.IsRunning());
    rig.time.HoldAt(500);
    clock.Start();
    EXPECT_TRUE(clock.IsRunning());
    // Before the first change of the second nothing is drawn on air.
    ASSERT_TRUE(rig.time.WaitHeld());
    EXPECT_EQ(rig.OnAir(), TopDown(picture));

    for (int second : {31, 32, 33}) {
        const std::tm shown = rig.HoldInNextSecond();
        ASSERT_EQ(shown.tm_sec, second);
        const Frame seen = rig.OnAir();
        ASSERT_EQ(seen, scene.WithClock(picture, shown)) << second;
        // Only the clock's pixels differ from the background.
        const Frame background = TopDown(picture);
        const CRect bounds = scene.Bounds();
        int changed = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const size_t i = x + static_cast<size_t>(y) * kWidth;
                if (seen[i] == background[i]) continue;
                ++changed;
                EXPECT_TRUE(bounds.PtInRect(CPoint(x, y))) << x << "," << y;
            }
        EXPECT_GT(changed, 50);
    }
    rig.Stop(clock);
    EXPECT_FALSE(clock.IsRunning());
    EXPECT_EQ(rig.OnAir(), TopDown(picture));
}

TEST_F(ResidentClockTest, ThreadSkipsSecondsMissedWhileLate) {
    TestClock& clock = StartOverPicture();
    // The worker is kept waiting four seconds; it never shows a second ahead of time.
    rig.time.JumpOnNextSleep(4000);
    rig.time.HoldAt(5700);
    ASSERT_TRUE(rig.time.WaitHeld());
    const int late = rig.ShownSecond(picture);
    EXPECT_GE(late, 31);
    EXPECT_LE(late, 35);
    // From the next second on it shows the current time, one rewrite per second.
    for (int second : {36, 37}) {
        ASSERT_EQ(rig.HoldInNextSecond().tm_sec, second);
        EXPECT_EQ(rig.ShownSecond(picture), second);
    }
    rig.Stop(clock);
    EXPECT_EQ(rig.OnAir(), TopDown(picture));
}

TEST_F(ResidentClockTest, ThreadStartOnARunningClockDoesNothing) {
    TestClock& clock = StartOverPicture();
    // The worker stands still in its wait; a second start must neither wait for it nor
    // take the frame with the clock in it as a new background.
    auto again = std::async(std::launch::async, [&] { clock.Start(); });
    const bool returned = again.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    if (!returned) rig.time.Release();
    ASSERT_TRUE(returned);
    EXPECT_EQ(rig.ShownSecond(picture), 31);
    ASSERT_EQ(rig.HoldInNextSecond().tm_sec, 32);
    EXPECT_EQ(rig.ShownSecond(picture), 32);
    rig.Stop(clock);
    EXPECT_EQ(rig.OnAir(), TopDown(picture));
}

TEST_F(ResidentClockTest, ThreadStopAlwaysLeavesTheBackgroundOnAir) {
    TestClock clock(*scene.object, &rig.device, rig.time);
    rig.time.Release();
    for (int cycle = 0; cycle < 24; ++cycle) {
        const Frame background = Picture(0x1111u * cycle);
        rig.PutOnAir(background);
        if (cycle % 3 == 1) rig.time.Freeze();
        clock.Start();
        if (cycle % 3 == 1) {
            // Let a value go on air, then stop while time runs freely.
            rig.HoldInNextSecond();
            EXPECT_NE(rig.OnAir(), TopDown(background));
            rig.time.Release();
        }
        if (cycle % 3 == 2) clock.Start();
        clock.Stop();
        ASSERT_EQ(rig.OnAir(), TopDown(background)) << "cycle " << cycle;
        clock.Stop();
    }
}

TEST_F(ResidentClockTest, ThreadClearBackgroundKeepsTheOutputBlackApartFromTheClock) {
    rig.PutOnAir(picture);
    TestClock clock(*scene.object, &rig.device, rig.time);
    // A stopped clock leaves the clear to the caller.
    EXPECT_FALSE(clock.ClearBackground());
    EXPECT_EQ(rig.OnAir(), TopDown(picture));

    clock.Start();
    ASSERT_EQ(rig.HoldInNextSecond().tm_sec, 31);
    EXPECT_TRUE(clock.ClearBackground());
    // At once: black with the value that was on show.
    EXPECT_EQ(rig.ShownSecond(black), 31);
    ASSERT_EQ(rig.HoldInNextSecond().tm_sec, 32);
    EXPECT_EQ(rig.ShownSecond(black), 32);
    rig.Stop(clock);
    EXPECT_EQ(rig.OnAir(), TopDown(black));

    // Cleared before its first value went on air: plain black, then the clock over it.
    rig.PutOnAir(picture);
    clock.Start();
    ASSERT_TRUE(rig.time.WaitHeld());
    EXPECT_TRUE(clock.ClearBackground());
    EXPECT_EQ(rig.OnAir(), TopDown(black));
    const std::tm next = rig.HoldInNextSecond();
    EXPECT_EQ(rig.ShownSecond(black), next.tm_sec);
    rig.Stop(clock);
    EXPECT_EQ(rig.OnAir(), TopDown(black));
}

TEST_F(ResidentClockTest, ThreadDestroyingTheClockEndsItsWorker) {
    rig.PutOnAir(picture);
    // Never started: the worker ends and the clone is freed (the leak checker watches).
    for (int i = 0; i < 3; ++i) TestClock idle(*scene.object, &rig.device, rig.time);
    {
        TestClock clock(*scene.object, &rig.device, rig.time);
        clock.Start();
        rig.HoldInNextSecond();
        rig.time.Release();
    }
    EXPECT_EQ(rig.OnAir(), TopDown(picture));
}

TEST_F(ResidentClockTest, FramesAreCopiedBottomUp) {
    rig.PutOnAir(picture);
    TestClock clock(*scene.object, &rig.device, rig.time);
    Frame saved(picture.size(), 0);
    clock.SaveFrame(saved.data());
    EXPECT_EQ(saved, picture);
    const Frame other = Picture(7);
    clock.RestoreFrame(other.data());
    EXPECT_EQ(rig.OnAir(), TopDown(other));
    // Memory beside and below the frame is left alone.
    EXPECT_EQ(rig.device.At(kWidth, 0), 0u);
    EXPECT_EQ(rig.device.At(0, kHeight), 0u);

    // A device without frame memory is never touched.
    StubFrameBuffer closed;
    TestClock off(*scene.object, &closed, rig.time);
    off.SaveFrame(saved.data());
    EXPECT_EQ(saved, picture);
    off.RestoreFrame(other.data());
}

// The same on the simulated overlay board, whose frame memory the clock writes directly
// between the transitions that put pages on air.
class BoardRig : public ClockRig {
public:
    BoardRig(ClockScene& scene, drv::SimOverlayBoard& sim) : ClockRig(scene), m_sim(sim) {}
    Frame OnAir() override {
        m_sim.Tick();
        return m_sim.Snapshot().pixels;
    }

private:
    drv::SimOverlayBoard& m_sim;
};

class ResidentClockOnBoard : public DeviceOnBoardTest {
protected:
    void SetUp() override {
        DeviceOnBoardTest::SetUp();
        OpenOnBoard(Board(0, 0));
        if (HasFatalFailure()) return;
        ASSERT_EQ(m_device.m_nWidth, kWidth);
        ASSERT_EQ(m_device.m_nHeight, kHeight);
        m_scene.emplace();
        m_rig = std::make_unique<BoardRig>(*m_scene, *m_sim);
        m_output = std::make_unique<BoardOutput>(m_device, 0.9);
        m_engine = std::make_unique<CTransitionEngine>(m_output->Output());
    }
    void TearDown() override {
        m_engine.reset();
        m_rig.reset();
        m_scene.reset();
        DeviceOnBoardTest::TearDown();
    }

    std::optional<ClockScene> m_scene;
    std::unique_ptr<BoardRig> m_rig;
    std::unique_ptr<BoardOutput> m_output;
    std::unique_ptr<CTransitionEngine> m_engine;
};

TEST_F(ResidentClockOnBoard, ThreadSurvivesTheNextPageAndStopsCleanly) {
    const Frame first = Picture(1), second = Picture(2);
    TestClock clock(*m_scene->object, &m_device, m_rig->time);
    m_engine->Run(first.data(), 0, 0);
    ASSERT_EQ(m_rig->OnAir(), TopDown(first));
    for (const Frame* page : {&first, &second}) {
        if (page == &second) {
            // The next page goes on air by a cut while the clock is stopped.
            m_engine->Run(page->data(), 0, 0);
            ASSERT_EQ(m_rig->OnAir(), TopDown(*page));
        }
        clock.Start();
        for (int i = 0; i < 2; ++i) {
            const std::tm shown = m_rig->HoldInNextSecond();
            EXPECT_EQ(m_rig->OnAir(), m_scene->WithClock(*page, shown));
        }
        m_rig->Stop(clock);
        EXPECT_EQ(m_rig->OnAir(), TopDown(*page));
    }
}

}  // namespace
