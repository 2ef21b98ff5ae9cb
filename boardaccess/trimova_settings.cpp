// The settings kept in the overlay board's EEPROM and the chip registers that mirror them.
#include <algorithm>

#include "boardaccess/trimova_board.h"

namespace {
// True for either TCG variant; settings that treat both alike branch on it.
bool IsTcg(int type) {
    return type == TRIMOVA_TCG80 || type == TRIMOVA_TCG81;
}
}  // namespace

// Inputs 0 and 1 share one set of per-input bytes on revision-4 boards, 2 and 3 the other.
int CTrimovaBoard::InputIsFirstPair() {
    // Re-reads the EEPROM on each call, so it follows the most recent SetInputMode.
    return GetInputMode() <= 1;
}

// On analog boards without the extension, the mode is bit 1 of byte 34. With the extension, the
// mode is 0 when bit 0 of byte 34 is clear. Otherwise bits 4-5 of byte 32 decide: 0x00 gives 1,
// 0x20 gives 2, and 0x10 or 0x30 give 3. TCG boards report 1 only when byte 34 is exactly 1.
int CTrimovaBoard::GetInputMode() {
    if (m_nBoardType == TRIMOVA_ANALOG) {
        int b = EepromRead(34);
        if (!m_bExtended) return (b >> 1) & 1;
        if (!(b & 1)) return 0;
        switch (EepromRead(32) & 0x30) {
            case 0x00:
                return 1;
            case 0x20:
                return 2;
            default:
                return 3;
        }
    }
    if (IsTcg(m_nBoardType)) return EepromRead(34) == 1 ? 1 : 0;
    return 0;
}

int CTrimovaBoard::SetInputMode(int m) {
    // Results are combined with & rather than &&, so every write is attempted and one failure
    // makes the result 0.
    if (m_nBoardType == TRIMOVA_TCG80) return IicWrite4A(2, m ? 198 : 195) & EepromWrite(34, m);
    if (m_nBoardType == TRIMOVA_TCG81) return IicWrite42(2, m ? 214 : 192) & EepromWrite(34, m);
    if (m_nBoardType != TRIMOVA_ANALOG) return 1;
    if (!m_bExtended) {
        int b = (EepromRead(34) & 0xFD) | m * 2;
        return IicWrite4E(2, b) & EepromWrite(34, b);
    }
    // Any nonzero mode sets both bits 0-1 of byte 34. Bits 4-5 of byte 32 become 0x20 for mode 2
    // and 0x30 for mode 3, and stay 0 for mode 1, matching GetInputMode.
    int b = (EepromRead(34) & 0xFC) | (m ? 3 : 0);
    int ok = IicWrite4E(2, b) & EepromWrite(34, b);
    int d = EepromRead(32) & 0xCF;
    if (m == 2) d += 0x20;
    if (m == 3) d |= 0x30;
    ok &= IicWrite4E(0, d) & EepromWrite(32, d);
    // Key delay and horizontal phase are re-sent because their EEPROM slots depend on
    // InputIsFirstPair, which now reflects the new mode. Going from mode 1 to 2 moves the key
    // delay slot from 226 to 224.
    ok &= SetKeyDelay(GetKeyDelay());
    ok &= SetHPhase(GetHPhase());
    ok &= WriteB0Page2Reg7(m == 2 || m == 3 ? 32 : 58);
    return ok;
}

int CTrimovaBoard::GetOutputMode() {
    if (!m_bExtended) return EepromRead(32) & 3;
    // Mode 2 has no separate EEPROM encoding. It is reported only when the key-mode nibble and
    // flat key are both 0 and m_nLastOutputMode remembers 2. Otherwise a set bit 1 of byte 32
    // gives 0 and a clear one gives 3, so a stored mode 1 reads back as 3.
    if ((EepromRead(42) & 0xF0) == 0 && GetFlatKeyValue() == 0 && m_nLastOutputMode == 2) return 2;
    return (EepromRead(32) & 2) ? 0 : 3;
}

