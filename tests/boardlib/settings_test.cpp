// The parameter file, the settings record and configuration mode.
#include <algorithm>
#include <cstring>
#include <fstream>

#include "boardlib/qx710_codes.h"
#include "boardlib/qx710_settings_core.h"
#include "capture_fixture.h"
#include "platform/atomic_file.h"

namespace {

using namespace qx710;

// A settings record, read by offset.
struct SettingsRecord {
    // The buffer starts zeroed and has the size of the board's record. The accessors read at raw
    // byte offsets, so `at` plus the field width must stay within kQX710SettingsRecordSize.
    uint8_t bytes[kQX710SettingsRecordSize] = {};
    uint8_t operator[](size_t at) const { return bytes[at]; }
    // memcpy reads the field even when it is unaligned; the bytes are taken in host order.
    int32_t I32(size_t at) const {
        int32_t v;
        std::memcpy(&v, bytes + at, 4);
        return v;
    }
    int16_t I16(size_t at) const {
        int16_t v;
        std::memcpy(&v, bytes + at, 2);
        return v;
    }
};

// The working copy as configuration code 0 copies it out.
SettingsRecord WorkingRecord(CQX710Board& board) {
    SettingsRecord record;
    // The value carries the buffer's address. ConfigurationCodesReachTheBoard shows that code 0
    // with a value of 0 is refused, so a real address is needed.
    EXPECT_TRUE(board.ConfigurationControl(0, reinterpret_cast<intptr_t>(record.bytes)));
    return record;
}

// Two fields are moved off their defaults (input 1, first hsync 300; the default hsync is 279) so
// that a test reading this file back can tell the file's values from the defaults.
std::vector<uint8_t> GoodFile() {
    QX710Settings in;
    in.SetDefaults(false);
    in.input = 1;
    QX710OutputSettings out;
    out.SetDefaults(0);
    out.hsync[0] = 300;
    return FormatParameterFile(in, out);
}

TEST(ParameterFileTest, AcceptsAndRejects) {
    // The edits follow the file layout. There are 13 signature bytes, then the input block from
    // byte 13 (its byte 0 is the standard, byte 8 the input), then the output block from 13 + 36.
    // Two-byte fields are low byte first: 0x58, 2 is 600 and 0, 2 is 512. Trailing bytes past the
    // 149 needed are accepted.
    struct Case {
        const char* what;
        void (*edit)(std::vector<uint8_t>&);
        bool accepted;
    } cases[] = {
        {"as written", [](std::vector<uint8_t>&) {}, true},
        {"longer than needed", [](std::vector<uint8_t>& f) { f.resize(200, 0); }, true},
        {"another version", [](std::vector<uint8_t>& f) { f[12] = '2'; }, false},
        {"another name", [](std::vector<uint8_t>& f) { f[0] = 'q'; }, false},
        {"output block cut short", [](std::vector<uint8_t>& f) { f.resize(140); }, false},
        {"one byte short", [](std::vector<uint8_t>& f) { f.resize(148); }, false},
        {"empty", [](std::vector<uint8_t>& f) { f.clear(); }, false},
        {"input 7", [](std::vector<uint8_t>& f) { f[13 + 8] = 7; }, false},
        {"standard 2", [](std::vector<uint8_t>& f) { f[13] = 2; }, false},
        {"vertical sync 0",
         [](std::vector<uint8_t>& f) { f[13 + 36 + 86] = 0, f[13 + 36 + 87] = 0; }, false},
        {"vertical sync 600",
         [](std::vector<uint8_t>& f) { f[13 + 36 + 86] = 0x58, f[13 + 36 + 87] = 2; }, false},
        {"key phase 4", [](std::vector<uint8_t>& f) { f[13 + 36 + 84] = 4; }, false},
        {"hsync 512", [](std::vector<uint8_t>& f) { f[13 + 36 + 8] = 0, f[13 + 36 + 9] = 2; },
         false},
        {"genlock source 5", [](std::vector<uint8_t>& f) { f[13 + 36 + 40] = 5; }, false},
    };
    // Each case edits a fresh copy, so one case's damage never carries into the next.
    for (const Case& c : cases) {
        std::vector<uint8_t> f = GoodFile();
        c.edit(f);
        EXPECT_EQ(ParseParameterFile(f).has_value(), c.accepted) << c.what;
    }
}

// On parsing, the output block's own standard byte is ignored and the standard is taken from the
// input block. The complement gets NTSC's value (PAL's default is 0). Formatting again therefore
// gives the unedited file, and the PAL byte is not kept.
TEST(ParameterFileTest, RoundTripAndTheOutputStandardFollowsTheInput) {
    std::vector<uint8_t> f = GoodFile();
    // 149 bytes is the 13-byte signature, the 36-byte input block and a 100-byte output block; 148
    // bytes is refused.
    ASSERT_EQ(f.size(), 149u);
    EXPECT_EQ(std::memcmp(f.data(), "QX710.PARAM01", 13), 0);
    f[13 + 36] = 1;  // the output block claims PAL; the input block says NTSC
    auto parsed = ParseParameterFile(f);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->input.input, 1);
    EXPECT_EQ(parsed->output.hsync[0], 300);
    EXPECT_EQ(parsed->output.standard, 0);
    EXPECT_EQ(parsed->output.complement, 1);
    EXPECT_EQ(FormatParameterFile(parsed->input, parsed->output), GoodFile());
}

