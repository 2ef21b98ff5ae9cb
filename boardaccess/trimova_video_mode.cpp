// Video standard, board initialisation, factory defaults, the digital encoder's colour
// matrix and the video-mode setup of the graphics controller and the chips.
#include <array>
#include <chrono>
#include <thread>

#include "boardaccess/trimova_board.h"

namespace {

using EncoderTable = std::array<uint8_t, 128>;

// Graphics-controller timing registers 0-30 per standard (NTSC, PAL, HD, HD).
constexpr uint8_t kTiming[4][31] = {
    {168, 103, 103, 148, 145, 155, 4, 17,  0,   64,  0,  0,  0, 0, 0,  0,
     242, 135, 242, 0,   0,   242, 5, 227, 255, 194, 97, 34, 0, 1, 240},
    {171, 103, 103, 148, 142, 152, 54, 31,  0,   64,  0,  0,  0, 0, 0,  0,
     31,  4,   31,  0,   0,   31,  55, 227, 255, 194, 97, 34, 0, 1, 240},
    {249, 223, 223, 136, 227, 135, 36, 224, 0,  32, 0,   0,  0, 0, 0,  0,
     29,  131, 27,  0,   0,   27,  37, 227, 16, 0,  176, 34, 0, 1, 240},
    {163, 119, 119, 131, 132, 149, 36, 245, 0,   96, 0,   0,  0, 0, 0, 0,
     2,   136, 27,  0,   0,   27,  36, 227, 255, 0,  224, 34, 0, 1, 0},
};

// Builds a 128-entry register image, with untouched entries left 0. set fills consecutive
// registers from its start index, so set(56, {26, 26, 27}) fills 56-58. PAL differs at registers
// 40, 90-102, 109 and 110.
EncoderTable DigitalEncoderTable(bool pal) {
    EncoderTable t{};
    auto set = [&t](int reg, std::initializer_list<int> values) {
        for (int v : values) t[static_cast<size_t>(reg++)] = static_cast<uint8_t>(v);
    };
    set(40, {pal ? 33 : 25, 29});
    set(45, {143});
    set(56, {26, 26, 27});
    if (pal)
        set(90, {107, 128, 184, 47, 46, 46, 0, 6, 45, 0xCB, 0x8A, 0x09, 0x2A});
    else
        set(90, {163, 139, 191, 58, 46, 46, 0, 21, 69, 0x1F, 0x7C, 0xF0, 0x21});
    set(107, {18, 241, pal ? 1 : 3, pal ? 160 : 176});
    set(112, {16, 64});
    set(117, {3, 6, 16, 5, 16, 17, 5, 64});
    return t;
}

EncoderTable PreviewEncoderTable() {
    // The NTSC digital image with three entries replaced.
    EncoderTable t = DigitalEncoderTable(false);
    t[93] = 47;
    t[97] = 5;
    t[109] = 1;
    return t;
}

// The TCG boards' encoder runs the NTSC set-up; their decoders start from a plain image
// with the composite input selected.
EncoderTable TcgEncoderTable() {
    return DigitalEncoderTable(false);
}

// Only registers 2 and 8 are nonzero. They equal what SetInputMode and SetGenlockMode write for
// mode 0 (195 and 152 here; 192 and 64 for the TCG81 table).
std::array<uint8_t, 100> Tcg80DecoderTable() {
    std::array<uint8_t, 100> t{};
    t[2] = 195;
    t[8] = 152;
    return t;
}

std::array<uint8_t, 144> Tcg81DecoderTable() {
    std::array<uint8_t, 144> t{};
    t[2] = 192;
    t[8] = 64;
    return t;
}

// RGB to YCbCr in units of 1/8192: luma from green, blue, red; then the two differences.
constexpr int16_t kColourMatrix[9] = {4120, 800, 2096, -2368, 3584, -1200, -2968, -576, 3584};
// Five bytes sent after the matrix to indirect registers 18-22.
constexpr uint8_t kMatrixTail[5] = {248, 31, 16, 163, 0};

}  // namespace