int CTrimovaBoard::SetOutputMode(int m) {
    if (!m_bExtended) {
        int v = (EepromRead(32) & 0xFC) | m;
        int ok = EepromWrite(32, v) & IicWrite4E(0, v);
        // Without the extension, the mode is stored twice: bits 0-1 of byte 32 and bits 2-3 of
        // byte 34. For example, m=2 with byte 34 at 0xFF gives 0xFB.
        int w = (EepromRead(34) & 0xF3) | (m & 3) << 2;
        return ok & EepromWrite(34, w) & IicWrite4E(2, w);
    }
    int v = EepromRead(32);
    v = m ? (v & ~2) : (v | 2);
    int ok = EepromWrite(32, v) & IicWrite4E(0, v);
    if (m == 2) {
        // The key settings are saved only on entering mode 2. Repeated calls therefore cannot
        // overwrite the saved values with the zeros written next. Leaving mode 2 restores them.
        if (m_nLastOutputMode != 2) SaveSyncState();
        ok &= SetKeyMode(0) & SetFlatKeyValue(0);
    } else if (m_nLastOutputMode == 2) {
        ok &= SetKeyMode(m_nSavedKeyMode) & SetFlatKeyValue(m_nSavedFlatKey);
    }
    m_nLastOutputMode = m;
    return ok;
}

void CTrimovaBoard::SaveSyncState() {
    if (!m_bExtended) return;
    m_nLastOutputMode = GetOutputMode();
    // The saved key mode is stored masked to the high nibble, the form SetKeyMode accepts.
    m_nSavedKeyMode = EepromRead(42) & 0xF0;
    m_nSavedFlatKey = GetFlatKeyValue();
}

int CTrimovaBoard::GetKeyMode() {
    return EepromRead(42) & 0xF0;
}

int CTrimovaBoard::SetKeyMode(int code) {
    int b = EepromRead(34);
    // Codes 48, 112 and 176 set bit 5 of byte 34, any other code clears it, and bit 4 is always
    // set.
    if (code == 48 || code == 112 || code == 176)
        b |= 0x20;
    else
        b &= ~0x20;
    b |= 0x10;
    int ok = IicWrite4E(2, b) & EepromWrite(34, b);
    // The code is ORed into the preserved low nibble of byte 42, so it should carry only
    // high-nibble bits, as GetKeyMode returns.
    int k = code | (EepromRead(42) & 0x0F);
    return ok & IicWrite4E(10, k) & EepromWrite(42, k);
}

int CTrimovaBoard::GetFlickerFilter() {
    // Only bits 2 and 4 of byte 40 are examined. 0x10 maps to 1 and 0x14 to 2. 0 and a lone 0x04
    // are returned unchanged.
    int t = EepromRead(40) & 0x14;
    if (t == 0x10) return 1;
    if (t == 0x14) return 2;
    return t;
}

int CTrimovaBoard::SetFlickerFilter(int type) {
    // Mask 0xAB clears bits 2, 4 and 6. Bit 6 is set again when EEPROM byte 0 holds 5, the code
    // GetVideoStandard reads as standard 1.
    int b = EepromRead(40) & 0xAB;
    if (EepromRead(0) == 5) b |= 0x40;
    if (type == 1) b += 0x10;
    if (type == 2) b += 0x14;
    return IicWrite4E(8, b) & EepromWrite(40, b);
}

int CTrimovaBoard::GetGenlockMode() {
    int v = EepromRead(20);
    if (m_nBoardType == TRIMOVA_ANALOG) return (v >> 4) & 1;
    // Any stored value other than 0 or 1 reads as 2.
    if (IsTcg(m_nBoardType)) return v == 0 ? 0 : (v == 1 ? 1 : 2);
    return 0;
}

