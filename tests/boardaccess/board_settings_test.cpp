/*
 * Tests CTrimovaBoard's settings against a simulated board: how each setter clamps or stores its
 * value, which chip registers and EEPROM bytes it writes, and whether the value comes back after a
 * fresh open. A table of member-function pointers runs one test body for every setter and getter
 * pair. Other tests cover the per-standard video mode registers, the gain table, the encoder
 * colour matrix and the key-mode restore on revision 4. The last ones cover programming chips from
 * the EEPROM and transfers to a chip the board lacks.
 */
#include "sim_board_fixture.h"

namespace {

struct SettingCase {
    const char* name;
    int type;
    int revision;
    // Called as (board.*set)(value); the getter is used the same way.
    int (CTrimovaBoard::*set)(int);
    int (CTrimovaBoard::*get)();
    int value;
    int expected;
};

class BoardSettingTest : public OpenBoardTest, public ::testing::WithParamInterface<SettingCase> {};

// Each setter clamps or stores, and the value comes back from the EEPROM after the board
// was powered off and opened again by a new object.
TEST_P(BoardSettingTest, ValueSurvivesARestart) {
    // TakeIicFailure being false shows that no chip transfer failed during the set. Close, then
    // m_sim.reset(), then Apply rebuild the simulated boards, so the new object can read the value
    // only from the EEPROM file.
    const SettingCase& c = GetParam();
    OpenOne(c.type, 0, c.revision);
    EXPECT_EQ((m_board.*c.set)(c.value), 1);
    EXPECT_FALSE(m_board.TakeIicFailure());
    EXPECT_EQ((m_board.*c.get)(), c.expected);
    m_board.Close();
    m_sim.reset();
    Apply();  // new simulated boards: only the EEPROM file remains

    CTrimovaBoard again;
    ASSERT_EQ(again.Open(0, nullptr), 1);
    EXPECT_EQ((again.*c.get)(), c.expected);
    again.Close();
}

// Clamps and floors seen here: HDelay on type 32 gives 2000 to 1715 and on type 16 gives 0 to 1.
// VDelay gives 5000 to 1123 on type 16 and 600 to 524 on type 32. Genlock on type 80 turns 7 into
// 2, the flat key keeps the low four bits (0x1B to 0x0B), and the digital delay has a floor of 64.
INSTANTIATE_TEST_SUITE_P(
    Table, BoardSettingTest,
    ::testing::Values(SettingCase{"DigitalHDelayClamped", 32, 0, &CTrimovaBoard::SetHDelay,
                                  &CTrimovaBoard::GetHDelay, 2000, 1715},
                      SettingCase{"DigitalHDelay", 32, 0, &CTrimovaBoard::SetHDelay,
                                  &CTrimovaBoard::GetHDelay, 1234, 1234},
                      SettingCase{"HdHDelayFloor", 16, 0, &CTrimovaBoard::SetHDelay,
                                  &CTrimovaBoard::GetHDelay, 0, 1},
                      SettingCase{"HdVDelayClamped", 16, 0, &CTrimovaBoard::SetVDelay,
                                  &CTrimovaBoard::GetVDelay, 5000, 1123},
                      SettingCase{"DigitalVDelayClamped", 32, 0, &CTrimovaBoard::SetVDelay,
                                  &CTrimovaBoard::GetVDelay, 600, 524},
                      SettingCase{"DigitalVDelay", 32, 0, &CTrimovaBoard::SetVDelay,
                                  &CTrimovaBoard::GetVDelay, 300, 300},
                      SettingCase{"AnalogKeyDelay", 0, 0, &CTrimovaBoard::SetKeyDelay,
                                  &CTrimovaBoard::GetKeyDelay, 100, 100},
                      SettingCase{"Rev4KeyDelay", 0, 4, &CTrimovaBoard::SetKeyDelay,
                                  &CTrimovaBoard::GetKeyDelay, 77, 77},
                      SettingCase{"DigitalKeyDelay", 32, 0, &CTrimovaBoard::SetKeyDelay,
                                  &CTrimovaBoard::GetKeyDelay, 9, 9},
                      SettingCase{"FlickerFree", 0, 0, &CTrimovaBoard::SetFlickerFilter,
                                  &CTrimovaBoard::GetFlickerFilter, 2, 2},
                      SettingCase{"FlickerOn", 0, 0, &CTrimovaBoard::SetFlickerFilter,
                                  &CTrimovaBoard::GetFlickerFilter, 1, 1},
                      SettingCase{"Genlock", 0, 0, &CTrimovaBoard::SetGenlockMode,
                                  &CTrimovaBoard::GetGenlockMode, 1, 1},
                      SettingCase{"TcgGenlock", 80, 0, &CTrimovaBoard::SetGenlockMode,
                                  &CTrimovaBoard::GetGenlockMode, 7, 2},
                      SettingCase{"TcgInput", 81, 0, &CTrimovaBoard::SetInputMode,
                                  &CTrimovaBoard::GetInputMode, 1, 1},
                      SettingCase{"Rev4Input", 0, 4, &CTrimovaBoard::SetInputMode,
                                  &CTrimovaBoard::GetInputMode, 2, 2},
                      SettingCase{"OldInput", 0, 0, &CTrimovaBoard::SetInputMode,
                                  &CTrimovaBoard::GetInputMode, 1, 1},
                      SettingCase{"KeyMode", 0, 0, &CTrimovaBoard::SetKeyMode,
                                  &CTrimovaBoard::GetKeyMode, 112, 112},
                      SettingCase{"FlatKey", 0, 0, &CTrimovaBoard::SetFlatKeyValue,
                                  &CTrimovaBoard::GetFlatKeyValue, 0x1B, 0x0B},
                      SettingCase{"DigitalDelayFloor", 0, 0, &CTrimovaBoard::SetDigitalDelay,
                                  &CTrimovaBoard::GetDigitalDelay, 10, 64},
                      SettingCase{"DigitalDelay", 0, 0, &CTrimovaBoard::SetDigitalDelay,
                                  &CTrimovaBoard::GetDigitalDelay, 700, 700},
                      SettingCase{"PreviewOutput", 32, 0, &CTrimovaBoard::SetPreviewOutput,
                                  &CTrimovaBoard::GetPreviewOutput, 2, 2},
                      SettingCase{"Output2", 32, 0, &CTrimovaBoard::SetDigitalOutput2,
                                  &CTrimovaBoard::GetDigitalOutput2, 3, 3},
                      SettingCase{"Refresh", 16, 0, &CTrimovaBoard::SetRefreshRate,
                                  &CTrimovaBoard::GetRefreshRate, 3, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OpenBoardTest, SettersKeepChipAndEepromInStep) {
    OpenOne(32);
    // 0x345 puts its low byte 0x45 in register 10 and its top bits, 3, in the low three bits of
    // register 12.
    ASSERT_EQ(m_board.SetHDelay(0x345), 1);
    EXPECT_EQ(m_sim->MainChipReg(0x4E, 10), 0x45);
    EXPECT_EQ(m_sim->MainChipReg(0x4E, 12) & 7, 3);
    ASSERT_EQ(m_board.SetVDelay(0x1FF), 1);
    // Vertical bit 8 goes to bit 4 of register 12, making 0x13 with the horizontal 3. EEPROM byte
    // 60 holds the same value.
    EXPECT_EQ(m_sim->MainChipReg(0x4E, 11), 0xFF);
    // Both delays share register 12: the horizontal bits stay.
    EXPECT_EQ(m_sim->MainChipReg(0x4E, 12), 0x13);
    EXPECT_EQ(m_sim->EepromByte(60), 0x13);
    ASSERT_EQ(m_board.SetDigitalOutput1(1), 1);
    EXPECT_EQ(m_sim->MainChipReg(0x4E, 5), 1 << 2);
}

TEST_F(OpenBoardTest, FlickerFilterReturnsUnknownBitsAsTheyAre) {
    OpenOne(0);
    // Byte 40 is written directly with a value no setter in the table uses, and the getter still
    // returns it as is.
    ASSERT_EQ(m_board.EepromWrite(40, 0x04), 1);
    EXPECT_EQ(m_board.GetFlickerFilter(), 4);
}

TEST_F(OpenBoardTest, GainTableFollowsTheGain) {
    OpenOne(0);
    // Entry n is n * gain / 255 + 16, capped at 255 once the product reaches 240. For example,
    // gain 128 at n 200 gives 100 + 16 = 116. Each n has three equal entries.
    for (int gain : {255, 0, 128}) {
        ASSERT_EQ(m_board.SetVideoGain(gain), 1);
        for (int n = 0; n < 256; ++n) {
            int v = n * gain / 255;
            int expected = v >= 240 ? 255 : v + 16;
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(m_sim->GainEntry(n * 3 + c), expected) << "gain " << gain << " n " << n;
        }
        EXPECT_EQ(m_sim->EepromByte(31), gain);
        EXPECT_EQ(m_sim->InputProcessorReg(2, 1), 0);
    }
}

struct ModeCase {
    int standard;
    uint8_t reg0, reg6, reg16, reg30, b132, b136, b128, b100;
    uint16_t w192, w234;
    int eeprom0;
};

class VideoModeTest : public OpenBoardTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(VideoModeTest, WritesTimingRegistersAndStandard) {
    const ModeCase& c = GetParam();
    // Standards 2 and 3 are opened on a type-16 board and the others on type 0. Registers 0, 6, 16
    // and 30 are read at four bytes apart.
    OpenOne(c.standard >= 2 ? 16 : 0, c.standard >= 2 ? 2 : 0);
    ASSERT_EQ(m_board.SetVideoMode(c.standard), 1);
    EXPECT_EQ(m_sim->Read8(0 * 4), c.reg0);
    EXPECT_EQ(m_sim->Read8(6 * 4), c.reg6);
    EXPECT_EQ(m_sim->Read8(16 * 4), c.reg16);
    EXPECT_EQ(m_sim->Read8(30 * 4), c.reg30);
    EXPECT_EQ(m_sim->Read8(132), c.b132);
    EXPECT_EQ(m_sim->Read8(136), c.b136);
    EXPECT_EQ(m_sim->Read8(128), c.b128);
    EXPECT_EQ(m_sim->Read8(100), c.b100);
    // Bit 0 of byte 104 is set only for standards 0 and 1, and the top bit of 176 is clear only
    // for standard 3.
    EXPECT_EQ(m_sim->Read8(104) & 1, c.standard <= 1 ? 1 : 0);
    EXPECT_EQ(m_sim->Read8(176) >> 7, c.standard == 3 ? 0 : 1);
    EXPECT_EQ(m_sim->Read16(192), c.w192);
    EXPECT_EQ(m_sim->Read16(234), c.w234);
    EXPECT_EQ(m_sim->Read32(1020) >> 28 & 1, 1u);
    EXPECT_EQ(m_sim->Read16(1026), 0x6810);
    // EEPROM byte 0 holds 13, 5, 1 or 2 for standards 0 to 3, yet GetVideoStandard returns the
    // plain standard.
    EXPECT_EQ(m_sim->EepromByte(0), c.eeprom0);
    EXPECT_EQ(m_board.GetVideoStandard(), c.standard);
}

INSTANTIATE_TEST_SUITE_P(
    Table, VideoModeTest,
    ::testing::Values(ModeCase{0, 168, 4, 242, 240, 34, 68, 47, 0xC2, 256, 0x9F21, 13},
                      ModeCase{1, 171, 54, 31, 240, 34, 68, 47, 0xC2, 256, 0x9F21, 5},
                      ModeCase{2, 249, 36, 29, 240, 20, 88, 47, 0, 256, 0x9F21, 1},
                      ModeCase{3, 163, 36, 2, 0, 26, 59, 239, 0, 13312, 0x9F23, 2}));

// On type 16 each delay takes two chip registers and two EEPROM bytes, low byte first: 0x345
// becomes 0x45 and 3, and 0x234 becomes 0x34 and 2. The getters put the two parts back together.
TEST_F(OpenBoardTest, HdDelaysGoToTheirChipRegistersAndEepromBytes) {
    OpenOne(16);
    ASSERT_EQ(m_board.SetHDelay(0x345), 1);
    ASSERT_EQ(m_board.SetVDelay(0x234), 1);
    for (const auto& [reg, value] : {std::pair{8, 0x45}, {9, 3}, {10, 0x34}, {11, 2}})
        EXPECT_EQ(m_sim->MainChipReg(0x4E, reg), value) << reg;
    for (const auto& [address, value] : {std::pair{56, 0x45}, {57, 3}, {58, 0x34}, {59, 2}})
        EXPECT_EQ(m_sim->EepromByte(address), value) << address;
    EXPECT_EQ(m_board.GetHDelay(), 0x345);
    EXPECT_EQ(m_board.GetVDelay(), 0x234);
}

TEST_F(OpenBoardTest, ChipsFollowTheVideoModePerBoardType) {
    OpenOne(0);
    ASSERT_EQ(m_board.SetVideoMode(1), 1);
    EXPECT_EQ(m_sim->InputProcessorReg(2, 8), 50);
    EXPECT_EQ(m_sim->InputProcessorReg(2, 14), 5);
    EXPECT_EQ(m_sim->MainChipReg(0x4E, 9), 1);
    EXPECT_EQ(m_sim->SecondChipReg(0), 128);
    int w = 0, h = 0;
    m_board.GetDisplaySize(&w, &h);
    EXPECT_EQ(w, 720);
    EXPECT_EQ(h, 576);
}

TEST_F(OpenBoardTest, DigitalEncoderTablePerStandard) {
    OpenOne(32);
    ASSERT_EQ(m_board.SetVideoMode(1), 1);
    const int pal[][2] = {{40, 33},    {93, 47},   {97, 6},  {99, 0xCB},
                          {102, 0x2A}, {110, 160}, {124, 64}};
    // Each pair is an encoder register and the value mode 1 leaves in it.
    for (const auto& rv : pal) EXPECT_EQ(m_sim->MainChipReg(0x88, rv[0]), rv[1]) << rv[0];
    EXPECT_EQ(m_sim->MainChipReg(0x4E, 5), 128);
    // Switching to mode 0 rewrites register 99, from 0xCB to 0x1F.
    ASSERT_EQ(m_board.SetVideoMode(0), 1);
    EXPECT_EQ(m_sim->MainChipReg(0x88, 99), 0x1F);
    EXPECT_EQ(m_sim->MainChipReg(0x88, 109), 3);
}

TEST_F(OpenBoardTest, ColourMatrixReadsBackFromTheEncoder) {
    OpenOne(0);
    ASSERT_EQ(m_board.ProgramDigitalEncoder(), 1);
    const int16_t matrix[9] = {4120, 800, 2096, -2368, 3584, -1200, -2968, -576, 3584};
    for (int i = 0; i < 9; ++i) {
        // Each matrix entry is two table bytes, low byte first, read as a signed 16-bit value,
        // which is how values such as -2368 come out.
        int16_t v = static_cast<int16_t>(m_sim->EncoderTableEntry(i * 2) |
                                         m_sim->EncoderTableEntry(i * 2 + 1) << 8);
        EXPECT_EQ(v, matrix[i]) << i;
    }
    const uint8_t tail[5] = {248, 31, 16, 163, 0};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(m_sim->EncoderTableEntry(18 + i), tail[i]);
    EXPECT_EQ(m_sim->SecondChipReg(8), 64);
}

// SetOutputMode(2) makes the key mode and flat key read 0. Going back to 3 brings back 112 and 5,
// and 5 also lands in the low four bits of chip register 4.
TEST_F(OpenBoardTest, LiveOnlyRestoresKeyModeOnRevision4) {
    OpenOne(0, 0, 4);
    ASSERT_EQ(m_board.SetKeyMode(112), 1);
    ASSERT_EQ(m_board.SetFlatKeyValue(5), 1);
    ASSERT_EQ(m_board.SetOutputMode(3), 1);
    EXPECT_EQ(m_board.GetOutputMode(), 3);
    ASSERT_EQ(m_board.SetOutputMode(2), 1);
    EXPECT_EQ(m_board.GetKeyMode(), 0);
    EXPECT_EQ(m_board.GetFlatKeyValue(), 0);
    EXPECT_EQ(m_board.GetOutputMode(), 2);
    ASSERT_EQ(m_board.SetOutputMode(3), 1);
    EXPECT_EQ(m_board.GetKeyMode(), 112);
    EXPECT_EQ(m_board.GetFlatKeyValue(), 5);
    EXPECT_EQ(m_sim->MainChipReg(0x4E, 4) & 0x0F, 5);
}

TEST_F(OpenBoardTest, InitBoardProgramsChipsFromTheEeprom) {
    OpenOne(0);
    ASSERT_EQ(m_board.RestoreDefaults(), 1);
    EXPECT_EQ(m_sim->InputProcessorReg(2, 4), 112);
    EXPECT_EQ(m_sim->InputProcessorReg(2, 14), 13);  // the standard byte
    EXPECT_EQ(m_sim->InputProcessorReg(2, 0), 92);   // locked
    EXPECT_EQ(m_sim->MainChipReg(0x4E, 1), 147);
    EXPECT_EQ(m_sim->MainChipReg(0x4E, 12), 4);
    // Entry 300 is n 100 with the stored gain of 210: 100 * 210 / 255 is 82, plus 16 gives 98.
    EXPECT_EQ(m_sim->GainEntry(3 * 100), 100 * 210 / 255 + 16);
}

// A lock status of 0x01 makes InitBoard write 93 to input-processor register 0 instead of the 92
// written in the default case.
TEST_F(OpenBoardTest, UnlockedInputReportsTheProbeResult) {
    drv::SimOverlayConfig c = Board(0);
    c.lockStatus = {0x01};
    AddBoard(c);
    Apply();
    ASSERT_EQ(m_board.Open(0, nullptr), 1);
    m_sim = drv::SimOverlayBoardAt(0);
    ASSERT_EQ(m_board.InitBoard(), 1);
    EXPECT_EQ(m_sim->InputProcessorReg(2, 0), 93);
}

TEST_F(OpenBoardTest, TransfersToAMissingChipFail) {
    // The type-32 board has no input processor, so a write to it returns 0 and sets the failure
    // flag. SetGenlockMode still returns 1, and a write to chip 0x4E goes through without a
    // failure.
    OpenOne(32);  // no input processor on a digital board
    EXPECT_EQ(m_board.IicWriteB0(2, 5, 1), 0);
    EXPECT_TRUE(m_board.TakeIicFailure());
    EXPECT_EQ(m_board.SetGenlockMode(1), 1);  // nothing to do on this board
    EXPECT_EQ(m_board.IicWrite4E(3, 9), 1);
    EXPECT_FALSE(m_board.TakeIicFailure());
    EXPECT_EQ(m_sim->MainChipReg(0x4E, 3), 9);
}

}  // namespace
