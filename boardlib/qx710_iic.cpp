/*
 * Drives the board's IIC engine one byte per command and keeps a byte image of each chip's
 * registers. CIicBus::CommandWord packs the data, sub-address, chip address, encoder select lines
 * and an op bit into one word. EngineCommand stores that word in register 48, pauses 1 ms and, for
 * a read, returns register 416. CIicDevice owns an image sized from kChips: SetReg updates the
 * image and then sends the byte, while SetRegMask builds its byte from the image rather than from
 * the chip, so masked writes hold only what Load, SetReg or ReadReg last put there. The chip
 * setters are fixed runs of these writes.
 */
#include "boardlib/qx710_iic.h"

#include "boardlib/qx710_codes.h"
#include "boardlib/qx710_pause.h"
#include "platform/drivers/register_port.h"

namespace {

struct ChipInfo {
    uint8_t address;
    size_t size;
};
// Indexed by QX710Chip. Chips 2-5 share address 0x88 and are told apart only by the select bits;
// size sets each image's length.
constexpr ChipInfo kChips[kChipCount] = {{0x4A, 99}, {0x42, 240}, {0x88, 128}, {0x88, 128},
                                         {0x88, 128}, {0x88, 128}, {0xA0, 256}};

}  // namespace

uint32_t CIicBus::CommandWord(int chip, int op, uint8_t subAddress, uint8_t data) {
    // Bits 24-27 select an encoder by holding its line low; other chips leave all four high.
    uint32_t select = 0xF;
    // Example: chip 4 clears bit 2, giving select 0xB; the sync device, decoder and EEPROM keep
    // 0xF.
    if (chip >= kChipProgramA && chip <= kChipPreviewB) select &= ~(1u << (chip - kChipProgramA));
    // Example: chip 1 writing 64 to sub-address 9 gives 0x40 | 0x0900 | 0x420000 | 0x0F000000,
    // plus bit 28, which is 0x1F420940.
    uint32_t word = data | static_cast<uint32_t>(subAddress) << 8 |
                    static_cast<uint32_t>(kChips[chip].address) << 16 | select << 24;
    // Any op other than kWrite sets the read bit 29.
    return word | (op == kWrite ? 1u << 28 : 1u << 29);
}

int CIicBus::EngineCommand(int chip, int op, uint8_t subAddress, uint8_t data) {
    // An out-of-range chip sends nothing and returns 0, so this read looks the same as a zero
    // byte.
    if (chip < 0 || chip >= kChipCount) return 0;
    m_port.Write32(qx710::kRegIicCommand, CommandWord(chip, op, subAddress, data));
    // Lets the engine finish before the next command, or before register 416 is read.
    QX710Pause(m_port, 1);
    return op == kRead ? static_cast<int>(m_port.Read32(qx710::kRegIicResult)) : 0;
}

void CIicBus::Pause(int milliseconds) {
    QX710Pause(m_port, milliseconds);
}

int CIicBus::Write(int chip, uint8_t subAddress, const uint8_t* bytes, int length) {
    for (int i = 0; i < length; ++i)
        EngineCommand(chip, kWrite, static_cast<uint8_t>(subAddress + i), bytes[i]);
    return 1;
}

void CIicBus::Read(int chip, uint8_t subAddress, uint8_t* buffer, int length) {
    for (int i = 0; i < length; ++i)
        buffer[i] = static_cast<uint8_t>(EngineCommand(chip, kRead, static_cast<uint8_t>(subAddress + i), 0));
}

// kChips is indexed unchecked, so chip must be 0 to 6. The image starts zero-filled.
CIicDevice::CIicDevice(CIicBus& bus, int chip) : m_bus(bus), m_chip(chip), m_image(kChips[chip].size, 0) {}

void CIicDevice::Load(std::span<const uint8_t> table) {
    for (size_t i = 0; i < m_image.size() && i < table.size(); ++i) m_image[i] = table[i];
}

bool CIicDevice::SetReg(int reg, uint8_t value) {
    if (reg < 0 || static_cast<size_t>(reg) >= m_image.size()) return false;
    m_image[reg] = value;
    m_bus.EngineCommand(m_chip, CIicBus::kWrite, static_cast<uint8_t>(reg), value);
    return true;
}

bool CIicDevice::SetRegMask(int reg, uint8_t clearMask, uint8_t setBits) {
    if (reg < 0 || static_cast<size_t>(reg) >= m_image.size()) return false;
    // Example: the image holds 192 (0xC0) at 8; clearing 0x40 with no set bits sends 128.
    return SetReg(reg, static_cast<uint8_t>((m_image[reg] & ~clearMask) | setBits));
}