// The output block's SetDefaults takes the standard (1 PAL, 0 NTSC), which picks the vsync line: 7
// or 10. The input block's SetDefaults takes a flag that picks one of two level sets (true gives
// brightness 122, false 141) and leaves the standard as it was.
TEST(ParameterFileTest, DefaultsOfBothBlocks) {
    QX710OutputSettings pal;
    pal.SetDefaults(1);
    EXPECT_EQ(pal.vsyncLine, 7);
    EXPECT_EQ(pal.complement, 0);
    EXPECT_EQ(pal.keyPhase[0], -2);
    EXPECT_EQ(pal.mix[1], 1);
    EXPECT_EQ(pal.digitalKeyDelay, 269);
    QX710OutputSettings ntsc;
    ntsc.SetDefaults(0);
    EXPECT_EQ(ntsc.vsyncLine, 10);
    QX710Settings levels;
    levels.standard = 1;
    levels.SetDefaults(true);
    EXPECT_EQ(levels.standard, 1);
    EXPECT_EQ(levels.compBrightness, 122);
    // compSaturation is a signed field, so its default is compared as an unsigned byte.
    EXPECT_EQ(static_cast<uint8_t>(levels.compSaturation), 194);
    EXPECT_EQ(levels.yuvInternalBrightness, 169);
    levels.SetDefaults(false);
    EXPECT_EQ(levels.compBrightness, 141);
    EXPECT_EQ(levels.yuvHue, 128);
}

// FillSettingsRecord writes only the fields it owns. Bytes 25 and 45 keep the 0xEE fill, so the
// record has gaps that callers must not read as settings.
TEST(ParameterFileTest, SettingsRecordOffsets) {
    QX710Settings in;
    in.SetDefaults(false);
    in.input = 2;
    in.hpll = 1;
    QX710OutputSettings out;
    out.SetDefaults(0);
    out.genlockSource = 1;
    out.digitalKeyer = 1;
    SettingsRecord record;
    std::memset(record.bytes, 0xEE, sizeof record.bytes);
    FillSettingsRecord(in, out, record.bytes);
    EXPECT_EQ(record.I32(0), 2);
    EXPECT_EQ(record.I32(8), 1);
    EXPECT_EQ(record[13], 141);
    EXPECT_EQ(record[18], 173);
    EXPECT_EQ(record[25], 0xEE);  // not written
    EXPECT_EQ(record.I32(32), 1);
    EXPECT_EQ(record.I32(36), 1);
    // 10 and 279 are the NTSC vsync line and first hsync defaults, and 269 at offset 68 is the
    // digital key delay default.
    EXPECT_EQ(record.I16(40), 10);
    EXPECT_EQ(record.I16(42), 279);
    EXPECT_EQ(record[44], 142);
    EXPECT_EQ(record[45], 0xEE);
    EXPECT_EQ(record.I16(46), 304);
    EXPECT_EQ(record.I32(56), 1);
    EXPECT_EQ(record.I32(60), 1);
    // Byte 64 holds keyPhase[0], a signed byte whose default is -2.
    EXPECT_EQ(static_cast<int8_t>(record[64]), -2);
    EXPECT_EQ(record.I16(66), 276);
    EXPECT_EQ(record.I16(68), 269);
}

using BoardSettingsTest = CaptureTest;

// Board 0 uses QX710.ini and board 1 uses QX710_1.ini, both in the same folder. Once both objects
// are gone, the second board's file holds a full 149-byte parameter file.
TEST_F(BoardSettingsTest, EachBoardKeepsItsOwnFileInTheSettingsFolder) {
    AddBoard(Board());
    AddBoard(Board());
    Apply();
    {
        CQX710Board first(0, 1), second(1, 1);
        EXPECT_EQ(first.GetIniPath(), SettingsFolder() / "QX710.ini");
        EXPECT_EQ(second.GetIniPath(), SettingsFolder() / "QX710_1.ini");
    }
    EXPECT_EQ(std::filesystem::file_size(SettingsFolder() / "QX710_1.ini"), 149u);
}

