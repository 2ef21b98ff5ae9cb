/*
 * Tests CTrimovaBoard's blitter copies, host DMA transfers, display-start address, output start
 * and stop, vertical-sync waits, status word and scan-out against a simulated overlay board. The
 * tests read the simulated board's registers and counters back through m_sim. Frame memory is
 * addressed at 1024 32-bit pixels per line. FillPattern gives each pixel a unique value, so any
 * copy can be checked by value. Timing checks are made only when the test thread looked soon
 * enough, so a slow machine cannot fail them.
 */
#include <atomic>
#include <chrono>
#include <numeric>
#include <thread>
#include <vector>

#include "sim_board_fixture.h"

namespace {

// Pixels per line of m_pFrameMemory; the display-start address x + y * 1024 uses the same pitch.
constexpr int kPitch = 1024;

// The pointer is computed without any bounds check.
uint32_t* Pixel(CTrimovaBoard& b, int x, int y) {
    return b.m_pFrameMemory + x + y * kPitch;
}

// Pixel (x, y) gets y << 16 | x; for example, (5,3) holds 0x00030005.
void FillPattern(CTrimovaBoard& b, int lines) {
    for (int y = 0; y < lines; ++y)
        for (int x = 0; x < kPitch; ++x) *Pixel(b, x, y) = static_cast<uint32_t>(y << 16 | x);
}

// The arguments are destination x and y, width, height, then source x and y. With source x at -10,
// both x values move right by 10 and the width drops from 30 to 20. Pixel (10,40) therefore gets
// source (0,0), which is 0, and (29,41) gets source (19,1).
TEST_F(OpenBoardTest, CopyRectClipsNegativeSourceAndTheRightEdge) {
    OpenOne(0);
    FillPattern(m_board, 64);
    ASSERT_EQ(m_board.CopyRect(0, 40, 30, 2, -10, 0), 1);
    ASSERT_EQ(m_board.WaitBlitterIdle(), 1);
    // Both x values moved right by 10 and the width shrank by 10.
    EXPECT_EQ(m_sim->Read16(1312), 10);
    EXPECT_EQ(m_sim->Read16(1344), 0);
    EXPECT_EQ(m_sim->Read16(1792), 20);
    EXPECT_EQ(*Pixel(m_board, 10, 40), 0u);
    EXPECT_EQ(*Pixel(m_board, 29, 41), static_cast<uint32_t>(1 << 16 | 19));

    // A 100-wide copy to x 1000 is cut to 24 pixels at the 1024-pixel line end, so pixel (1023,50)
    // gets source (23,0).
    ASSERT_EQ(m_board.CopyRect(1000, 50, 100, 1, 0, 0), 1);
    ASSERT_EQ(m_board.WaitBlitterIdle(), 1);
    EXPECT_EQ(m_sim->Read16(1792), 24);
    EXPECT_EQ(*Pixel(m_board, 1023, 50), 23u);
}

TEST_F(OpenBoardTest, CopyOneLineDownRunsBottomUp) {
    OpenOne(0);
    FillPattern(m_board, 20);
    ASSERT_EQ(m_board.CopyRect(0, 1, 16, 10, 0, 0), 1);
    ASSERT_EQ(m_board.WaitBlitterIdle(), 1);
    EXPECT_EQ(m_sim->Read16(1414), 0x9111);
    EXPECT_EQ(m_sim->Read16(1314), 10);  // starts at the last line
    EXPECT_EQ(m_sim->Read16(1346), 9);
    for (int y = 1; y <= 10; ++y)
        EXPECT_EQ(*Pixel(m_board, 5, y), static_cast<uint32_t>((y - 1) << 16 | 5)) << y;
    ASSERT_EQ(m_board.CopyRect(0, 0, 16, 10, 0, 1), 1);
    EXPECT_EQ(m_sim->Read16(1414), 0x1111);
}

// Blits and host transfers take time in proportion to their size with their busy bit up;
// the library waits for the bit before it programs the engine again.
TEST_F(OpenBoardTest, EnginesStayBusyWhileTheyWorkAndTheLibraryWaitsForThem) {
    OpenOne(0);
    FillPattern(m_board, 500);
    // A busy machine may keep this thread from looking until an engine is done: only a look
    // taken well within an engine's time must find it busy.
    using std::chrono::steady_clock;
    auto start = steady_clock::now();
    ASSERT_EQ(m_board.CopyRect(0, 1000, 1000, 480, 0, 0), 1);  // about 10 ms
    const int blitterIdle = m_board.IsBlitterIdle();
    // The source lies above the destination, so the copy runs from the bottom line up and
    // the top line lands last.
    const bool topLineLate = *Pixel(m_board, 7, 1000) != *Pixel(m_board, 7, 0);
    if (steady_clock::now() - start < std::chrono::milliseconds(5)) {
        EXPECT_EQ(blitterIdle, 0);
        EXPECT_TRUE(topLineLate);
    }
    ASSERT_EQ(m_board.WaitBlitterIdle(), 1);
    EXPECT_EQ(*Pixel(m_board, 7, 1000), *Pixel(m_board, 7, 0));
    EXPECT_EQ(*Pixel(m_board, 7, 1479), *Pixel(m_board, 7, 479));

    std::vector<uint32_t> block(720 * 100, 0xFF123456u);
    start = steady_clock::now();
    // The arguments are destination x and y, source x and y, width, height, source stride in
    // pixels and the source pointer.
    ASSERT_EQ(m_board.DmaBlit(0, 600, 0, 0, 720, 100, 720, block.data()), 1);  // about 4 ms
    const int dmaIdle = m_board.IsDmaIdle();
    if (steady_clock::now() - start < std::chrono::milliseconds(2)) EXPECT_EQ(dmaIdle, 0);
    EXPECT_EQ(*Pixel(m_board, 719, 699), 0xFF123456u);  // the host's writes have landed
    // DMA transfers and blits alternate with no explicit wait in the test; a zero violation count
    // shows the library waited for each engine.
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(m_board.DmaBlit(0, 600, 0, 0, 720, 100, 720, block.data()), 1);
        ASSERT_EQ(m_board.CopyRect(0, 1000, 1000, 100, 0, 0), 1);
    }
    EXPECT_EQ(m_sim->BusyViolations(), 0);
    ASSERT_EQ(m_board.WaitBlitterIdle(), 1);