int CTrimovaBoard::GetVideoStandard() {
    if (m_nBoardType == TRIMOVA_PREVIEW || m_nBoardType == TRIMOVA_TCG80 ||
        m_nBoardType == TRIMOVA_TCG81)
        return 0;
    // Decodes the code SetVideoMode stores. Non-HD boards read 5 as standard 1 and anything else
    // as 0. HD boards read 2 as standard 3 and anything else as 2.
    int code = EepromRead(0);
    if (m_bHD) return code == 2 ? 3 : 2;
    return code == 5 ? 1 : 0;
}

void CTrimovaBoard::GetDisplaySize(int* w, int* h) {
    // GetVideoStandard only returns 0-3, so each board gets one of the three sizes.
    switch (GetVideoStandard()) {
        case 0:
            *w = 720, *h = 486;
            break;
        case 1:
            *w = 720, *h = 576;
            break;
        case 2:
        case 3:
            *w = 960, *h = 540;
            break;
        default:
            *w = 0, *h = 0;
            break;
    }
}

// Registers 0 and 59-83 are never sent, yet indices up to 127 are read, so the table needs 128
// entries.
int CTrimovaBoard::WriteEncoderTable(const uint8_t* table) {
    int ok = 1;
    for (int r = 1; r <= 58; ++r) ok &= IicWrite88(r, table[r]);
    for (int r = 84; r <= 127; ++r) ok &= IicWrite88(r, table[r]);
    return ok;
}

int CTrimovaBoard::SetVideoMode(int standard) {
    // Out-of-range standards or a missing port return 0 before any register changes.
    if (standard < 0 || standard > 3 || !m_port) return 0;
    // Only standard 3 takes the hdTiming branches, so standard 2 gets the SD values there. The
    // per-standard tables and the standard <= 1 test do treat 2 apart.
    const bool hdTiming = standard == 3;
    WriteBoardReg(17, ReadBoardReg(17) & 0x7F);  // unlocks registers 0-7
    for (int r = 0; r <= 30; ++r) WriteBoardReg(r, kTiming[standard][r]);
    static const uint8_t k132[4] = {34, 34, 20, 26};
    static const uint8_t k136[4] = {68, 68, 88, 59};
    m_port->Write8(132, k132[standard]);
    m_port->Write8(136, k136[standard]);
    m_port->Write16(192, hdTiming ? 13312 : 256);
    // Sets bit 28 of the 32-bit register 1020 and keeps the rest.
    m_port->Write32(1020, m_port->Read32(1020) | 1u << 28);
    m_port->Write16(234, hdTiming ? 0x9F23 : 0x9F21);
    m_port->Write16(708, 0x90C1);
    m_port->Write8(1031, 0x90);
    m_port->Write8(704, 0x15);
    m_port->Write16(1026, 0x6810);
    m_port->Write8(128, hdTiming ? 239 : 47);
    if (standard <= 1) {
        m_port->Write8(100, 0xC2);
        m_port->Write8(104, m_port->Read8(104) | 1);
    } else {
        m_port->Write8(100, 0);
        m_port->Write8(104, m_port->Read8(104) & ~1);
    }
    uint8_t b176 = m_port->Read8(176);
    // Bit 7 of register 176 is cleared for standard 3 and set otherwise.
    m_port->Write8(176, hdTiming ? (b176 & 0x7F) : (b176 | 0x80));

    int ok = 1;
    const bool pal = standard == 1;
    // Chip set-up per board type. HD boards with standard 0 or 1, and unknown types, write no
    // chips and ok stays 1.
    switch (m_nBoardType) {
        case TRIMOVA_ANALOG:
            ok = IicWriteB0(2, 8, 50) & IicWriteB0(2, 14, pal ? 5 : 13) & IicWrite4E(9, 1) &
                 IicWrite4E(0, 0) & Write4EOnBus(TRIMOVA_SECOND_BUS, 0, pal ? 128 : 0);
            break;
        case TRIMOVA_HD:
            if (standard == 2) {
                ok = IicWrite4E(5, 3) & IicWrite4E(0, 2);
                static const int k4C[][2] = {{0, 193}, {6, 2}, {7, 159}, {4, 0}, {1, 53},
                                             {2, 26},  {3, 0}, {8, 80},  {5, 3}, {8, 10}};
                for (const auto& rv : k4C) ok &= IicWrite4C(rv[0], rv[1]);
                ok &= IicWrite4E(0, 18);
            } else if (standard == 3) {
                ok = IicWriteB0(2, 8, 178) & IicWrite4E(9, 0) & IicWrite4E(0, 2);
            }
            break;
        case TRIMOVA_DIGITAL:
            ok = WriteEncoderTable(DigitalEncoderTable(pal).data()) & IicWrite4E(5, pal ? 128 : 0);
            break;
        case TRIMOVA_PREVIEW:
            ok = WriteEncoderTable(PreviewEncoderTable().data());
            break;
        case TRIMOVA_TCG80:
        case TRIMOVA_TCG81: {
            ok = WriteEncoderTable(TcgEncoderTable().data());
            if (m_nBoardType == TRIMOVA_TCG80) {
                auto t = Tcg80DecoderTable();
                for (int r = 0; r <= 99; ++r) ok &= IicWrite4A(r, t[static_cast<size_t>(r)]);
            } else {
                auto t = Tcg81DecoderTable();
                for (int r = 1; r <= 143; ++r) ok &= IicWrite42(r, t[static_cast<size_t>(r)]);
            }
            static const int k4E[9] = {2, 48, 32, 2, 255, 108, 6, 182, 11};
            for (int i = 0; i < 9; ++i) ok &= IicWrite4E(16 + i, k4E[i]);
            // Blocks the caller for this delay before register 25 is cleared.
            WaitMicroseconds(1000000);
            ok &= IicWrite4E(25, 0);
            break;
        }
        default:
            break;
    }
    static const int kStandardCode[4] = {13, 5, 1, 2};
    // Standard 1 stores 5, which GetVideoStandard reads back as 1 on non-HD boards.
    return ok & EepromWrite(0, kStandardCode[standard]);
}

