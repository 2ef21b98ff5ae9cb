/*
 * Drives a capture board through the board library and keeps a 70-byte mirror of the library's
 * settings record. Each setter writes the new value into the mirror at its offset and sends the
 * matching configuration code, so the getters read the mirror, not the board; RefreshMirror
 * reloads the mirror with code 0. Open selects the board, applies the 0 IRE choice and, on a DMA
 * master, restarts DMA over the display size; Close waits for DMA and then closes the board. The 0
 * IRE flag is loaded from the CZeroIreStore when one is given.
 */
#include "controlpanel/trimova3_board.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "boardlib/QX710Lib.h"

namespace {

// A board ID names a DMA master when bits 10 and 11 are clear; error codes never do.
bool IsMasterId(int32_t id) {
    return id >= 0 && (id & 0x0C00) == 0;
}

}  // namespace

CTrimova3Board::CTrimova3Board(CZeroIreStore* store) : m_store(store) {}

CTrimova3Board::~CTrimova3Board() = default;

int32_t CTrimova3Board::I32(size_t at) const {
    int32_t v;
    // memcpy reads the field at any byte offset without an alignment requirement, in the machine's
    // byte order.
    std::memcpy(&v, m_record + at, 4);
    return v;
}

int16_t CTrimova3Board::I16(size_t at) const {
    int16_t v;
    std::memcpy(&v, m_record + at, 2);
    return v;
}

void CTrimova3Board::Put32(size_t at, int32_t v) {
    std::memcpy(m_record + at, &v, 4);
}

void CTrimova3Board::Put16(size_t at, int16_t v) {
    std::memcpy(m_record + at, &v, 2);
}

void CTrimova3Board::Send(int code, intptr_t value) {
    QX710_ConfigurationControl(code, value);
}

void CTrimova3Board::ReadMaster() {
    m_master = IsMasterId(QX710_GetBoardID());
    // A DMA master has 1024 pixels per line and any other board 2048; the pattern dialogs use this
    // as their memory pitch.
    m_pitch = m_master ? 1024 : 2048;
}

int CTrimova3Board::Open(int index, int* error) {
    const int32_t r = QX710_Open(index, 1);
    if (r != 0) {
        // Any nonzero library result means failure: it is handed back through error when given,
        // and the board stays unopened.
        if (error) *error = r;
        return 0;
    }
    QX710_SelectBoard(index);
    int32_t w = 0, h = 0;
    QX710_GetDisplaySize(&w, &h);
    m_index = index;
    m_opened = true;
    Read0IRE();
    ReadMaster();
    // Only a DMA master restarts its transfer: any running transfer is ended, the frame mode is
    // set to 0, and a transfer is started over the display size read above.
    if (m_master) {
        QX710_EndDMATransfer();
        QX710_SetDMAFrameMode(0);
        QX710_StartDMATransfer(0, 0, w, h);
    }
    return 1;
}

int CTrimova3Board::SetPointer(void* pointer, int) {
    m_pointer = pointer;
    // The pointer is only kept, and the 0 IRE and master state are re-read; the board is not
    // opened here.
    Read0IRE();
    ReadMaster();
    return 1;
}

int CTrimova3Board::Close() {
    // Closing a board that is not open returns 0 and makes no library call, so a second Close does
    // nothing.
    if (!m_opened) return 0;
    QX710_WaitForDMA();
    QX710_WaitForDMA();
    QX710_Close(m_index);
    m_opened = false;
    return 1;
}

void CTrimova3Board::GetDisplaySize(int* w, int* h) const {
    // The size follows the mirrored standard: 0 gives 720 x 486, 1 gives 720 x 576, and any other
    // value 0 x 0, in which case the pattern dialogs draw nothing.
    const int s = Standard();
    *w = s == 0 || s == 1 ? 720 : 0;
    *h = s == 0 ? 486 : s == 1 ? 576 : 0;
}

bool CTrimova3Board::RefreshMirror() {
    // Code 0 passes the mirror's address for the library to fill, and a result of 0 counts as
    // success.
    return QX710_ConfigurationControl(0, reinterpret_cast<intptr_t>(m_record)) == 0;
}

