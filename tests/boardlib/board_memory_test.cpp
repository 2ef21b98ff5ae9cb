// Fills and blits into page memory, read back from the simulated board: columns wrap at 1024,
// and nothing is written outside the page.
#include <cstdint>
#include <numeric>

#include "boardlib/qx710_codes.h"
#include "capture_fixture.h"

namespace {

using namespace qx710;
using BoardMemoryTest = CaptureTest;

TEST_F(BoardMemoryTest, FillAndBlitLandInPageZeroOfADmaBoard) {
    auto board = OpenOne();
    uint32_t* page = board->GetFrameMemory(0);
    ASSERT_EQ(page, m_sim->DmaMemory(1));
    board->FillRect(true, 10, 20, 4, 3, 0xFF00FF00u);
    EXPECT_EQ(page[20 * 1024 + 10], 0xFF00FF00u);
    EXPECT_EQ(page[22 * 1024 + 13], 0xFF00FF00u);
    EXPECT_EQ(page[23 * 1024 + 10], 0u);
    EXPECT_EQ(page[20 * 1024 + 14], 0u);
    std::vector<uint32_t> src(8 * 4);
    std::iota(src.begin(), src.end(), 1u);
    board->BitBlt(true, 100, 200, 3, 2, src.data(), 2, 1, 8);  // from (2, 1) of an 8-wide picture
    EXPECT_EQ(page[200 * 1024 + 100], src[1 * 8 + 2]);
    EXPECT_EQ(page[201 * 1024 + 102], src[2 * 8 + 4]);
    // The page-1 flag writes the other buffer.
    board->FillRect(false, 0, 0, 1, 1, 7);
    EXPECT_EQ(static_cast<uint32_t*>(m_sim->DmaMemory(2))[0], 7u);
}

TEST_F(BoardMemoryTest, BlitOnANonDmaBoardShowsThroughTheDisplayStart) {
    auto board = OpenOne(Board(0x0C00));
    std::vector<uint32_t> src(16, 0xFFABCDEFu);
    board->BitBlt(true, 40, 30, 4, 4, src.data(), 0, 0, 4);
    EXPECT_EQ(m_sim->VideoMemory()[30 * 2048 + 40], 0xFFABCDEFu);
    board->SetDisplayStart(0, 40, 30);
    drv::CaptureScanOut out = m_sim->Snapshot(0);
    EXPECT_EQ(out.At(0, 0), 0xFFABCDEFu);
    EXPECT_EQ(out.At(3, 3), 0xFFABCDEFu);
    EXPECT_EQ(out.At(4, 0), 0u);
}

// The board addresses 1024 columns: a rectangle that runs past the right edge comes back at
// the left of the same lines. Lines outside the page are never written.
TEST_F(BoardMemoryTest, FillsWrapColumnsAndKeepToThePageLines) {
    for (uint16_t id : {0x1103, 0x0C00}) {
        m_config.boards.clear();
        auto board = OpenOne(Board(id));
        const int pitch = board->PagePitch();
        uint32_t* page = board->GetFrameMemory(0);
        uint32_t* other = board->GetFrameMemory(1);
        board->FillRect(true, 1000, 2040, 500, 500, 0x11111111u);
        EXPECT_EQ(page[2047 * pitch + 1000], 0x11111111u);
        EXPECT_EQ(page[2047 * pitch + 1023], 0x11111111u);
        EXPECT_EQ(page[2040 * pitch + 0], 0x11111111u) << "wrapped to the left";
        EXPECT_EQ(page[2040 * pitch + 475], 0x11111111u);
        EXPECT_EQ(page[2040 * pitch + 476], 0u);
        EXPECT_EQ(page[2039 * pitch + 1000], 0u);
        if (id == 0x0C00) {
            EXPECT_EQ(page[2047 * pitch + 1024], 0u) << "past the wrap width";
        }
        EXPECT_EQ(other[0], 0u);
        board->FillRect(true, -5, -5, 10, 10, 0x22222222u);
        EXPECT_EQ(page[0], 0x22222222u);
        EXPECT_EQ(page[4 * pitch + 4], 0x22222222u);
        EXPECT_EQ(page[4 * pitch + 1019], 0x22222222u);
        EXPECT_EQ(page[4 * pitch + 1018], 0u);
        EXPECT_EQ(page[5 * pitch + 0], 0u);
        // Nothing to fill, or only lines outside the page: nothing is written.
        board->FillRect(true, 0, 0, -3, 100000, 0x33333333u);
        board->FillRect(true, 0, 5000, 10, 10, 0x33333333u);
        board->FillRect(true, 0, INT32_MIN, 10, 10, 0x33333333u);
        EXPECT_NE(page[0], 0x33333333u);
        // A row wider than the memory's 1024 columns ends as its last 1024 pixels.
        board->FillRect(true, 3, 100, 5000, 1, 0x44444444u);
        EXPECT_EQ(page[100 * pitch + 0], 0x44444444u);
        EXPECT_EQ(page[100 * pitch + 1023], 0x44444444u);
    }
}

TEST_F(BoardMemoryTest, BlitsOnABoardWithoutDmaWrapColumnsAndLinesAt1024) {
    auto board = OpenOne(Board(0x0C00));
    uint32_t* page = board->GetFrameMemory(0);
    std::vector<uint32_t> src(4 * 3);
    std::iota(src.begin(), src.end(), 100u);
    // Destination index ((x + j) & 0x3FF) | (((y + i) x 2048) & 0x1FF800).
    board->BitBlt(true, -2, 1023, 4, 3, src.data(), 0, 0, 4);
    EXPECT_EQ(page[1023 * 2048 + 1022], 100u);
    EXPECT_EQ(page[1023 * 2048 + 1023], 101u);
    EXPECT_EQ(page[1023 * 2048 + 0], 102u);
    EXPECT_EQ(page[0 * 2048 + 1022], 104u) << "the next line wraps to line 0";
    EXPECT_EQ(page[1 * 2048 + 1], 111u);
    EXPECT_EQ(page[1024 * 2048 + 1022], 0u);
    board->BitBlt(true, 1030, (1 << 20) + 6, 1, 1, src.data(), 3, 2, 4);
    EXPECT_EQ(page[6 * 2048 + 6], 111u);
    // DmaCopyRect on this board: rows 2048 apart at x + (y & 0x7FFFF) x 2048, kept within the page.
    board->DmaCopyRect(true, 2046, (1 << 19) + 7, 4, 2, src.data(), 0, 0, 4);
    EXPECT_EQ(page[7 * 2048 + 2046], 100u);
    EXPECT_EQ(page[8 * 2048 + 2047], 105u);
    EXPECT_EQ(page[8 * 2048 + 0], 0u) << "not into the next line";
    board->DmaCopyRect(true, 0, 2047, 4, 3, src.data(), 0, 0, 4);
    EXPECT_EQ(page[2047 * 2048 + 3], 103u);
    EXPECT_EQ(board->GetFrameMemory(1)[0], 0u) << "not past the page";
}

TEST_F(BoardMemoryTest, BlitsOnADmaBoardPlaceRowsAsTheBoardDoes) {
    auto board = OpenOne();
    ASSERT_EQ(board->Height(), 486);
    uint32_t* page = board->GetFrameMemory(0);
    std::vector<uint32_t> src(4 * 2);
    std::iota(src.begin(), src.end(), 100u);
    // A row copy below the display's height starts at line 0.
    board->BitBlt(true, 10, 487, 4, 2, src.data(), 0, 0, 4);
    EXPECT_EQ(page[0 * 1024 + 10], 100u);
    EXPECT_EQ(page[1 * 1024 + 13], 107u);
    EXPECT_EQ(page[487 * 1024 + 10], 0u);
    board->BitBlt(true, 10, 486, 1, 1, src.data(), 0, 0, 4);
    EXPECT_EQ(page[486 * 1024 + 10], 100u) << "the last line itself is kept";
    // Columns left of the buffer are not written; the source follows the page's start.
    board->BitBlt(true, -2, 20, 4, 2, src.data(), 0, 0, 4);
    EXPECT_EQ(page[20 * 1024 + 0], 102u);
    EXPECT_EQ(page[21 * 1024 + 1], 107u);
    EXPECT_EQ(page[19 * 1024 + 1022], 0u);
    // DmaCopyRect: line y & 0xFFFFF, x wrapped at 1024.
    board->DmaCopyRect(true, 1022 + 4096, (1 << 20) + 30, 4, 2, src.data(), 0, 0, 4);
    EXPECT_EQ(page[30 * 1024 + 1022], 100u);
    EXPECT_EQ(page[30 * 1024 + 0], 102u);
    EXPECT_EQ(page[31 * 1024 + 1], 107u);
    // Lines past the buffer are not written.
    board->DmaCopyRect(true, 0, 2047, 4, 2, src.data(), 0, 0, 4);
    EXPECT_EQ(page[2047 * 1024 + 0], 100u);
    board->DmaCopyRect(true, 0, 5000, 4, 2, src.data(), 0, 0, 4);
    board->BitBlt(true, 2000, 0, 4, 2, src.data(), 0, 0, 4);
    EXPECT_EQ(board->GetFrameMemory(1)[0], 0u);
}

TEST_F(BoardMemoryTest, DmaCopyPlacesItsWindowOnTheOutput) {
    auto board = OpenOne();
    std::vector<uint32_t> src(16 * 8, 0xFF123456u);
    board->StartDma(0, 200, 100, 16, 8);
    board->DmaCopyRect(true, 0, 0, 16, 8, src.data(), 0, 0, 16);
    EXPECT_NE(board->WaitDmaTwice(0), 99);
    board->EndDma(0);
    EXPECT_EQ(board->GetFrameMemory(0)[0], 0xFF123456u);  // the buffer holds it from its origin
    drv::CaptureScanOut out = m_sim->Snapshot(0);
    EXPECT_EQ(out.At(200, 100), 0xFF123456u);
    EXPECT_EQ(out.At(215, 107), 0xFF123456u);
    EXPECT_EQ(out.At(199, 100), 0u);
    EXPECT_EQ(out.At(200, 108), 0u);
}

TEST_F(BoardMemoryTest, ClearingADmaPageFillsTheBufferAndSendsItOut) {
    auto board = OpenOne();
    board->FillRect(true, 0, 0, 10, 10, 0xFFFFFFFFu);
    board->ClearPage(0, 0xFF000000u);
    uint32_t* page = board->GetFrameMemory(0);
    EXPECT_EQ(page[0], 0xFF000000u);
    EXPECT_EQ(page[2047 * 1024 + 1023], 0xFF000000u);
    EXPECT_EQ(Reg(kRegWindowPos[0]), 0u);
    EXPECT_EQ(Reg(kRegWindowSize[0]), 0x02E001E6u);
    EXPECT_EQ(Reg(kRegControl) & kControlPageDma[0], 0u);
    EXPECT_EQ(m_sim->Snapshot(0).At(5, 5), 0xFF000000u);
}

TEST_F(BoardMemoryTest, WaitsEndAfterTheirTimeOutWhenNoFieldComes) {
    drv::SimCaptureConfig c = Board();
    c.manualVSync = true;
    auto board = OpenOne(c);
    EXPECT_EQ(board->WaitForDma(0), 99);
    EXPECT_FALSE(board->WaitEvent(0));
    EXPECT_FALSE(board->WaitFrames(2));
    m_sim->Tick();
    EXPECT_TRUE(board->WaitEvent(0));
}

TEST_F(BoardMemoryTest, CaptureCopiesTheInputPicture) {
    auto board = OpenOne();
    board->StartCapture(true);
    EXPECT_EQ((Reg(kRegControl) >> 29) & 1, 1u);
    EXPECT_EQ((Reg(kRegStandard) >> 29) & 1, 0u);
    std::vector<uint32_t> buffer(board->CaptureBytes(true) / 4, 0);
    ASSERT_TRUE(board->ReadCapture(buffer.data(), true));
    EXPECT_EQ(buffer[0], drv::SimCaptureBoard::CapturePixel(0, 0));
    EXPECT_EQ(buffer[485 * 352 + 351], drv::SimCaptureBoard::CapturePixel(351, 485));
    EXPECT_EQ(Reg(kRegCaptureMode) & 0x30000000u, 0x30000000u);
    board->EndCapture(true);
    EXPECT_EQ((Reg(kRegControl) >> 29) & 1, 0u);
}

TEST_F(BoardMemoryTest, ACaptureWithoutAFieldRestartsAndCopiesNothing) {
    drv::SimCaptureConfig c = Board();
    c.manualVSync = true;
    auto board = OpenOne(c);
    board->StartCapture(false);
    const int starts = m_sim->CaptureStarts();
    std::vector<uint32_t> buffer(board->CaptureBytes(false) / 4, 0xDEADBEEFu);
    EXPECT_FALSE(board->ReadCapture(buffer.data(), false));
    EXPECT_EQ(m_sim->CaptureStarts(), starts + 1);
    EXPECT_EQ(buffer[0], 0xDEADBEEFu);
    EXPECT_EQ((Reg(kRegControl) >> 29) & 1, 1u);
}

}  // namespace