// Reads from address 0xB1 up to 100 times, with NACK, STOP and a short wait after each read. It
// returns 93 if the address is not acknowledged or bits 0-1 are set. It returns 92 as soon as bit
// 2 differs between consecutive reads, and 93 if bit 2 never changes.
int CTrimovaBoard::LockProbe() {
    int previous = -1;
    for (int i = 0; i < 100; ++i) {
        IicStart();
        int ok = IicWriteByte(0xB1);
        int b = ok ? IicReadBits() : 0xFF;
        IicNack();
        IicStop();
        WaitMicroseconds(100);
        if (!ok) return 93;
        if (b & 3) return 93;
        if (previous >= 0 && ((b ^ previous) & 4)) return 92;
        previous = b;
    }
    return 93;
}

int CTrimovaBoard::InitBoard() {
    int ok = 1;
    switch (m_nBoardType) {
        case TRIMOVA_ANALOG: {
            // Keeps only bits 0-4, so bit 7, the output bit StartOutput drives, is cleared in the
            // EEPROM copy too.
            int e40 = EepromRead(40) & 0x1F;
            ok &= EepromWrite(40, e40);
            int input[16], keyer[16];
            for (int i = 0; i < 16; ++i) input[i] = EepromRead(16 + i);
            for (int i = 0; i < 16; ++i) keyer[i] = EepromRead(32 + i);
            // Register image from bytes 16-31 with two overrides: register 0 is forced to 92 and
            // register 14 takes EEPROM byte 0. Entry 15 (byte 31, the video gain) feeds
            // LoadGainTable instead of a register.
            input[0] = 92;
            input[14] = EepromRead(0);
            if (m_port)
                for (uint32_t r = 1508; r <= 1511; ++r) m_port->Write8(r, 0);
            // All fifteen input registers are written three times.
            for (int pass = 0; pass < 3; ++pass)
                for (int r = 0; r <= 14; ++r) ok &= IicWriteB0(2, r, input[r]);
            ok &= LoadGainTable(input[15]);
            ok &= IicWriteB0(2, 0, 92);
            // Keyer registers 0-12 come from bytes 32-44. Register 9 is skipped; SetVideoMode
            // writes it.
            for (int r = 0; r <= 12; ++r)
                if (r != 9) ok &= IicWrite4E(r, keyer[r]);
            WaitMicroseconds(10000);
            // The probe result replaces the 92 written to register 0 just before.
            ok &= IicWriteB0(2, 0, LockProbe());
            if (m_bExtended) {
                ok &= SetInputMode(GetInputMode());
                ok &= SetOutputMode(GetOutputMode());
                ok &= SetKeyDelay(GetKeyDelay());
                ok &= SetHPhase(GetHPhase());
            }
            ok &= ProgramDigitalEncoder();
            break;
        }
        case TRIMOVA_HD:
            // Round-tripping through the setters also clamps out-of-range stored values.
            ok = SetRefreshRate(GetRefreshRate()) & SetHDelay(GetHDelay()) & SetVDelay(GetVDelay());
            break;
        case TRIMOVA_DIGITAL:
        case TRIMOVA_PREVIEW: {
            ok = IicWrite4E(6, 217) & IicWrite4E(8, 0) & IicWrite4E(9, 0) & IicWrite4E(13, 31);
            if (m_nBoardType == TRIMOVA_DIGITAL)
                ok &= SetKeyDelay(GetKeyDelay()) & SetHDelay(GetHDelay()) & SetVDelay(GetVDelay());
            else
                ok &= IicWrite4E(10, 14) & IicWrite4E(11, 2) & IicWrite4E(12, 3);
            break;
        }
        case TRIMOVA_TCG80:
        case TRIMOVA_TCG81:
            ok = SetInputMode(GetInputMode()) & SetGenlockMode(GetGenlockMode());
            break;
        default:
            break;
    }
    return ok;
}