int CTrimovaBoard::SetGenlockMode(int m) {
    if (m_nBoardType == TRIMOVA_ANALOG) {
        // 112 and 96 differ only in bit 4, the bit GetGenlockMode returns.
        int v = m ? 112 : 96;
        return IicWriteB0(2, 4, v) & EepromWrite(20, v);
    }
    if (!IsTcg(m_nBoardType)) return 1;
    // The mode is clamped only to index the tables; the unclamped value is stored. For example,
    // m=5 uses index 2, stores 5, and reads back as 2.
    int i = std::clamp(m, 0, 2);
    int ok = 1;
    if (m_nBoardType == TRIMOVA_TCG80) {
        static const int k88[3] = {191, 191, 63};
        static const int k4A[3] = {152, 136, 154};
        ok = IicWrite88(98, k88[i]) & IicWrite4A(8, k4A[i]);
    } else if (i == 0) {
        ok = IicWrite42(8, 64);
    } else if (i == 1) {
        ok = IicWrite42(8, 72) & IicWrite88Tcg81(98, 198) & IicWrite88Tcg81(93, 122) &
             IicWrite88Tcg81(94, 111) & IicWrite88Tcg81(40, 217);
    } else {
        ok = IicWrite88Tcg81(98, 70) & IicWrite88Tcg81(93, 58) & IicWrite88Tcg81(94, 47) &
             IicWrite88Tcg81(40, 25);
    }
    return ok & EepromWrite(20, m);
}

int CTrimovaBoard::GetVideoGain() {
    return EepromRead(31);
}

int CTrimovaBoard::LoadGainTable(int gain) {
    // One transfer: page 0 from register 0, 256 entries of three components.
    int bytes[3 + 768] = {0xB0, 0, 0};
    for (int n = 0; n < 256; ++n) {
        // Entry n is n*gain/255 offset by 16, saturating at 255 once the scaled value reaches 240.
        // With gain 200, n=0 gives 16 and n=255 gives 216. With gain 255, n=240 gives 255.
        int v = n * gain / 255;
        int b = v >= 240 ? 255 : v + 16;
        for (int c = 0; c < 3; ++c) bytes[3 + n * 3 + c] = b & 0xFF;
    }
    return TransferBytes(bytes, std::size(bytes));
}

int CTrimovaBoard::SetVideoGain(int gain) {
    return LoadGainTable(gain) & IicWriteB0(2, 1, 0) & EepromWrite(31, gain);
}

int CTrimovaBoard::GetHPhase() {
    // Extended boards keep one phase per input pair: 227 for inputs 0-1, 225 for 2-3. SetHPhase
    // writes both that slot and shared byte 21.
    if (m_bExtended) return EepromRead(InputIsFirstPair() ? 227 : 225);
    return EepromRead(21);
}

int CTrimovaBoard::SetHPhase(int v) {
    int ok = IicWriteB0(2, 5, v) & EepromWrite(21, v);
    if (m_bExtended) ok &= EepromWrite(InputIsFirstPair() ? 227 : 225, v);
    return ok;
}

int CTrimovaBoard::GetScPhase() {
    return EepromRead(28);
}

int CTrimovaBoard::SetScPhase(int v) {
    return IicWriteB0(2, 12, v) & EepromWrite(28, v);
}

int CTrimovaBoard::GetKeyDelay() {
    // Non-analog boards keep the key delay in byte 39, the same byte GetKeyColor returns as blue.
    // Both settings write chip register 7.
    if (m_nBoardType != TRIMOVA_ANALOG) return EepromRead(39);
    if (m_bExtended) return EepromRead(InputIsFirstPair() ? 226 : 224);
    // Without the extension, analog boards store the delay inverted, so a stored 55 reads as 200.
    return 255 - EepromRead(33);
}

int CTrimovaBoard::SetKeyDelay(int v) {
    if (m_nBoardType != TRIMOVA_ANALOG) return IicWrite4E(7, v) & EepromWrite(39, v);
    int ok = 1;
    if (m_bExtended) ok = EepromWrite(InputIsFirstPair() ? 226 : 224, v);
    return ok & IicWrite4E(1, 255 - v) & EepromWrite(33, 255 - v);
}

void CTrimovaBoard::GetKeyColor(int* r, int* g, int* b) {
    *r = EepromRead(37);
    *g = EepromRead(38);
    *b = EepromRead(39);
}