    // A driver that programs the blitter again without waiting is seen.
    m_sim->Write16(1414, 0x1111);
    m_sim->Write16(1792, 1000);
    m_sim->Write16(1794, 400);
    m_sim->Write16(1794, 400);
    EXPECT_EQ(m_sim->BusyViolations(), 1);
}

struct DmaCase {
    int dstX, dstY, width, height;
    // Sizes of the bursts one row is sent in; the test expects this list repeated for every row.
    std::vector<size_t> bursts;  // per row
};

class DmaBlitTest : public OpenBoardTest, public ::testing::WithParamInterface<DmaCase> {};

TEST_P(DmaBlitTest, PixelsLandAtTheDestinationInBursts) {
    const DmaCase& c = GetParam();
    OpenOne(0);
    // iota fills the source with 1, 2, 3 and so on, so every source pixel is distinct and nonzero.
    // 40 rows cover the largest srcY + height used, which is 10.
    const int stride = 1100, srcX = 3, srcY = 2;
    std::vector<uint32_t> src(static_cast<size_t>(stride) * 40);
    std::iota(src.begin(), src.end(), 1u);
    ASSERT_EQ(m_board.DmaBlit(c.dstX, c.dstY, srcX, srcY, c.width, c.height, stride, src.data()),
              1);
    std::vector<size_t> expected;
    for (int i = 0; i < c.height; ++i)
        expected.insert(expected.end(), c.bursts.begin(), c.bursts.end());
    EXPECT_EQ(m_sim->LastHostBursts(), expected);
    // Only the first, middle and last column of each row are checked.
    for (int y = 0; y < c.height; ++y)
        for (int x : {0, c.width / 2, c.width - 1})
            ASSERT_EQ(*Pixel(m_board, c.dstX + x, c.dstY + y),
                      src[static_cast<size_t>(srcY + y) * stride + srcX + x])
                << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Table, DmaBlitTest,
                         ::testing::Values(DmaCase{0, 0, 600, 3, {512, 88}},
                                           DmaCase{100, 7, 512, 2, {512}},
                                           DmaCase{5, 2040, 17, 8, {17}},
                                           DmaCase{0, 0, 1024, 1, {512, 512}}));

