/*
 * Implements the chips' byte protocols. The register file takes its pointer from the first written
 * byte and auto-increments it; the encoder hooks register writes to fill its table. The input
 * processor takes a page and a register before data, and the EEPROM collects writes and hands them
 * to its store when the transfer ends.
 */
#include "platform/drivers/iic_chips.h"

namespace platform::drivers {

bool IicRegisterChip::Write(uint8_t byte) {
    if (m_first) {
        m_first = false;
        m_pointer = byte;
        // The pointer persists into a following read transfer, which is how a read chooses its
        // first register.
        return byte < m_regs.size();
    }
    if (m_pointer >= m_regs.size()) return false;
    size_t index = m_pointer++;
    m_regs[index] = byte;
    // Runs after the store, so the hook sees the new value.
    OnRegisterWritten(index);
    return true;
}

uint8_t IicRegisterChip::Read() {
    return m_pointer < m_regs.size() ? m_regs[m_pointer++] : 0xFF;
}

void IicIndirectEncoder::OnRegisterWritten(size_t index) {
    if (index != 13) return;
    uint8_t v = m_regs[13];
    // index + 128 (bit 7 set, bit 5 clear) stores register 14 into the table entry.
    if ((v & 0xE0) == 0x80) m_table[v & 0x1F] = m_regs[14];
}

bool IicInputProcessor::Write(uint8_t byte) {
    switch (m_step++) {
        case 0:
            m_page = byte;
            return m_page < static_cast<int>(m_pages.size());
        case 1:
            m_pointer = byte;
            return true;
        default:
            if (m_page == 0) {
                if (m_pointer >= m_gain.size()) return false;
                m_gain[m_pointer++] = byte;
            } else {
                if (m_pointer >= 256) return false;
                m_pages[static_cast<size_t>(m_page)][m_pointer++] = byte;
            }
            return true;
    }
}

uint8_t IicInputProcessor::Read() {
    if (m_status.empty()) return 0;
    // Status bytes repeat in a cycle: with two bytes, the third read returns the first again.
    return m_status[m_statusIndex++ % m_status.size()];
}

uint8_t IicInputProcessor::PageReg(int page, int reg) const {
    if (page <= 0 || page >= static_cast<int>(m_pages.size()) || reg < 0 || reg > 255) return 0;
    return m_pages[static_cast<size_t>(page)][static_cast<size_t>(reg)];
}

bool IicEeprom::Write(uint8_t byte) {
    if (m_first) {
        m_first = false;
        m_pointer = byte;
        return true;
    }
    // The pointer is eight bits wide, so writes past address 255 wrap to 0.
    m_bytes[m_pointer++] = byte;
    m_dirty = true;
    return true;
}

void IicEeprom::End() {
    // Runs on STOP or a repeated START, so one multi-byte write reaches the store once.
    if (m_dirty && m_store) m_store(m_bytes);
    m_dirty = false;
}

}  // namespace platform::drivers