std::optional<std::array<size_t, 4>> CTrimova3Board::LevelOffsets() const {
    switch (Input()) {
        // Each input has its own four level bytes, and on input 2 the brightness byte is 18
        // instead of 17 when the genlock source is 1. Any other input has no level bytes, so the
        // getters answer 0.
        case 0: return std::array<size_t, 4>{12, 13, 14, 15};
        case 1: return std::array<size_t, 4>{21, 22, 23, 24};
        case 2: return std::array<size_t, 4>{16, GenlockSource() == 1 ? size_t{18} : size_t{17}, 19, 20};
        default: return std::nullopt;
    }
}

int CTrimova3Board::Brightness() const {
    auto o = LevelOffsets();
    // Brightness and hue are read unsigned (0 to 255), while contrast and saturation are read
    // signed (-128 to 127).
    return o ? m_record[(*o)[1]] : 0;
}

int CTrimova3Board::Contrast() const {
    auto o = LevelOffsets();
    return o ? static_cast<int8_t>(m_record[(*o)[0]]) : 0;
}

int CTrimova3Board::Saturation() const {
    auto o = LevelOffsets();
    return o ? static_cast<int8_t>(m_record[(*o)[2]]) : 0;
}

int CTrimova3Board::Hue() const {
    auto o = LevelOffsets();
    return o ? m_record[(*o)[3]] : 0;
}

void CTrimova3Board::SetStandard(int s) {
    Put32(4, s);
    Send(2, s);
}

void CTrimova3Board::SetInput(int i) {
    // While m_locked is set, changes to the input and the genlock source are ignored.
    if (m_locked) return;
    Put32(0, i);
    Send(1, i);
}

void CTrimova3Board::SetOutputMode(int m) {
    // Only mode 3 is stored, as 1, and every other mode as 0, so OutputMode reads back either 3 or
    // 0.
    Put32(56, m == 3);
    Send(16, m == 3);
}

void CTrimova3Board::SetGenlockSelect(int input) {
    // With the internal genlock source (1) the select stays fixed; SetGenlockSource sets the
    // select itself.
    if (GenlockSource() == 1) return;
    Put32(36, input ? 1 : 0);
    Send(10, input ? 1 : 0);
}

void CTrimova3Board::SetGenlockSource(int s) {
    if (m_locked) return;
    const int internal = s == 1;
    Put32(32, internal);
    Send(9, internal);
    // The internal source goes with the input as its select; the external with black burst.
    Put32(36, internal);
    Send(10, internal);
}

void CTrimova3Board::SetHSync(int v) {
    const int old = HSync();
    // HSync and the key delay are at 66 and 68 when input 3 has the digital keyer on, otherwise at
    // 42 and 46.
    const size_t sync = KeyerPair() ? 66 : 42;
    Put16(sync, static_cast<int16_t>(v));
    Send(12, v);
    // The key delay moves by the same amount as HSync, clamped to 0..511: with HSync 100, key
    // delay 200 and a new HSync of 130, the key delay becomes 230.
    const int delay = std::clamp(KeyDelay() + (v - old), 0, 511);
    Put16(KeyerPair() ? 68 : 46, static_cast<int16_t>(delay));
    Send(14, delay);
}

void CTrimova3Board::SetSubcarrier(int v) {
    m_record[44] = static_cast<uint8_t>(v);
    Send(13, v);
}

void CTrimova3Board::SetKeyDelay(int v) {
    Put16(KeyerPair() ? 68 : 46, static_cast<int16_t>(v));
    Send(14, v);
}

void CTrimova3Board::SetKeyDelayDigital(int v) {
    // The key delay is changed only on input 3.
    if (Input() == 3) SetKeyDelay(v);
}

void CTrimova3Board::SetKeyPhase(int v) {
    m_record[64] = static_cast<uint8_t>(v);
    Send(19, v);
}

void CTrimova3Board::SetVSync(int v) {
    Put16(40, static_cast<int16_t>(v));
    // The mirror keeps the low 16 bits, and the library is sent the same bits as an unsigned
    // value.
    Send(11, v & 0xFFFF);
}