TEST_F(OpenBoardTest, DmaBlitKeepsTheRectangleInsideFrameMemory) {
    OpenOne(0);
    std::vector<uint32_t> src(2000 * 4, 0xFF00FF00u);
    src[10] = 0xAB;  // row 0, column 10
    // Starts 10 columns left of memory and is wider than a line: cut on both sides.
    ASSERT_EQ(m_board.DmaBlit(-10, 0, 0, 0, 2000, 1, 2000, src.data()), 1);
    EXPECT_EQ(*Pixel(m_board, 0, 0), 0xABu);
    EXPECT_EQ(m_sim->LastHostBursts(), (std::vector<size_t>{512, 512}));
    // Lines past the end of memory are dropped.
    ASSERT_EQ(m_board.DmaBlit(0, 2046, 0, 0, 4, 4, 2000, src.data()), 1);
    EXPECT_EQ(m_sim->LastHostBursts(), (std::vector<size_t>{4, 4}));
    // A zero-width transfer still reports success.
    EXPECT_EQ(m_board.DmaBlit(0, 0, 0, 0, 0, 5, 2000, src.data()), 1);
}

struct StartCase {
    int x, y;
    uint8_t b52, b48, b108low, b116bits;
};

class DisplayStartTest : public OpenBoardTest, public ::testing::WithParamInterface<StartCase> {};

// Bytes 108 and 116 are preset to 0xFF so the test can tell cleared bits from kept ones. 108 keeps
// the bits of 0xF2 and 116 keeps all bits but 0x18. The address x + y * 1024 is limited to 21
// bits.
TEST_P(DisplayStartTest, SpreadsTheAddressOverFourBytes) {
    const StartCase& c = GetParam();
    OpenOne(16, 2);
    m_sim->Write8(108, 0xFF);
    m_sim->Write8(116, 0xFF);
    m_board.SetDisplayStart(c.x, c.y);
    EXPECT_EQ(m_sim->Read8(52), c.b52);
    EXPECT_EQ(m_sim->Read8(48), c.b48);
    EXPECT_EQ(m_sim->Read8(108), (0xFF & 0xF2) | c.b108low);
    EXPECT_EQ(m_sim->Read8(116), (0xFF & ~0x18) | c.b116bits << 3);
    EXPECT_EQ(m_sim->DisplayStartAddress(), static_cast<uint32_t>(c.x + c.y * 1024) & 0x1FFFFF);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DisplayStartTest,
    ::testing::Values(StartCase{0, 1024, 0, 0, 0, 0b10}, StartCase{0x34, 0x12, 0x34, 0x48, 0, 0},
                      StartCase{0, 64, 0, 0, 0b0001, 0}, StartCase{0, 128, 0, 0, 0b0100, 0},
                      StartCase{0, 1536, 0, 0, 0, 0b11}, StartCase{0, 256, 0, 0, 0b1000, 0},
                      StartCase{0, 2048, 0, 0, 0, 0}));

struct ModeSendCase {
    // standard is the one the board is opened with, mode is passed to StartOutput, and sent is the
    // mode the simulation sees.
    int standard, mode, sent;
};

class StartOutputTest : public OpenBoardTest, public ::testing::WithParamInterface<ModeSendCase> {};

TEST_P(StartOutputTest, PalRollAndCrawlBecomeModes3And4) {
    const ModeSendCase& c = GetParam();
    OpenOne(0, c.standard);
    ASSERT_EQ(m_board.StartOutput(c.mode), 1);
    EXPECT_EQ(m_sim->OutputMode(), c.sent);
    EXPECT_TRUE(m_sim->OutputRunning());
    // Bit 0x80 of this chip register is set while output runs and cleared by StopOutput.
    EXPECT_EQ(m_sim->MainChipReg(0x4E, 8) & 0x80, 0x80);
    m_board.StopOutput();
    EXPECT_FALSE(m_sim->OutputRunning());
    EXPECT_EQ(m_sim->MainChipReg(0x4E, 8) & 0x80, 0);
}

// On standard 1, modes 1 and 2 are sent as 3 and 4 and mode 0 is sent as 0; on standard 0, mode 1
// is sent unchanged.
INSTANTIATE_TEST_SUITE_P(Table, StartOutputTest,
                         ::testing::Values(ModeSendCase{1, 1, 3}, ModeSendCase{1, 2, 4},
                                           ModeSendCase{1, 0, 0}, ModeSendCase{0, 1, 1}));

