// Opening, identifying and shutting down a capture board against the simulated driver.
#include <algorithm>

#include "boardlib/qx710_codes.h"
#include "capture_fixture.h"
#include "platform/atomic_file.h"
#include "platform/drivers/capture_control_codes.h"

namespace {

using namespace qx710;

// One row of the identification table: a board id and the capability bits, variant number and NTSC
// line count expected from decoding it.
struct IdCase {
    uint32_t id;
    int caps;
    int variant;
    int ntscHeight;
};

// Each row is checked on its own against both DecodeBoardId and NtscHeight, so a wrong decoding of
// one id does not hide the results of the others.
TEST(BoardIdTest, IdentificationGivesVariantCapabilitiesAndHeight) {
    const IdCase cases[] = {
        {0x0000, 0x0A, 0, 480},  // DMA board, nothing else
        {0x0C00, 0x02, 0, 480},  // no DMA
        {0x1103, 0x3B, 1, 486},  // preview output, mixer control, switchable standard
        {0x0203, 0x3F, 2, 486},  // preview encoder pair as well
        {0x0B05, 0x77, 3, 486},  // no DMA (bit 11), extended
        {0x0402, 0x02, 0, 480},
    };
    for (const IdCase& c : cases) {
        CQX710Board::Variant v = CQX710Board::DecodeBoardId(c.id);
        // The id is printed in hex so a failure names the row that broke.
        EXPECT_EQ(v.caps, c.caps) << std::hex << c.id;
        EXPECT_EQ(v.variant, c.variant) << std::hex << c.id;
        EXPECT_EQ(CQX710Board::NtscHeight(c.id), c.ntscHeight) << std::hex << c.id;
    }
}

using BoardDeviceTest = CaptureTest;

// The default board is a DMA board, so after open its registers hold the bus addresses of the
// simulated DMA entries: entry 3 for capture, entries 1 and 2 for the two frame buffers, and entry
// 0 for the control block.
TEST_F(BoardDeviceTest, RegistersAfterOpenOnADmaBoard) {
    auto board = OpenOne();
    ASSERT_TRUE(board->IsOpened());
    EXPECT_EQ(board->Height(), 486);
    EXPECT_EQ(Reg(kRegCaptureAddress), m_sim->DmaBusAddress(3));
    // Width in the high half and height in the low half: 720 << 16 | 486 gives 0x02D001E6.
    EXPECT_EQ(Reg(kRegCaptureSize), 720u << 16 | 486u);
    EXPECT_EQ(Reg(kRegDmaAddress[0]), m_sim->DmaBusAddress(1));
    EXPECT_EQ(Reg(kRegDmaAddress[1]), m_sim->DmaBusAddress(2));
    EXPECT_EQ(Reg(kRegControlBlock), m_sim->DmaBusAddress(0));
    EXPECT_EQ(Reg(kRegWindowPos[0]), 0u);
    EXPECT_EQ(Reg(kRegWindowSize[0]), 0x02E001E6u);  // 720 rounded to 736 in 32-pixel units
    EXPECT_EQ(Reg(kRegControl), 0x8000A0FFu);
    EXPECT_EQ(Reg(kRegFrameDma) & 0x80008000u, 0x80008000u);
    EXPECT_EQ(Reg(kReg244), 0u);
    EXPECT_EQ(Reg(kRegOpenFlag) >> 31, 1u);
    EXPECT_EQ(Reg(kRegVideoSecond), 0x5A5A0000u);
    EXPECT_EQ(Reg(kRegMix[1]) & 0x3FC000, 0x28000u);
    EXPECT_EQ(board->ClearColour(), 0u);
    EXPECT_TRUE(m_sim->EventsPassed());
    // The driver control call is made twice on open, first with 0 and then with 1.
    EXPECT_EQ(m_sim->DriverControlLog(), (std::vector<uint32_t>{0, 1}));
}

// Board id 0x0C00 has no DMA, so its frame pages lie in the board's video memory instead of DMA
// entries.
TEST_F(BoardDeviceTest, ANonDmaBoardRunsWithTheOtherControlWordAndVideoMemoryPages) {
    auto board = OpenOne(Board(0x0C00));
    ASSERT_TRUE(board->IsOpened());
    EXPECT_FALSE(board->IsDmaBoard());
    EXPECT_EQ(Reg(kRegControl), 0x8008A0FFu);
    EXPECT_EQ(board->GetFrameMemory(0), m_sim->VideoMemory());
    // The offset counts uint32_t pixels, so page 1 starts 2048 * 2048 pixels after page 0.
    EXPECT_EQ(board->GetFrameMemory(1), m_sim->VideoMemory() + 2048 * 2048);
    EXPECT_EQ(board->Height(), 480);
    // Entries 1 and 2 are only asked for on DMA boards.
    std::vector<uint32_t> log = m_sim->ControlLog();
    // A DMA board maps four entries on open, as the next test shows.
    EXPECT_EQ(std::count(log.begin(), log.end(), drv::kCaptureMapDmaEntry), 2);
}

TEST_F(BoardDeviceTest, OpenAndShutdownTalkToTheDriverInOrder) {
    {
        auto board = OpenOne();
        ASSERT_TRUE(board->IsOpened());
        std::vector<uint32_t> open{drv::kCaptureMapRegisters, drv::kCaptureMapVideoMemory,
                                   drv::kCaptureMapDmaEntry,  drv::kCaptureMapDmaEntry,
                                   drv::kCaptureMapDmaEntry,  drv::kCaptureMapDmaEntry,
                                   drv::kCapturePassEvents,   drv::kCaptureDriverControl,
                                   drv::kCaptureDriverControl};
        EXPECT_EQ(m_sim->ControlLog(), open);
        EXPECT_EQ(m_sim->MappedDmaEntries(), 4);
    }
    std::vector<uint32_t> log = m_sim->ControlLog();
    // The nine calls from open, then one driver control and one register unmap on shutdown, then
    // 16 entry releases: 9 + 1 + 1 + 16 = 27 entries.
    ASSERT_EQ(log.size(), 9u + 1 + 1 + 16);
    EXPECT_EQ(log[9], drv::kCaptureDriverControl);
    EXPECT_EQ(log[10], drv::kCaptureUnmapRegisters);
    for (size_t i = 11; i < log.size(); ++i) EXPECT_EQ(log[i], drv::kCaptureReleaseDmaEntry);
    EXPECT_EQ(m_sim->MappedDmaEntries(), 0);
    EXPECT_EQ(drv::OpenHandleCount(), 0);
    // Shutting down writes the board's settings file into the settings folder.
    EXPECT_TRUE(std::filesystem::exists(SettingsFolder() / "QX710.ini"));
}

// The driver refuses DMA entry 2 part-way through open. Whatever was mapped before the refusal
// must be released, and no message is shown.
TEST_F(BoardDeviceTest, AFailedInitialisationGivesBackWhatItTook) {
    drv::SimCaptureConfig c = Board();
    c.refuseDmaEntry = 2;
    auto board = OpenOne(c);
    EXPECT_FALSE(board->IsOpened());
    EXPECT_EQ(m_sim->MappedDmaEntries(), 0);
    EXPECT_EQ(drv::OpenHandleCount(), 0);
    EXPECT_TRUE(m_messages.empty());
    // The device is free again: the next open of a sound board gets it.
    m_config.boards[0].capture.refuseDmaEntry = -1;
    Apply();
    CQX710Board again(0, 1);
    EXPECT_TRUE(again.IsOpened());
}

TEST_F(BoardDeviceTest, MappingAndEventFailuresAreToldWithTheirMessages) {
    struct Case {
        void (*spoil)(drv::SimCaptureConfig&);
        const char* message;
    } cases[] = {
        {[](drv::SimCaptureConfig& c) { c.refuseRegisterMap = true; }, "Control register mapping fail!"},
        {[](drv::SimCaptureConfig& c) { c.refuseVideoMap = true; }, "Video memory mapping fail!"},
        {[](drv::SimCaptureConfig& c) { c.refuseEvents = true; }, "Pass Event fail"},
    };
    for (const Case& k : cases) {
        // Clearing the boards lets each case's OpenOne add its board at index 0 again. Clearing
        // the messages leaves each case with only its own.
        m_config.boards.clear();
        m_messages.clear();
        drv::SimCaptureConfig c = Board();
        k.spoil(c);
        auto board = OpenOne(c);
        EXPECT_FALSE(board->IsOpened()) << k.message;
        EXPECT_EQ(m_messages, std::vector<std::string>{k.message});
        EXPECT_EQ(drv::OpenHandleCount(), 0) << k.message;
    }
}

TEST_F(BoardDeviceTest, AMissingBoardOpensNothingAndSaysNothing) {
    // No boards are configured, so opening index 0 finds no device.
    Apply();
    CQX710Board board(0, 1);
    EXPECT_FALSE(board.IsOpened());
    EXPECT_TRUE(m_messages.empty());
}

// A parameter file with PAL defaults for the input and output.
std::vector<uint8_t> PalParameterFile(bool levelDefaults) {
    QX710Settings in;
    // Standard 1 is the PAL standard the file is meant to carry.
    in.standard = 1;
    in.SetDefaults(levelDefaults);
    QX710OutputSettings out;
    out.SetDefaults(1);
    // The input and output settings are packed into the bytes of one parameter file.
    return FormatParameterFile(in, out);
}

// Board 0x0000 cannot switch standard, so the PAL value read from the file is replaced with the
// board's standard 0.
TEST_F(BoardDeviceTest, APalFileOnABoardWithAFixedStandardTakesTheBoardsStandard) {
    WriteParameterFile(PalParameterFile(false));
    auto board = OpenOne(Board(0x0000));
    ASSERT_TRUE(board->IsOpened());
    EXPECT_EQ(board->InputSettings().standard, 0);
    EXPECT_EQ(board->OutputSettings().standard, 0);
    EXPECT_EQ(board->OutputSettings().complement, 1);
    // The top bit of the standard register stays clear, as it does for standard 0.
    EXPECT_EQ(Reg(kRegStandard) >> 31, 0u);
}

// Board 0x1103 can switch standard, so the PAL file moves it to 576 lines and resets the board
// once.
TEST_F(BoardDeviceTest, APalFileOnASwitchableBoardSwitchesTheBoard) {
    WriteParameterFile(PalParameterFile(true));
    auto board = OpenOne(Board(0x1103));
    ASSERT_TRUE(board->IsOpened());
    EXPECT_EQ(board->Standard(), 1);
    EXPECT_EQ(board->Height(), 576);
    EXPECT_EQ(Reg(kRegStandard) >> 31, 1u);
    EXPECT_EQ(Reg(kRegVSync) >> 16, 7u);
    EXPECT_EQ(m_sim->ResetCount(), 1);
}

TEST_F(BoardDeviceTest, ResetPulsesTheBoardAndReloadsTheChips) {
    auto board = OpenOne();
    ASSERT_TRUE(board->IsOpened());
    // The count is taken first because open may already have reset the board.
    const int resets = m_sim->ResetCount();
    // The decoder register is zeroed first, so reading it back shows the reset rewrote it.
    m_sim->SetChipReg(kChipDecoder, 148, 0);
    board->Reset(false);
    EXPECT_EQ(m_sim->ResetCount(), resets + 1);
    EXPECT_EQ(m_sim->ChipReg(kChipDecoder, 148), 4);
    EXPECT_EQ(m_sim->ChipReg(kChipProgramA, 91), 120);
    EXPECT_EQ(m_sim->ChipReg(kChipPreviewA, 92), 167);
}

// With manual vertical sync the field changes only on Tick. One tick flips it, and two more bring
// it back to the flipped value.
TEST_F(BoardDeviceTest, TheFieldBitFollowsTheBoard) {
    drv::SimCaptureConfig c = Board();
    c.manualVSync = true;
    auto board = OpenOne(c);
    int field = board->GetCurrentField();
    m_sim->Tick();
    EXPECT_EQ(board->GetCurrentField(), 1 - field);
    m_sim->Tick(2);
    EXPECT_EQ(board->GetCurrentField(), 1 - field);
}

}  // namespace