// A wrong version byte makes the whole file be ignored: input and hsync fall back to their
// defaults. The levels are those of SetDefaults(true), not those of SetDefaults(false) that
// GoodFile uses.
TEST_F(BoardSettingsTest, AForeignOrDamagedFileGivesTheDefaults) {
    std::vector<uint8_t> f = GoodFile();
    f[12] = '2';
    WriteParameterFile(f);
    auto board = OpenOne();
    ASSERT_TRUE(board->IsOpened());
    EXPECT_EQ(board->InputSettings().input, 0);
    EXPECT_EQ(board->OutputSettings().hsync[0], 279);
    EXPECT_EQ(board->InputSettings().compBrightness, 122);  // the board's level defaults
}

TEST_F(BoardSettingsTest, ASavedFileIsReadAtTheNextOpen) {
    WriteParameterFile(GoodFile());
    auto board = OpenOne();
    EXPECT_EQ(board->InputSettings().input, 1);
    EXPECT_EQ(board->OutputSettings().hsync[0], 300);
    // The first sync register keeps hsync in its low 9 bits (0..511); this is why the file refuses
    // 512.
    EXPECT_EQ(Reg(kRegSync[0]) & 0x1FF, 300u);
    EXPECT_EQ(Reg(kRegInputType) & 0xFC, 16u);
}

// Codes are refused outside configuration mode. Inside it, radio values that name no button still
// succeed. Code 11 refuses a vsync of 0 or 526 and takes 263. Code 0 with a value of 0 is refused.
TEST_F(BoardSettingsTest, ConfigurationCodesReachTheBoard) {
    auto board = OpenOne();
    EXPECT_FALSE(board->ConfigurationControl(1, 2));  // not in configuration mode
    ASSERT_TRUE(board->EnterConfigurationMode());
    struct Case {
        int code;
        intptr_t value;
        bool accepted;
    } cases[] = {{1, 2, true},    {1, 7, true},  {1, -1, true}, {3, 1, true},   {3, 2, true},
                 {8, 1, true},    {9, 5, true},  {10, 0, true}, {11, 0, false}, {11, 526, false},
                 {11, 263, true}, {15, 1, true}, {16, 0, true}, {17, 1, true},  {19, 3, true},
                 {19, 4, true},   {20, 0, true}, {42, 0, true}, {-1, 0, true},  {0, 0, false}};
    for (const Case& c : cases)
        EXPECT_EQ(board->ConfigurationControl(c.code, c.value), c.accepted)
            << c.code << " " << c.value;
    const SettingsRecord record = WorkingRecord(*board);
    // Code 1 took 2; the later 7 and -1 named no input and left it at 2. Likewise code 3's value 2
    // left the source at 1.
    EXPECT_EQ(record.I32(0), 2);               // input
    EXPECT_EQ(record.I32(32), 1);              // source
    EXPECT_EQ(record.I32(36), 0);              // select
    EXPECT_EQ(Reg(kRegInputType) & 0xFC, 4u);  // YUV
    // The accepted vsync of 263 reaches the low 16 bits of the vsync register.
    EXPECT_EQ(Reg(kRegVSync) & 0xFFFF, 263u);
    EXPECT_EQ((Reg(kRegKeyPhase)) & 0xFF, 12u);
    EXPECT_EQ(m_sim->ChipReg(kChipDecoder, 8), 200);  // NTSC, VTR
    // The board's own blocks are untouched until the working copy is kept.
    EXPECT_EQ(board->InputSettings().input, 0);
}

// Codes 5 and 6 store (value + 128) mod 256 as a signed byte: 0 gives -128 and 255 gives 127. The
// panel's -118 for 10 gives 10. For -63, 193 - 128 = 65, and 65 + 128 = 193, which gives -63.
TEST_F(BoardSettingsTest, ContrastAndSaturationPositionsAreKeptModulo256) {
    auto board = OpenOne();
    ASSERT_TRUE(board->EnterConfigurationMode());
    auto contrast = [&] { return static_cast<int8_t>(WorkingRecord(*board)[12]); };
    board->ConfigurationControl(5, 0);
    EXPECT_EQ(contrast(), -128);
    board->ConfigurationControl(5, 255);
    EXPECT_EQ(contrast(), 127);
    board->ConfigurationControl(5, (10 & 0xFF) - 128);  // how the control panel sends 10
    EXPECT_EQ(contrast(), 10);
    // The same contrast value goes to decoder register 11.
    EXPECT_EQ(m_sim->ChipReg(kChipDecoder, 11), 10);
    board->ConfigurationControl(6, (-63 & 0xFF) - 128);
    EXPECT_EQ(static_cast<int8_t>(WorkingRecord(*board)[14]), -63);
}