int CTrimovaBoard::SetKeyColor(int r, int g, int b) {
    return IicWrite4E(5, r) & EepromWrite(37, r) & IicWrite4E(6, g) & EepromWrite(38, g) &
           IicWrite4E(7, b) & EepromWrite(39, b);
}

int CTrimovaBoard::GetFlatKeyValue() {
    return EepromRead(36) & 0x0F;
}

int CTrimovaBoard::SetFlatKeyValue(int v) {
    int b = (EepromRead(36) & 0xF0) | (v & 0x0F);
    return IicWrite4E(4, b) & EepromWrite(36, b);
}

int CTrimovaBoard::GetKeyModeLow() {
    return EepromRead(42) & 0x0F;
}

int CTrimovaBoard::SetKeyModeLow(int v) {
    int b = (EepromRead(42) & 0xF0) | (v & 0x0F);
    return IicWrite4E(10, b) & EepromWrite(42, b);
}

int CTrimovaBoard::GetDigitalColor() {
    return EepromRead(232);
}

int CTrimovaBoard::SetDigitalColor(int v) {
    return Write4EOnBus(TRIMOVA_SECOND_BUS, 3, v) & EepromWrite(232, v);
}

int CTrimovaBoard::GetDigitalClock() {
    return EepromRead(233);
}

int CTrimovaBoard::SetDigitalClock(int v) {
    return Write4EOnBus(TRIMOVA_SECOND_BUS, 15, v) & EepromWrite(233, v);
}

int CTrimovaBoard::GetDigitalDelay() {
    // Little-endian 16-bit value from bytes 234-235, never reported below 64.
    return std::max(64, EepromRead(234) | EepromRead(235) << 8);
}

int CTrimovaBoard::SetDigitalDelay(int v) {
    // Low byte, high byte, then register 4 = 255 and the three register-5 writes 1, 17, 1, always
    // in this order.
    int ok = Write4EOnBus(TRIMOVA_SECOND_BUS, 6, v & 0xFF) &
             Write4EOnBus(TRIMOVA_SECOND_BUS, 7, (v >> 8) & 0xFF) &
             Write4EOnBus(TRIMOVA_SECOND_BUS, 4, 255);
    for (int step : {1, 17, 1}) ok &= Write4EOnBus(TRIMOVA_SECOND_BUS, 5, step);
    return ok & EepromWrite(234, v & 0xFF) & EepromWrite(235, (v >> 8) & 0xFF);
}

int CTrimovaBoard::GetDigitalKeyDelay() {
    return EepromRead(236) & 7;
}

int CTrimovaBoard::SetDigitalKeyDelay(int v) {
    return Write4EOnBus(TRIMOVA_SECOND_BUS, 2, v) & EepromWrite(236, v);
}

int CTrimovaBoard::GetRefreshRate() {
    return EepromRead(49);
}

int CTrimovaBoard::SetRefreshRate(int code) {
    // Port register 132 gets 50 for code 3 and 20 otherwise. The chip receives only bit 0 of the
    // code, while the EEPROM keeps the whole code.
    if (m_port) m_port->Write8(132, code == 3 ? 50 : 20);
    return IicWrite4E(1, code & 1) & EepromWrite(49, code);
}

int CTrimovaBoard::ReadHdDelay(int eeprom, int max) {
    // Eleven-bit value: low byte at eeprom, bits 8-10 from the next byte. Bytes 0x2C, 0x04 give
    // 1068. A value of 0 reads as 1, and the result is capped at max.
    int v = (EepromRead(eeprom + 1) & 7) << 8 | EepromRead(eeprom);
    return v <= 0 ? 1 : std::min(v, max);
}

int CTrimovaBoard::WriteHdDelay(int reg, int eeprom, int max, int v) {
    // Clamped to 1..max, then written to chip registers reg and reg+1 in the same layout
    // ReadHdDelay reads.
    v = std::clamp(v, 1, max);
    return IicWrite4E(reg, v & 0xFF) & IicWrite4E(reg + 1, (v >> 8) & 7) &
           EepromWrite(eeprom, v & 0xFF) & EepromWrite(eeprom + 1, (v >> 8) & 7);
}

