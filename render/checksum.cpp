/*
 * Builds the CRC-16 and CRC-32 lookup tables at compile time and runs the two byte-at-a-time
 * updates over them. UpdateBuffer feeds each byte in order through the virtual Update, so one loop
 * serves both checksums.
 */
#include "render/checksum.h"

#include <array>

namespace {

constexpr std::array<uint16_t, 256> MakeCrc16Table() {
    std::array<uint16_t, 256> t{};
    for (unsigned i = 0; i < 256; ++i) {
        // The byte is placed at the high end of the 16-bit register. Eight shifts each fold in
        // 0x1021 when the top bit falls out.
        unsigned r = i << 8;
        for (int k = 0; k < 8; ++k) r = (r & 0x8000) ? (r << 1) ^ 0x1021 : r << 1;
        t[i] = static_cast<uint16_t>(r);
    }
    return t;
}

constexpr std::array<uint32_t, 256> MakeCrc32Table() {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t r = i;
        // In the reflected form, the low bit is tested and the register shifts right.
        for (int k = 0; k < 8; ++k) r = (r & 1) ? (r >> 1) ^ 0xEDB88320u : r >> 1;
        t[i] = r;
    }
    return t;
}

constexpr auto kCrc16Table = MakeCrc16Table();
constexpr auto kCrc32Table = MakeCrc32Table();
// Fixes the entry for byte 1 of each table, so a change to either generator fails to compile.
static_assert(kCrc16Table[1] == 0x1021 && kCrc32Table[1] == 0x77073096);

}  // namespace

int32_t CChecksum::UpdateBuffer(const void* data, size_t length) {
    const auto* p = static_cast<const uint8_t*>(data);
    // A zero length returns the current value unchanged.
    for (size_t i = 0; i < length; ++i) Update(p[i]);
    return m_value;
}

void CCrc16::Update(uint8_t byte) {
    // value = T[high byte] ^ (low byte << 8) ^ b, in 16 bits
    const uint32_t v = static_cast<uint16_t>(m_value);
    m_value = static_cast<uint16_t>(kCrc16Table[(v >> 8) & 0xFF] ^ ((v & 0xFF) << 8) ^ byte);
}

void CCrc32::Update(uint8_t byte) {
    // value = T[(value ^ b) & 0xFF] ^ (value >> 8), the shift replicating the sign bit
    const uint32_t index = (static_cast<uint32_t>(m_value) ^ byte) & 0xFF;
    m_value = static_cast<int32_t>(kCrc32Table[index] ^ static_cast<uint32_t>(m_value >> 8));
}