// Board(0x0000) cannot switch standard. Code 2 still succeeds, but neither the register's top bit
// nor the record's standard at offset 4 changes.
TEST_F(BoardSettingsTest, StandardCodeDoesNothingOnABoardThatCannotSwitch) {
    auto board = OpenOne(Board(0x0000));
    ASSERT_TRUE(board->EnterConfigurationMode());
    EXPECT_TRUE(board->ConfigurationControl(2, 1));
    EXPECT_TRUE(board->ConfigurationControl(2, 0));
    EXPECT_EQ(Reg(kRegStandard) >> 31, 0u);
    EXPECT_EQ(WorkingRecord(*board).I32(4), 0);
}

// Unknown codes, and values that name no button of a radio code, change nothing on the
// board or in the working copy, and succeed.
TEST_F(BoardSettingsTest, UnknownCodesAndValuesNamingNoButtonDoNothing) {
    auto board = OpenOne();
    ASSERT_TRUE(board->EnterConfigurationMode());
    const SettingsRecord before = WorkingRecord(*board);
    m_sim->ClearIicLog();
    // These are the first 520 register bytes, taken before the no-op codes so that any register
    // write they made would show.
    const std::vector<uint8_t> regs(m_sim->Registers(), m_sim->Registers() + 520);
    const std::pair<int, intptr_t> cases[] = {{20, 0}, {42, 7}, {98, 1}, {100, 0}, {-1, 0},
                                              {1, 4},  {1, -1}, {2, 2},  {3, 2},   {8, -1},
                                              {10, 3}, {15, 2}, {16, 5}, {17, -7}};
    for (const auto& [code, value] : cases)
        EXPECT_TRUE(board->ConfigurationControl(code, value)) << code;
    EXPECT_EQ(std::memcmp(WorkingRecord(*board).bytes, before.bytes, sizeof before.bytes), 0);
    // No chip traffic over IIC either.
    EXPECT_TRUE(m_sim->IicLog().empty());
    EXPECT_TRUE(std::equal(regs.begin(), regs.end(), m_sim->Registers()));
}

// Code 2 switching to PAL resets the board and gives 576 lines. Leaving with 0 resets again into
// the saved NTSC, with 486 lines and vsync 10 again: two resets in all.
TEST_F(BoardSettingsTest, LeavingWithoutKeepingAfterAStandardChangeResetsInTheSavedStandard) {
    auto board = OpenOne();
    ASSERT_TRUE(board->EnterConfigurationMode());
    const int resets = m_sim->ResetCount();
    ASSERT_TRUE(board->ConfigurationControl(2, 1));
    EXPECT_EQ(Reg(kRegStandard) >> 31, 1u);
    EXPECT_EQ(board->Height(), 576);
    board->LeaveConfigurationMode(0);
    EXPECT_EQ(Reg(kRegStandard) >> 31, 0u);
    EXPECT_EQ(board->Height(), 486);
    EXPECT_EQ(m_sim->ResetCount(), resets + 2);  // into PAL, back to NTSC
    EXPECT_EQ(Reg(kRegVSync) & 0xFFFF, 10u);
    // The working copy stays: later codes still act on the board.
    EXPECT_TRUE(board->ConfigurationControl(12, 290));
    EXPECT_EQ(Reg(kRegSync[0]) & 0x1FF, 290u);
}

// When the standard has not changed, leaving with 0 restores the saved hsync of 279 without any
// reset.
TEST_F(BoardSettingsTest, LeavingWithoutKeepingPutsTheBoardsSettingsBack) {
    auto board = OpenOne();
    ASSERT_TRUE(board->EnterConfigurationMode());
    board->ConfigurationControl(12, 250);
    EXPECT_EQ(Reg(kRegSync[0]) & 0x1FF, 250u);
    const int resets = m_sim->ResetCount();
    board->LeaveConfigurationMode(0);
    EXPECT_EQ(Reg(kRegSync[0]) & 0x1FF, 279u);
    EXPECT_EQ(m_sim->ResetCount(), resets);
}