TEST_F(OpenBoardTest, RefusedStartLeavesOutputOff) {
    drv::SimOverlayConfig c = Board(0);
    c.refuseStart = true;
    AddBoard(c);
    Apply();
    ASSERT_EQ(m_board.Open(0, nullptr), 1);
    // m_sim is set by hand here because OpenOne is not used.
    m_sim = drv::SimOverlayBoardAt(0);
    EXPECT_EQ(m_board.StartOutput(0), 0);
    EXPECT_EQ(m_board.IsRunning(), 0);
    EXPECT_EQ(m_sim->MainChipReg(0x4E, 8) & 0x80, 0);
    // With output never started, WaitVSync reports 0.
    EXPECT_EQ(m_board.WaitVSync(), 0);
}

// Tick simulates one field. The first wait consumes the pending sync. The waiter thread then loops
// until a wait returns something other than 1, so join returns only once StopOutput has ended the
// wait.
TEST_F(OpenBoardTest, VerticalSyncWakesTheWaiterAndStopReleasesIt) {
    OpenOne(0);
    ASSERT_EQ(m_board.StartOutput(0), 1);
    m_sim->Tick();
    EXPECT_EQ(m_board.WaitVSync(), 1);  // the pending sync
    EXPECT_EQ(m_sim->FieldCount(), 1u);
    m_sim->Tick();
    m_board.ResetVSyncEvent();  // a sync before the reset is forgotten

    std::atomic<int> result{-1};
    std::atomic<bool> waiting{false};
    std::thread waiter([&] {
        // Waits until told output stopped: every wait ends by time-out or by the stop.
        waiting = true;
        int r;
        while ((r = m_board.WaitVSync()) == 1) {
        }
        result = r;
    });
    while (!waiting) std::this_thread::yield();
    m_board.StopOutput();
    waiter.join();
    EXPECT_EQ(result.load(), 0);
}

TEST_F(OpenBoardTest, StatusWordCountsFields) {
    OpenOne(0);
    m_board.StartOutput(0);
    m_sim->Tick(3);
    // After three fields, bits 0 and 1 are set and the bits from 8 up hold the field count, 3.
    uint32_t status = m_board.ReadStatus();
    EXPECT_EQ(status & 1, 1u);
    EXPECT_EQ(status >> 8, 3u);
    EXPECT_EQ(status >> 1 & 1, 1u);
}

// Stuck status 1 keeps the blitter busy, so the copy fails and pixel (3,1) keeps its pattern
// value. Status 2 does the same to DMA. Status 0 lets the next transfer through.
TEST_F(OpenBoardTest, ABlitterThatNeverGoesIdleFailsTheBlit) {
    OpenOne(0);
    FillPattern(m_board, 2);
    m_sim->SetStuckStatus(1);
    EXPECT_EQ(m_board.IsBlitterIdle(), 0);
    EXPECT_EQ(m_board.CopyRect(0, 1, 8, 1, 0, 0), 0);
    EXPECT_EQ(*Pixel(m_board, 3, 1), static_cast<uint32_t>(1 << 16 | 3));
    m_sim->SetStuckStatus(2);
    uint32_t pixel = 7;
    EXPECT_EQ(m_board.DmaBlit(0, 0, 0, 0, 1, 1, 1, &pixel), 0);
    EXPECT_EQ(m_board.IsDmaIdle(), 0);
    m_sim->SetStuckStatus(0);
    EXPECT_EQ(m_board.DmaBlit(0, 0, 0, 0, 1, 1, 1, &pixel), 1);
    EXPECT_EQ(*Pixel(m_board, 0, 0), 7u);
}

TEST_F(OpenBoardTest, SnapshotShowsTheFrameFromTheLatchedStart) {
    OpenOne(0);
    *Pixel(m_board, 0, 600) = 0xFF123456u;
    m_board.SetDisplayStart(0, 600);
    // A new start takes effect only after the next field, so before the Tick the scan-out still
    // begins at the old start.
    EXPECT_EQ(m_sim->Snapshot().pixels[0], 0u);  // not latched before the next field
    m_sim->Tick();
    drv::ScanOut shot = m_sim->Snapshot();
    EXPECT_EQ(shot.width, 720);
    EXPECT_EQ(shot.height, 486);
    EXPECT_EQ(shot.pixels[0], 0xFF123456u);
}

}  // namespace