int CTrimovaBoard::GetHDelay() {
    if (m_bHD) return ReadHdDelay(56, 1098);
    // Horizontal bits 8-10 live in bits 0-2 of byte 60, vertical bits 8-9 in bits 4-5. Each setter
    // preserves the other's bits in both byte 60 and chip register 12.
    int v = (EepromRead(60) & 7) << 8 | EepromRead(58);
    return std::min(v, 1715);
}

int CTrimovaBoard::SetHDelay(int v) {
    if (m_bHD) return WriteHdDelay(8, 56, 1098, v);
    v = std::clamp(v, 0, 1715);
    int high = ((v >> 8) & 7) | (EepromRead(60) & 0x30);
    return IicWrite4E(10, v & 0xFF) & IicWrite4E(12, high) & EepromWrite(58, v & 0xFF) &
           EepromWrite(60, high);
}

int CTrimovaBoard::GetVDelay() {
    if (m_bHD) return ReadHdDelay(58, 1123);
    int v = (EepromRead(60) & 0x30) << 4 | EepromRead(59);
    return std::min(v, 524);
}

int CTrimovaBoard::SetVDelay(int v) {
    if (m_bHD) return WriteHdDelay(10, 58, 1123, v);
    v = std::clamp(v, 0, 524);
    // For example, v=300 (0x12C) writes 0x2C to the low byte and 0x10 into byte 60, and GetVDelay
    // rebuilds 0x100 | 0x2C = 300.
    int high = ((v >> 4) & 0x30) | (EepromRead(60) & 7);
    return IicWrite4E(11, v & 0xFF) & IicWrite4E(12, high) & EepromWrite(59, v & 0xFF) &
           EepromWrite(60, high);
}

int CTrimovaBoard::WriteDigitalOutputBits(int shift, int v) {
    // Replaces the two-bit field at shift in byte 53. Bit 7 is recomputed from the video standard,
    // not kept: it is set only for standard 1. The three setters below use shifts 4, 2 and 0.
    int b = EepromRead(53) & 0x7F & ~(3 << shift);
    b |= (v & 3) << shift;
    if (GetVideoStandard() == 1) b |= 0x80;
    return IicWrite4E(5, b) & EepromWrite(53, b);
}

int CTrimovaBoard::GetPreviewOutput() {
    return (EepromRead(53) >> 4) & 3;
}
int CTrimovaBoard::SetPreviewOutput(int v) {
    return WriteDigitalOutputBits(4, v);
}
int CTrimovaBoard::GetDigitalOutput1() {
    return (EepromRead(53) >> 2) & 3;
}
int CTrimovaBoard::SetDigitalOutput1(int v) {
    return WriteDigitalOutputBits(2, v);
}
int CTrimovaBoard::GetDigitalOutput2() {
    return EepromRead(53) & 3;
}
int CTrimovaBoard::SetDigitalOutput2(int v) {
    return WriteDigitalOutputBits(0, v);
}

int CTrimovaBoard::Write4EReg4(int v) {
    return Write4EOnBus(m_nBoardType == TRIMOVA_ANALOG ? TRIMOVA_SECOND_BUS : TRIMOVA_MAIN_BUS, 4,
                        v);
}

int CTrimovaBoard::Write4EReg5Flag(int flag) {
    // Analog boards drive register 5 on the second bus with 1 or 0. Other boards use the main bus
    // with 3 or 2.
    if (m_nBoardType == TRIMOVA_ANALOG) return Write4EOnBus(TRIMOVA_SECOND_BUS, 5, flag ? 1 : 0);
    return Write4EOnBus(TRIMOVA_MAIN_BUS, 5, flag ? 3 : 2);
}

int CTrimovaBoard::Write4EReg13(int v) {
    return IicWrite4E(13, v);
}