namespace {

using Windows9xBoardTest = CaptureTest;

// In this mode counting the boards must not leave a handle open, and each open takes the next free
// board.
TEST_F(Windows9xBoardTest, TheVirtualDriverHandsOutTheBoardsOneAfterAnother) {
    AddBoard(Board());
    AddBoard(Board(0x0C00));
    m_config.windows9x = true;
    Apply();
    EXPECT_EQ(QX710CountBoards(), 2);
    EXPECT_EQ(drv::OpenHandleCount(), 0);
    CQX710Board first(0, 1);
    ASSERT_TRUE(first.IsOpened());
    EXPECT_EQ(first.GetBoardID(), 0x1103u);
    // No unmapping on this family; the entries are still given back.
    std::vector<uint32_t> log;
    {
        CQX710Board second(1, 0);
        ASSERT_TRUE(second.IsOpened());
        // This board is opened with 0 as its second argument, and its clear colour is 0xFF000000,
        // where the boards opened with 1 use 0.
        EXPECT_EQ(second.ClearColour(), 0xFF000000u);
        EXPECT_EQ(QX710CountBoards(), 0);  // both are taken
    }
    // The log is read after the second board's scope ends, so it holds that board's shutdown
    // calls.
    log = drv::SimCaptureBoardAt(1)->ControlLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), platform::drivers::kCaptureUnmapRegisters), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), platform::drivers::kCaptureReleaseDmaEntry), 16);
}

// When the driver offers no handle for event conversion, open fails without a message and leaves
// no handle behind.
TEST_F(Windows9xBoardTest, WithoutTheEventConversionTheBoardDoesNotOpen) {
    AddBoard(Board());
    m_config.windows9x = true;
    m_config.vxdHandleAvailable = false;
    Apply();
    CQX710Board board(0, 1);
    EXPECT_FALSE(board.IsOpened());
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(drv::OpenHandleCount(), 0);
}

}  // namespace