void CTrimova3Board::SetDigitalKeyer(int on) {
    Put32(60, on);
    Send(18, on);
}

void CTrimova3Board::SetBrightness(int v) {
    if (auto o = LevelOffsets()) m_record[(*o)[1]] = static_cast<uint8_t>(v);
    // Brightness is sent even when the input has no level bytes; contrast, saturation and hue
    // return without sending.
    Send(4, v & 0xFF);
}

void CTrimova3Board::SetContrast(int v) {
    auto o = LevelOffsets();
    if (!o) return;
    m_record[(*o)[0]] = static_cast<uint8_t>(v);
    // Contrast and saturation are sent as the stored byte minus 128, so 62 is sent as -66 and 193
    // as 65.
    Send(5, (v & 0xFF) - 128);
}

void CTrimova3Board::SetSaturation(int v) {
    auto o = LevelOffsets();
    if (!o) return;
    m_record[(*o)[2]] = static_cast<uint8_t>(v);
    Send(6, (v & 0xFF) - 128);
}

void CTrimova3Board::SetHue(int v) {
    auto o = LevelOffsets();
    if (!o) return;
    m_record[(*o)[3]] = static_cast<uint8_t>(v);
    Send(7, v & 0xFF);
}

void CTrimova3Board::SetOutSVideo(int on) {
    Put32(48, on == 1);
    Send(15, on == 1);
}

void CTrimova3Board::ResetDefaults() {
    // After code 99 the mirror is reloaded from the library, and then the panel's level defaults
    // are written over it.
    Send(99, 0);
    RefreshMirror();
    DefaultLevels();
    m_zeroIre = false;
    // 0 IRE is turned off in memory and on the board; the stored choice is unchanged until
    // Store0IRE is called.
    Set0IRE(0);
    SetKeyPhase(0);
}

void CTrimova3Board::DefaultLevels() {
    for (size_t base : {size_t{12}, size_t{21}}) {
        // Inputs 0 and 1 get the same defaults; input 2 has its own at 16 to 20, with two
        // brightness bytes for the two genlock sources.
        m_record[base] = 62, m_record[base + 1] = 118, m_record[base + 2] = 193, m_record[base + 3] = 129;
    }
    m_record[16] = 104, m_record[17] = 177, m_record[18] = 177, m_record[19] = 71, m_record[20] = 255;
    // Only the current input's levels are sent, and the others are only mirrored; on input 2 no
    // hue is sent.
    if (Input() == 0 || Input() == 1) {
        Send(4, 118);
        Send(5, (62 & 0xFF) - 128);
        // -63 & 0xFF is 193, the saturation byte written above, so 65 is sent, the same value
        // SetSaturation would send.
        Send(6, (-63 & 0xFF) - 128);
        Send(7, 129);
    } else if (Input() == 2) {
        Send(4, 177);
        Send(5, (104 & 0xFF) - 128);
        Send(6, (71 & 0xFF) - 128);
    }
}

void CTrimova3Board::Set0IRE(int on) {
    // The flag follows the argument before the four masked writes, whose results are not checked.
    m_zeroIre = on != 0;
    QX710_IIC_SetMask(2, 93, 0x3F, on ? 42 : 58);
    QX710_IIC_SetMask(2, 97, 0x10, on ? 0 : 0x10);
    QX710_IIC_SetMask(3, 93, 0x3F, on ? 27 : 42);
    QX710_IIC_SetMask(3, 97, 0x10, on ? 0 : 0x10);
}

void CTrimova3Board::Read0IRE() {
    if (m_store) {
        // With no store or no stored value, the flag already in memory is kept and applied again.
        if (std::optional<int> v = m_store->Read()) {
            m_zeroIre = *v != 0;
            m_savedZeroIre = *v;
        }
    }
    Set0IRE(m_zeroIre);
}

bool CTrimova3Board::Store0IRE() {
    // Without a store there is nowhere to write, and that counts as success.
    return !m_store || m_store->Write(m_zeroIre ? 1 : 0);
}
