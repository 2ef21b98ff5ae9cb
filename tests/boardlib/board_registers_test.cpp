// Register encodings of display, fade, key, window and IIC operations, read back from the
// simulated board.
#include "boardlib/qx710_codes.h"
#include "capture_fixture.h"

namespace {

using namespace qx710;
using BoardRegistersTest = CaptureTest;

// Checks how the board object turns display start, fade, key, mixer, DMA window, scroll, IIC and
// output routing calls into simulated register values and IIC log entries, which are read back
// through the fixture's Reg and m_sim. Most tests loop over a case table on one open board, so
// each case sees the bits earlier cases left, and the expected values are masked to the field
// under test. The display start cases instead open a fresh board of each id and also check that
// the getter reports the wrapped coordinates.
TEST_F(BoardRegistersTest, DisplayStartWrapsAsTheBoardDoes) {
    struct Case {
        uint16_t id;
        int x, y;
        uint32_t expected;
    } cases[] = {
        {0x1103, 2050, 5, 2u | 5u << 16},      // DMA boards wrap x at 2048
        {0x1103, 100, 1030, 100u | 6u << 16},  // y keeps ten bits
        {0x0C00, 1030, 0, 6u},                 // other boards wrap at 1024
        {0x0C00, -4, 3, 1020u | 3u << 16},     // from below as well
    };
    for (const Case& c : cases) {
        // OpenOne always opens board index 0, so the previous case's entry is dropped first;
        // otherwise the new id would be appended at index 1 and never opened.
        m_config.boards.clear();
        auto board = OpenOne(Board(c.id));
        board->SetDisplayStart(0, c.x, c.y);
        // x sits in the low half and y from bit 16: on 0x1103, x 2050 wraps to 2; on 0x0C00, -4
        // wraps to 1020; y 1030 keeps ten bits and becomes 6.
        EXPECT_EQ(Reg(kRegDisplayStart[0]), c.expected) << c.x << "," << c.y;
        // Preset to -1 so an output the getter leaves untouched cannot pass as a wrapped value.
        int x = -1, y = -1;
        board->GetDisplayStart(0, &x, &y);
        EXPECT_EQ(x, static_cast<int>(c.expected & 0xFFFF));
        EXPECT_EQ(y, static_cast<int>(c.expected >> 16));
    }
}

TEST_F(BoardRegistersTest, FadeLevelsFillTheNineBitFieldAndTheByte) {
    auto board = OpenOne();
    struct Case {
        int page, level;
        uint32_t field, byte;
    } cases[] = {{0, 255, 511, 255}, {0, 100, 100, 100}, {1, 255, 511, 255}, {1, 0, 0, 0}, {0, 300, 511, 255}};
    for (const Case& c : cases) {
        // Levels above 255 clamp, so 300 gives the same 511 field and 255 byte as 255, while 100
        // passes into both unchanged. Page 1 uses kRegMix[1] and bits 16..23 of kRegFadeKey.
        board->SetFadeLevel(c.page, c.level);
        EXPECT_EQ(Reg(kRegMix[c.page]) & 0x1FF, c.field) << c.page << " " << c.level;
        EXPECT_EQ((Reg(kRegFadeKey) >> (c.page ? 16 : 0)) & 0xFF, c.byte) << c.page << " " << c.level;
    }
}

TEST_F(BoardRegistersTest, KeyPhaseSourceAndDelay) {
    auto board = OpenOne();
    struct Phase {
        int page, phase;
        uint32_t value;
    } phases[] = {{0, 3, 12}, {0, -3, 0}, {0, 0, 6}, {1, 3, 12}, {1, -2, 2}};
    for (const Phase& p : phases) {
        // The expected bytes follow 2 × (phase + 3): 3 gives 12, 0 gives 6, -2 gives 2 and -3
        // gives 0.
        board->SetKeyPhase(p.page, p.phase);
        EXPECT_EQ((Reg(kRegKeyPhase) >> (p.page ? 16 : 0)) & 0xFF, p.value) << p.page << " " << p.phase;
    }
    // Sources 1 and 2 come out swapped in the two-bit field: source 1 reads back as 2 and source 2
    // as 1.
    const uint32_t sources[3] = {0, 2, 1};
    for (int s = 0; s < 3; ++s) {
        board->SetKeySource(0, s);
        board->SetKeySource(1, s);
        // Page 0's source is at bits 12..13 and page 1's at bits 28..29 of the register that also
        // holds the fade bytes.
        EXPECT_EQ((Reg(kRegFadeKey) >> 12) & 3, sources[s]);
        EXPECT_EQ((Reg(kRegFadeKey) >> 28) & 3, sources[s]);
    }
    // With hsync 279, a delay of 300 and the true flag, the test expects 312 at bits 16..24, while
    // hsync stays in bits 0..8.
    board->SetHSync(0, 279);
    board->SetKeyDelay(0, 300, true);
    EXPECT_EQ(Reg(kRegSync[0]) & 0x1FF, 279u);
    EXPECT_EQ((Reg(kRegSync[0]) >> 16) & 0x1FF, 312u);
}

TEST_F(BoardRegistersTest, KeyWindowTable) {
    auto board = OpenOne();
    struct Case {
        bool dual, bOnTop;
        uint32_t r16, r20, r24, r28;
    } cases[] = {{false, false, 0x14000, 0x28000, 0x0D000C00, 0},
                 {false, true, 0x14000, 0x28000, 0x0D000C00, 0},
                 {true, false, 0x3FC000, 0x294000 & 0x3FC000, 0x01000100, 0x80000000u},
                 {true, true, 0x3FC000, 0x168000, 0x04000400, 0x80000000u}};
    for (const Case& c : cases) {
        // Only the masked bits are compared because these registers also hold fade and source
        // fields; kRegDualKey is compared whole and has only its top bit set for dual.
        board->SetKeyWindow(c.dual, c.bOnTop);
        EXPECT_EQ(Reg(kRegMix[0]) & 0x3FC000, c.r16) << c.dual << c.bOnTop;
        EXPECT_EQ(Reg(kRegMix[1]) & 0x3FC000, c.r20) << c.dual << c.bOnTop;
        EXPECT_EQ(Reg(kRegFadeKey) & 0x0F000F00, c.r24) << c.dual << c.bOnTop;
        EXPECT_EQ(Reg(kRegDualKey), c.r28) << c.dual << c.bOnTop;
    }
}

TEST_F(BoardRegistersTest, MixerFollowsKeyerAndDualMix) {
    auto board = OpenOne();  // capability 0x10: the mixer control bits exist
    struct Case {
        bool keyer, dual, superimpose;
        int program, preview;
        uint32_t bit16, bit20, control;
    } cases[] = {{false, false, false, 1, 0, 1, 0, 3},
                 {false, false, false, 0, 1, 0, 1, 3},
                 {true, false, true, 1, 1, 0, 1, 3},  // the keyer takes the program mix
                 {false, true, true, 0, 0, 1, 1, 1},
                 {true, true, true, 1, 0, 0, 1, 0}};
    for (const Case& c : cases) {
        // The keyer overrides the program mix argument: the keyer case passes program 1 yet
        // expects bit 23 of kRegMix[0] clear, unlike the first case.
        board->UpdateMixer(c.keyer, c.dual, c.superimpose, c.program, c.preview);
        EXPECT_EQ((Reg(kRegMix[0]) >> 23) & 1, c.bit16);
        EXPECT_EQ((Reg(kRegMix[1]) >> 23) & 1, c.bit20);
        // The control field at bits 2..3 reads 3 without dual mix, 1 for dual mix alone and 0 for
        // dual mix with the keyer.
        EXPECT_EQ((Reg(kRegMixControl) >> 2) & 3, c.control);
    }
}

TEST_F(BoardRegistersTest, DmaWindowRoundsTheWidthUpToWholeFetches) {
    auto board = OpenOne();
    struct Case {
        int w, h;
        uint32_t size;
    } cases[] = {{1, 10, 0x00200000u | 10}, {32, 10, 0x00200000u | 10}, {33, 10, 0x00400000u | 10},
                 {720, 486, 0x02E00000u | 486}, {1024, 2048, 0x04000000u | 2048}};
    for (const Case& c : cases) {
        // The width becomes a count of 32-pixel fetches at bit 21, rounded up, with the height in
        // the low bits: 1 and 32 give 1, 33 gives 2, 720 gives 23 (0x2E00000) and 1024 gives 32.
        board->SetWindowSize(1, c.w, c.h);
        EXPECT_EQ(Reg(kRegWindowSize[1]), c.size) << c.w;
    }
    // Positions are masked, not clamped: x 3000 keeps 11 bits (952) at bit 16, and y 1500 keeps 10
    // bits (476).
    board->SetWindowPos(0, 3000, 1500);
    EXPECT_EQ(Reg(kRegWindowPos[0]), (3000u & 0x7FF) << 16 | (1500u & 0x3FF));
    // A transfer on page 1 sets both its page bit and the shared any-DMA bit; EndDma must clear
    // both.
    board->StartDma(1, 0, 0, 64, 64);
    EXPECT_EQ(Reg(kRegControl) & (kControlPageDma[1] | kControlAnyDma), kControlPageDma[1] | kControlAnyDma);
    board->EndDma(1);
    EXPECT_EQ(Reg(kRegControl) & (kControlPageDma[1] | kControlAnyDma), 0u);
    // The offsets are stored negated: x 3 as -3 in the low 10 bits and y 2 as -2 in bits 16..25.
    board->SetScrollOffset(3, 2);
    EXPECT_EQ(Reg(kRegScroll), ((static_cast<uint32_t>(-2) << 16) & 0x3FFFFFF) | (static_cast<uint32_t>(-3) & 0x3FF));
}

TEST_F(BoardRegistersTest, IicCommandsSelectTheEncoderAndCarryTheCachedBits) {
    auto board = OpenOne();
    // Cleared so that only the two writes below are counted.
    m_sim->ClearIicLog();
    board->IicSet(kChipProgramB, 93, 0xFF);
    // Merges into the cached 0xFF left by the previous call: (0xFF & ~0x3F) | (42 & 0x3F) = 0xEA,
    // which is both the sent byte and the chip's register.
    board->IicSetMask(kChipProgramB, 93, 0x3F, 42);
    std::vector<uint32_t> log = m_sim->IicLog();
    ASSERT_EQ(log.size(), 2u);
    // For program B, the select lines at bits 24..27 read 1101 and the top nibble reads 1.
    EXPECT_EQ((log[0] >> 24) & 0xF, 0b1101u);
    EXPECT_EQ((log[0] >> 16) & 0xFF, 0x88u);
    EXPECT_EQ(log[0] >> 28, 1u);
    EXPECT_EQ(log[1] & 0xFF, 0xEAu);
    EXPECT_EQ(m_sim->ChipReg(kChipProgramB, 93), 0xEA);
    // The board's cached image of the other encoder must still match the simulated chip after a
    // write to program B.
    EXPECT_EQ(m_sim->ChipReg(kChipProgramA, 93), board->GetIicDevice(kChipProgramA)->Image(93));
    // Other chips keep all four select lines high.
    board->IicSet(kChipEeprom, 5, 7);
    // A chip other than the encoders gets all four select lines high as well as the top bit, which
    // gives 0x1F above bit 24.
    EXPECT_EQ(m_sim->IicLog().back() >> 24, 0x1Fu);
    // Reads go to the chip, not the cache: a value placed straight into the simulated decoder is
    // what IicRead returns.
    m_sim->SetChipReg(kChipDecoder, 20, 0x5C);
    EXPECT_EQ(board->IicRead(kChipDecoder, 20), 0x5C);
}

TEST_F(BoardRegistersTest, RegistersPastAChipsImageAndUnknownChipsSendNothing) {
    auto board = OpenOne();
    m_sim->ClearIicLog();
    // Chip 7 has no device, and each later call names a register at or past its chip's image, so
    // none of these calls may reach the IIC log.
    board->IicSet(7, 0, 0);
    board->IicSet(kChipSync, 99, 1);        // the sync device has 99 registers
    board->IicSet(kChipProgramA, 128, 1);   // encoders 128
    board->IicSetMask(kChipDecoder, 240, 0xFF, 1);
    // Out-of-range and unknown reads answer 0 without a transaction.
    EXPECT_EQ(board->IicRead(kChipDecoder, 250), 0);
    EXPECT_EQ(board->IicRead(7, 0), 0);
    EXPECT_TRUE(m_sim->IicLog().empty());
    // Unknown chip numbers, including negative ones, have no device object.
    EXPECT_EQ(board->GetIicDevice(7), nullptr);
    EXPECT_EQ(board->GetIicDevice(-1), nullptr);
}

TEST_F(BoardRegistersTest, OutputRoutingModes) {
    auto board = OpenOne();
    struct Case {
        int input, source, select;
        uint32_t routing;
        uint8_t sync2;
    } cases[] = {{0, 0, 1, 0, 194},   // composite, external, input: mode 1
                 {1, 0, 1, 2, 199},   // S-Video: mode 2
                 {2, 0, 1, 3, 194},   // YUV: mode 3
                 {3, 0, 1, 4, 192},   // digital: mode 0
                 {0, 1, 1, 4, 192},   // internal source: mode 0
                 {0, 0, 0, 4, 192}};  // black burst: mode 0
    for (const Case& c : cases) {
        // Only an external source with select 1 routes by input type. An internal source, select 0
        // and the digital input all give field value 4 and the same sync chip byte.
        board->SetOutputRouting(c.input, c.source, c.select);
        EXPECT_EQ((Reg(kRegStandard) >> 26) & 7, c.routing) << c.input << c.source << c.select;
        EXPECT_EQ(m_sim->ChipReg(kChipSync, 2), c.sync2);
        // Bit 29 is set exactly when the source is 0, whatever the input and select are.
        EXPECT_EQ((Reg(kRegStandard) >> 29) & 1, c.source == 0 ? 1u : 0u);
    }
}

}  // namespace