// Writes factory values to the EEPROM, then InitBoard pushes them to the chips. Index 14 (-1) is
// skipped, leaving byte 30 as it was. The extended per-pair slots get phase 44 or 62 and key delay
// 147 or 0. Other board types only re-run InitBoard.
int CTrimovaBoard::RestoreDefaults() {
    int ok = 1;
    if (m_nBoardType == TRIMOVA_ANALOG) {
        static const int kInput[16] = {92, 0,  0, 0, 112, 44, 64, 58,
                                       50, 16, 0, 0, 109, 16, -1, 210};
        static const int kKeyer[13] = {0, 147, 16, 0, 8, 0, 0, 0, 0, 0, 16, 0, 4};
        for (int i = 0; i < 16; ++i)
            if (kInput[i] >= 0) ok &= EepromWrite(16 + i, kInput[i]);
        for (int i = 0; i < 13; ++i) ok &= EepromWrite(32 + i, kKeyer[i]);
        if (m_bExtended)
            ok &= EepromWrite(227, 44) & EepromWrite(226, 147) & EepromWrite(225, 62) &
                  EepromWrite(224, 0);
    }
    return ok & InitBoard();
}

int CTrimovaBoard::ProgramDigitalEncoder() {
    // The four digital settings are read before switching the line so they can be re-sent
    // afterwards.
    int colour = GetDigitalColor(), clock = GetDigitalClock();
    int delay = GetDigitalDelay(), keyDelay = GetDigitalKeyDelay();
    int saved = m_nIicLine;
    // The IIC line is switched only for the matrix upload and restored before the setters, which
    // choose the second bus themselves.
    m_nIicLine = TRIMOVA_SECOND_BUS;
    int ok = IicWrite4E(13, 160);
    WaitMicroseconds(10000);
    for (int i = 0; i < 9; ++i) {
        // Each signed coefficient is sent low byte first. For example, -2368 is 0xF6C0, sent as
        // 0xC0 then 0xF6.
        uint16_t c = static_cast<uint16_t>(kColourMatrix[i]);
        ok &= IicWrite4EIndirect(i * 2, c & 0xFF);
        ok &= IicWrite4EIndirect(i * 2 + 1, c >> 8);
    }
    for (int i = 0; i < 5; ++i) ok &= IicWrite4EIndirect(18 + i, kMatrixTail[i]);
    ok &= IicWrite4E(13, 32);
    WaitMicroseconds(10000);
    ok &= IicWrite4E(8, 64);
    m_nIicLine = saved;
    return ok & SetDigitalColor(colour) & SetDigitalClock(clock) & SetDigitalDelay(delay) &
           SetDigitalKeyDelay(keyDelay);
}