namespace {

using BoardBlendTest = CaptureTest;

TEST(BlendPixelTest, Table) {
    struct Case {
        uint32_t s, d, out;
    } cases[] = {
        {0x00112233, 0x80FFFFFF, 0x00112233},  // transparent source is stored
        {0x80112233, 0xFF445566, 0x80112233},  // opaque destination takes the source
        {0xFF102030, 0x80405060, 0x80405060},  // a = 255: the destination shows through
        {0x80FF0000, 0x800000FF,
         (0x80u * 0x80 / 255) << 24 | (255u * 127 / 255) << 16 | (255u * 128 / 255)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CQX710Board::BlendPixel(c.s, c.d), c.out) << std::hex << c.s;
}

TEST_F(BoardBlendTest, BlendingWritesSkipTheKeyColourAndWrap) {
    auto board = OpenOne();  // opened with the flag: the clear colour is 0
    uint32_t* page = board->GetFrameMemory(0);
    page[1023] = 0xFF000000u;  // an opaque destination takes the source as it is
    const uint32_t src[4] = {0, 0x00ABCDEF, 0x12345678, 0xFF000000};
    board->BlitFlags(true, 1023, 2047, 2, 2, src, 0, 0, 2, 0x8000);
    EXPECT_EQ(page[2047 * 1024 + 0], 0x00ABCDEFu);         // x wraps at 1024
    EXPECT_EQ(page[0 + 1023], 0x12345678u);                // y wraps at 2048
    EXPECT_EQ(page[2047 * 1024 + 1023], 0u);               // the key colour is skipped
    board->BlitFlags(true, 0, 10, 2, 2, src, 0, 0, 2, 1);  // rows from the last
    EXPECT_EQ(page[10 * 1024], 0x12345678u);
    EXPECT_EQ(page[11 * 1024 + 1], 0x00ABCDEFu);
    board->BlitFlags(true, 0, 20, 2, 2, src, 0, 0, 2, 2);  // transposed
    EXPECT_EQ(page[20 * 1024 + 1], 0x12345678u);
    EXPECT_EQ(page[21 * 1024 + 0], 0x00ABCDEFu);
    board->FillRectBlend(true, 5, 5, 2, 2, 0);  // the key colour fills nothing
    EXPECT_EQ(page[5 * 1024 + 5], 0u);
    board->FillRectBlend(true, 5, 5, 2, 2, 0x00FF0000);
    EXPECT_EQ(page[6 * 1024 + 6], 0x00FF0000u);
}

}  // namespace
