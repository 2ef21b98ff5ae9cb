/*
 * Tests CTrimova on a simulated overlay board supplied by DeviceOnBoardTest. The test either
 * drives vertical syncs by hand with Tick or lets the board run in real time. The device reports a
 * 1024-pixel pitch and a line ring in board memory, and scrolls from a background thread that
 * moves by the scroll step on each sync it takes. It exposes the write position and room ahead so
 * a feeder can fill lines before they show. Helpers wait for the thread to take a sync or reach a
 * position with bounded sleeps, so results don't depend on thread timing.
 */
#include "devices/trimova_device.h"

#include <dirent.h>

#include <chrono>
#include <thread>

#include "support/device_on_board_fixture.h"
#include "device_frame.h"

namespace {

using namespace std::chrono_literals;

// Each thread of the process has one entry under /proc/self/task, so the entry count minus the .
// and .. entries is the thread count.
int ThreadCount() {
    int n = 0;
    if (DIR* d = opendir("/proc/self/task")) {
        while (readdir(d)) ++n;
        closedir(d);
    }
    return n - 2;  // . and ..
}

// Waits (bounded) until the scroll thread has moved to `position`.
bool WaitForPosition(CTrimova& device, int position) {
    // The wait is at most 2000 sleeps of 1 ms, about two seconds, before the check fails.
    for (int i = 0; i < 2000 && device.GetScrollPosition() != position; ++i)
        std::this_thread::sleep_for(1ms);
    return device.GetScrollPosition() == position;
}

class TrimovaDeviceTest : public DeviceOnBoardTest {
protected:
    void OpenDevice(int type, int standard, bool manual = true) {
        drv::SimOverlayConfig c = Board(type, standard);
        // With manualVSync on, syncs arrive only from Tick. With it off, the board runs in real
        // time.
        c.manualVSync = manual;
        OpenOnBoard(c);
    }
    DWORD* Px(int x, int y) { return m_device.GetPixelAddress(x, y); }
    // A stable test: one tick, then wait for the thread's move.
    // One sync that the scroll thread has taken (so two syncs never merge into one).
    void TickTaken() {
        m_sim->Tick();
        // Waiting until the pending sync clears proves the thread consumed it before the next
        // Tick.
        for (int i = 0; i < 2000 && m_sim->VSyncPending(); ++i) std::this_thread::sleep_for(1ms);
        ASSERT_FALSE(m_sim->VSyncPending());
    }
    void TickTo(int position) {
        TickTaken();
        ASSERT_TRUE(WaitForPosition(m_device, position));
    }
};

struct GeometryCase {
    int type, standard;
    int width, height, rate, lines, deviceStandard;
    double aspect;
};

class TrimovaGeometryTest : public TrimovaDeviceTest,
                            public ::testing::WithParamInterface<GeometryCase> {};

TEST_P(TrimovaGeometryTest, FollowsTheBoardStandard) {
    const GeometryCase& c = GetParam();
    OpenDevice(c.type, c.standard);
    // The pitch is 1024 for every type. Type 16 has 2048 memory lines and the others 1024.
    EXPECT_EQ(FrameOf(m_device),
              (DeviceFrame{c.width, c.height, 1024, c.lines, c.deviceStandard, c.rate}));
    EXPECT_EQ(m_device.m_nScanMode, 2);
    EXPECT_DOUBLE_EQ(m_device.m_dAspect, c.aspect);
    EXPECT_EQ(Px(0, 1) - Px(0, 0), 1024);
    ASSERT_NE(m_device.m_pBackBuffer, nullptr);
    // The back buffer covers pitch * lines pixels and starts zeroed up to its last element.
    EXPECT_EQ(m_device.m_pBackBuffer[1024 * c.lines - 1], 0u);
    // The device draws straight into the board's own frame memory.
    EXPECT_EQ(m_device.m_pFrameMemory, m_device.m_pBoard->m_pFrameMemory);
}

INSTANTIATE_TEST_SUITE_P(Table, TrimovaGeometryTest,
                         ::testing::Values(GeometryCase{0, 0, 720, 486, 30, 1024, 0, 4.0 / 3},
                                           GeometryCase{0, 1, 720, 576, 25, 1024, 1, 4.0 / 3},
                                           GeometryCase{16, 2, 960, 540, 30, 2048, 2, 16.0 / 9},
                                           GeometryCase{48, 0, 720, 486, 30, 1024, 0, 4.0 / 3}));

TEST_F(TrimovaDeviceTest, OpenWithoutABoardFailsAndHoldsNothing) {
    // With no board configured, Open fails, keeps no board or back buffer and leaves no driver
    // handle open. Close still returns 1.
    Apply();
    EXPECT_EQ(m_device.Open(0, 0), 0);
    EXPECT_EQ(m_device.m_pBoard, nullptr);
    EXPECT_EQ(m_device.m_pBackBuffer, nullptr);
    EXPECT_EQ(drv::OpenHandleCount(), 0);
    EXPECT_EQ(m_device.Close(), 1);
}

struct RingCase {
    int type, standard, direction, length;
    int x, y;
    int space;  // with position 0
};

class TrimovaRingTest : public TrimovaDeviceTest, public ::testing::WithParamInterface<RingCase> {};

TEST_P(TrimovaRingTest, WritePositionAndRoomAhead) {
    const RingCase& c = GetParam();
    OpenDevice(c.type, c.standard);
    m_device.StartScroll(c.direction);
    // CommitScrollLine returns the new length, so the first commit gives 1.
    for (int i = 0; i < c.length; ++i) EXPECT_EQ(m_device.CommitScrollLine(), i + 1);
    ScrollPoint p;
    m_device.GetScrollWritePos(&p);
    EXPECT_EQ(p.x, c.x);
    EXPECT_EQ(p.y, c.y);
    EXPECT_EQ(m_device.GetScrollSpace(), c.space);
    m_device.StopScroll();
}

// For type 0 vertical, length 300 writes at 640 + 44, which is 640 + 300 less a wrap of 256 lines;
// room is 200 - length and goes negative when overfilled. For type 16, y is (540 + length) % 2048
// and room is 1508 - length, where 1508 = 2048 - 540.
INSTANTIATE_TEST_SUITE_P(
    Table, TrimovaRingTest,
    ::testing::Values(RingCase{0, 0, 0, 0, 0, 640, 200}, RingCase{0, 0, 0, 200, 0, 840, 0},
                      RingCase{0, 1, 0, 300, 0, 640 + 44, -100}, RingCase{0, 0, 1, 10, 730, 0, 190},
                      RingCase{0, 0, 1, 260, 724, 0, -60},
                      RingCase{16, 2, 0, 10, 0, 550, 1508 - 10},
                      RingCase{16, 2, 0, 1600, 0, (1600 + 540) % 2048, 1508 - 1600},
                      RingCase{16, 2, 1, 70, 6, 1, 63 - 70}));

TEST_F(TrimovaDeviceTest, RollMovesByTheStepAndWrapsTheRing) {
    OpenDevice(0, 0);
    const int h = 486;
    m_device.StartScroll(0);
    m_device.SetScrollSpeed(50, 0);
    // Strip line k carries k in every pixel.
    int k = 0;
    auto feed = [&] {
        ScrollPoint p;
        // Feeding stops when the ring has no room or all 266 strip lines have gone in.
        while (k < 266 && m_device.GetScrollSpace() > 0) {
            m_device.GetScrollWritePos(&p);
            std::fill(Px(0, p.y), Px(0, p.y) + 720, static_cast<DWORD>(k++));
            m_device.CommitScrollLine();
        }
    };
    feed();
    EXPECT_EQ(k, 200);  // the ring holds 200 lines ahead
    m_device.ResumeScroll();
    // Each tick moves 50 lines, which frees room for feed to add the next 50.
    for (int position = 50; position <= 250; position += 50) {
        TickTo(position);
        feed();
    }
    ASSERT_EQ(k, 266);
    // A step of 16 takes the last 16 strip lines, 250 to 265.
    m_device.SetScrollSpeed(16, 0);
    TickTo(266);
    m_device.Flush();
    // The last move took 6 lines from the ring's end and 10 from its start.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(*Px(5, h - 16 + i), static_cast<DWORD>(250 + i)) << i;
    // The line just above the last move still holds 249 from the previous position.
    EXPECT_EQ(*Px(5, h - 17), 249u);
    m_device.StopScroll();
    // StopScroll empties the ring's length.
    EXPECT_EQ(m_device.GetScrollLength(), 0);
}

TEST_F(TrimovaDeviceTest, DelaySkipsSyncsAndPauseHolds) {
    OpenDevice(0, 0);
    m_device.StartScroll(1);
    m_device.SetScrollSpeed(2, 1);
    // Ten committed lines give the roll lines to move through.
    for (int k = 0; k < 10; ++k) m_device.CommitScrollLine();
    m_device.ResumeScroll();
    // With delay 1, only every second sync moves: position 2, then a skipped sync, then 4.
    TickTo(2);
    TickTaken();  // skipped
    TickTo(4);
    m_device.SetScrollPause(1);
    // While paused, three taken syncs move nothing.
    for (int i = 0; i < 3; ++i) TickTaken();
    EXPECT_EQ(m_device.GetScrollPosition(), 4);
    m_device.SetScrollPause(0);
    TickTo(6);  // a paused sync resets the skip counter: this one moves
    m_device.StopScroll();
}

TEST_F(TrimovaDeviceTest, StartingAndStoppingScrollsBackToBackKeepsOneThread) {
    OpenDevice(0, 0, false);
    int before = ThreadCount();
    for (int i = 0; i < 40; ++i) {
        m_device.StartScroll(i % 2);
        // StartScroll again without a stop must not add a second thread.
        if (i % 3 == 0) m_device.StartScroll(0);  // a restart without a stop
        EXPECT_EQ(ThreadCount(), before + 1);
        m_device.StopScroll();
        EXPECT_EQ(m_device.GetScrollLength(), 0);
    }
    // After 40 start and stop rounds the count is back to the baseline, so each stop ends its
    // thread.
    EXPECT_EQ(ThreadCount(), before);
}

TEST_F(TrimovaDeviceTest, SyncOnceTakesOneFieldInRealTime) {
    OpenDevice(0, 0, false);
    uint64_t before = m_sim->FieldCount();
    auto start = std::chrono::steady_clock::now();
    // With the board in real time, SyncOnce waits for a field and returns 1 without starting
    // output.
    EXPECT_EQ(m_device.SyncOnce(), 1);
    auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(m_sim->FieldCount(), before + 1);
    EXPECT_LT(elapsed, 200ms);  // one field is 16.7 ms; generous for loaded machines
    EXPECT_EQ(m_device.m_bOutputRunning, 0);
}

TEST_F(TrimovaDeviceTest, HandFedRollAdvancesOneStepPerField) {
    OpenDevice(0, 0, false);
    m_device.StartScroll(0);
    m_device.SetScrollSpeed(1, 0);
    // 200 commits fill the ring, so the roll is never held back by missing lines.
    for (int k = 0; k < 200; ++k) m_device.CommitScrollLine();
    uint64_t first = m_sim->FieldCount();
    m_device.ResumeScroll();
    // Samples until a good run of fields went by and the roll kept up with half of them
    // (late wake-ups coalesce); a loaded machine may take long to get there.
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    int position = 0;
    int fields = 0;
    do {
        std::this_thread::sleep_for(10ms);
        position = m_device.GetScrollPosition();
        fields = static_cast<int>(m_sim->FieldCount() - first);
        // The position may never lead the fields counted by more than one.
        EXPECT_LE(position, fields + 1);  // never ahead of the fields
    } while ((fields < 18 || position < fields / 2) && std::chrono::steady_clock::now() < deadline);
    m_device.StopScroll();
    EXPECT_GE(fields, 18);
    EXPECT_GE(position, fields / 2);
    EXPECT_GT(position, 0);
}

struct RealignCase {
    int x, y;
};

class TrimovaRealignTest : public TrimovaDeviceTest,
                           public ::testing::WithParamInterface<RealignCase> {};

TEST_P(TrimovaRealignTest, KeepsThePictureOnAirAndEndsAtTheTop) {
    const RealignCase& c = GetParam();
    OpenDevice(16, 2);
    // Every word of the 1024 x 2048 memory gets a value derived from its address, so any misplaced
    // line changes the snapshot.
    for (uint32_t a = 0; a < 1024u * 2048; ++a) m_device.m_pFrameMemory[a] = a * 2654435761u;
    // The display start gets x rounded down to even, for example 301 becomes 300, while
    // RealignFrame gets the raw value.
    int x = c.x & ~1;
    m_device.SetDisplayStart(x, c.y);
    m_sim->Tick();
    drv::ScanOut before = m_sim->Snapshot();
    m_device.RealignFrame(c.x, c.y);
    m_sim->Tick();
    drv::ScanOut after = m_sim->Snapshot();
    // After realigning, scan-out starts at address 0 yet shows the same pixels as before.
    EXPECT_EQ(after.startAddress, 0u);
    EXPECT_EQ(before.pixels, after.pixels);
}

INSTANTIATE_TEST_SUITE_P(Table, TrimovaRealignTest,
                         ::testing::Values(RealignCase{0, 100}, RealignCase{0, 1000},
                                           RealignCase{0, 1900}, RealignCase{301, 0},
                                           RealignCase{700, 1800}, RealignCase{0, 0}));

TEST_F(TrimovaDeviceTest, FieldLinesWriteEveryOtherLineOfTheSource) {
    OpenDevice(0, 0);
    std::vector<DWORD> source(1024 * 8);
    // Each source line holds its line number plus 1, so a device pixel shows which source line
    // reached it.
    for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<DWORD>(i / 1024 + 1);
    m_device.SetSourceImage(source.data());
    m_device.WriteFieldLines(0, 0, 16, 8);
    EXPECT_EQ(*Px(3, 0), 1u);
    EXPECT_EQ(*Px(3, 1), 0u);
    EXPECT_EQ(*Px(3, 2), 3u);
    m_device.ToggleFieldParity();
    m_device.WriteFieldLines(0, 0, 16, 8);
    EXPECT_EQ(*Px(3, 1), 2u);
}

TEST_F(TrimovaDeviceTest, WriteRectGoesThroughTheBoard) {
    OpenDevice(0, 0);
    DWORD pixels[4] = {1, 2, 3, 4};
    m_device.WriteRect(10, 20, 0, 0, 2, 2, 2, pixels);
    // The 2 x 2 rectangle lands at (10, 20), so (11, 21) takes the fourth source value.
    EXPECT_EQ(*Px(11, 21), 4u);
    // The rectangle reaches the board as one host burst of 2 pixels per row.
    EXPECT_EQ(m_sim->LastHostBursts(), (std::vector<size_t>{2, 2}));
}

}  // namespace