// Leaving with 1 copies the working copy into the board's blocks and writes the parameter file.
TEST_F(BoardSettingsTest, KeepingTheWorkingCopySavesIt) {
    auto board = OpenOne();
    ASSERT_TRUE(board->EnterConfigurationMode());
    board->ConfigurationControl(12, 250);
    board->ConfigurationControl(1, 1);
    board->LeaveConfigurationMode(1);
    EXPECT_EQ(board->OutputSettings().hsync[0], 250);
    auto saved = ParseParameterFile(platform::File::ReadAll(SettingsFolder() / "QX710.ini"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->output.hsync[0], 250);
    EXPECT_EQ(saved->input.input, 1);
}

// Lowering hsync from 279 to 250 lowers the key delay with it, and the delay stops at 0 instead of
// going negative. The same 0 goes into bits 16..24 of the first sync register.
TEST_F(BoardSettingsTest, HSyncMovesTheKeyDelayWithinItsRange) {
    auto board = OpenOne();
    ASSERT_TRUE(board->EnterConfigurationMode());
    board->ConfigurationControl(14, 10);
    board->ConfigurationControl(12, 250);         // 279 -> 250: the delay follows down to 0
    EXPECT_EQ(WorkingRecord(*board).I16(46), 0);  // the key delay
    EXPECT_EQ((Reg(kRegSync[0]) >> 16) & 0x1FF, 0u);
}

// With input 3 and the keyer on (code 18), the sync register takes the digital input's own timing:
// 276, the default at offset 66. Key enable bit 27 is set and bit 31 is clear.
TEST_F(BoardSettingsTest, TheDigitalInputWithTheKeyerUsesItsOwnTiming) {
    auto board = OpenOne();
    ASSERT_TRUE(board->EnterConfigurationMode());
    board->ConfigurationControl(1, 3);
    board->ConfigurationControl(18, 1);
    EXPECT_EQ(Reg(kRegSync[0]) & 0x1FF, 276u);
    EXPECT_EQ((Reg(kRegKeyEnable) >> 27) & 1, 1u);
    EXPECT_EQ((Reg(kRegKeyEnable) >> 31) & 1, 0u);
    // Code 12 now changes the digital input's sync at offset 66, while the program's at offset 42
    // stays 279.
    board->ConfigurationControl(12, 280);
    const SettingsRecord record = WorkingRecord(*board);
    EXPECT_EQ(record.I16(42), 279);  // the program's sync
    EXPECT_EQ(record.I16(66), 280);  // the digital input's
    // Level codes do nothing for the digital input.
    board->ConfigurationControl(4, 12);
    EXPECT_EQ(WorkingRecord(*board)[13], 122);
}

// Code 99 puts the default 279 on the board. The board's own block still holds 279, so the earlier
// 300 was never kept.
TEST_F(BoardSettingsTest, DefaultsCodeAppliesTheDefaultsWithoutSavingThem) {
    auto board = OpenOne();
    ASSERT_TRUE(board->EnterConfigurationMode());
    board->ConfigurationControl(12, 300);
    board->ConfigurationControl(99, 0);
    EXPECT_EQ(Reg(kRegSync[0]) & 0x1FF, 279u);
    EXPECT_EQ(board->OutputSettings().hsync[0], 279);
}

// The callback plays the dialog. Returning false is cancel: the board goes back to its settings.
// Returning true is OK: the value is kept and saved. One page right on the program hsync moves it
// from 279 to 295.
TEST_F(BoardSettingsTest, TheModalDialogKeepsOnOkAndRestoresOnCancel) {
    auto board = OpenOne();
    EXPECT_FALSE(board->ShowSettingsDialog([](CQX710SettingsCore& core) {
        core.OnHScroll(qx710dlg::kProgramHSync, qx710dlg::SB_PAGERIGHT, 0);
        return false;
    }));
    EXPECT_EQ(Reg(kRegSync[0]) & 0x1FF, 279u);
    EXPECT_TRUE(board->ShowSettingsDialog([](CQX710SettingsCore& core) {
        core.OnHScroll(qx710dlg::kProgramHSync, qx710dlg::SB_PAGERIGHT, 0);
        return true;
    }));
    EXPECT_EQ(Reg(kRegSync[0]) & 0x1FF, 295u);
    EXPECT_EQ(board->OutputSettings().hsync[0], 295);
    EXPECT_EQ(ParseParameterFile(platform::File::ReadAll(SettingsFolder() / "QX710.ini"))
                  ->output.hsync[0],
              295);
}

}  // namespace