uint8_t CIicDevice::ReadReg(int reg) {
    if (reg < 0 || static_cast<size_t>(reg) >= m_image.size()) return 0;
    m_image[reg] = static_cast<uint8_t>(m_bus.EngineCommand(m_chip, CIicBus::kRead, static_cast<uint8_t>(reg), 0));
    return m_image[reg];
}

void CIicDevice::SetDecoderInput(int input) {
    // One row per input 0-2; the columns go to registers 2, 9 and 41.
    static constexpr uint8_t kValues[3][3] = {{192, 64, 0}, {202, 128, 0}, {239, 64, 64}};
    if (input < 0 || input > 2) return;
    SetReg(2, kValues[input][0]);
    SetReg(9, kValues[input][1]);
    SetReg(41, kValues[input][2]);
}

void CIicDevice::SetReg8Mode(bool pal, bool hpllVtr) {
    SetReg(8, pal ? (hpllVtr ? 136 : 128) : (hpllVtr ? 200 : 192));
}

void CIicDevice::SetScaler(bool reduced) {
    const int width = reduced ? 640 : 720;
    const uint8_t values[][2] = {{156, static_cast<uint8_t>(width & 0xFF)}, {157, 2}, {158, 240}, {159, 0},
                                 {160, static_cast<uint8_t>(reduced ? 3 : 1)}, {168, 0}, {169, 4}, {172, 0},
                                 {173, 2}, {176, 0}, {177, 4}, {178, 0}, {179, 4}, {180, 0}};
    for (const auto& [reg, value] : values) SetReg(reg, value);
}

void CIicDevice::SetReg132High(int a, int b) {
    // Example: a=1, b=2 gives (2|4)=6, so 0x60 goes into the high nibble and the low nibble is
    // kept.
    SetRegMask(132, 0xF0, static_cast<uint8_t>(((b | a << 2) & 0x0F) << 4));
}

void CIicDevice::SetReg8Bit6(int v) {
    if (v == 0 || v == 1) SetRegMask(8, 0x40, static_cast<uint8_t>(v << 6));
}

void CIicDevice::SetReg8Bits34(bool on) {
    SetRegMask(8, 0x18, on ? 0x18 : 0);
}

// Source 0 drives bit 7 low for 40 ms and then high; source 1 only sets it high; other values send
// nothing.
void CIicDevice::PulseReg14(int source) {
    if (source == 0) {
        SetRegMask(14, 0x80, 0);
        m_bus.Pause(40);
        SetRegMask(14, 0x80, 0x80);
    } else if (source == 1) {
        SetRegMask(14, 0x80, 0x80);
    }
}

void CIicDevice::SetReg2Mode(int mode) {
    static constexpr uint8_t kModes[3] = {192, 194, 199};
    // A mode outside 0-2 is written raw, truncated to a byte.
    SetReg(2, mode >= 0 && mode <= 2 ? kModes[mode] : static_cast<uint8_t>(mode));
}

void CIicDevice::SetEncoderStandard(int standard, int complement) {
    if (complement == 0 || complement == 1) SetRegMask(97, 0x01, static_cast<uint8_t>(complement));
    // These values match the encoder defaults in DefaultChipTables. A standard other than 0 or 1
    // leaves these registers unchanged.
    if (standard == 0) {
        SetRegMask(40, 0x3F, 25);
        SetRegMask(97, 0x02, 0);
        SetRegMask(98, 0x7F, 67);
        const uint8_t fsc[4] = {0x1F, 0x7C, 0xF0, 0x21};
        for (int i = 0; i < 4; ++i) SetReg(99 + i, fsc[i]);
    } else if (standard == 1) {
        SetRegMask(40, 0x3F, 33);
        SetRegMask(97, 0x02, 0x02);
        SetRegMask(98, 0x7F, 45);
        const uint8_t fsc[4] = {0xCB, 0x8A, 0x09, 0x2A};
        for (int i = 0; i < 4; ++i) SetReg(99 + i, fsc[i]);
    }
}

void CIicDevice::SetEncoderOutput(bool internalSource) {
    // An internal source clears these bits, and an external one sets them.
    SetRegMask(40, 0xC0, internalSource ? 0 : 0xC0);
    SetRegMask(93, 0x40, internalSource ? 0 : 0x40);
    SetRegMask(94, 0x40, internalSource ? 0 : 0x40);
    SetRegMask(98, 0x80, internalSource ? 0 : 0x80);
}

void CIicDevice::SetEncoderFormat(bool yuvRgb, bool cvbsSvideo) {
    SetRegMask(58, 0x08, yuvRgb ? 0 : 0x08);
    SetRegMask(45, 0xC0, cvbsSvideo ? 0 : 0xC0);
}
