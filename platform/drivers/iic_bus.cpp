/*
 * Decodes the master's line bytes into IIC bus events for the attached chips. Drive detects START
 * and STOP from data changes while the clock stays high, and otherwise passes clock edges on.
 * OnRise samples bits, and OnFall finishes bytes, addresses a chip, acknowledges and shifts out
 * read data. EndTransfer closes the transfer and tells the chip.
 */
#include "platform/drivers/iic_bus.h"

namespace platform::drivers {

uint8_t IicBus::Drive(uint8_t line) {
    bool sda = line & 0x01;
    bool scl = line & 0x80;
    // Both clocks high with the data changing is START or STOP; the clock-edge branches run only
    // when the clock itself moved.
    if (scl && m_scl && sda != m_sda) {
        if (!sda) {  // START (or a repeated START)
            EndTransfer();
            m_phase = Phase::Address;
            m_bit = 0;
            m_shift = 0;
        } else {  // STOP
            EndTransfer();
        }
    } else if (scl && !m_scl) {
        // The new data level is stored before OnRise, so the sampled bit is the one driven with
        // the rising edge.
        m_sda = sda;
        m_scl = scl;
        OnRise();
    } else if (!scl && m_scl) {
        m_sda = sda;
        m_scl = scl;
        OnFall();
    }
    m_sda = sda;
    m_scl = scl;
    return ReadBack();
}

void IicBus::EndTransfer() {
    if (m_phase == Phase::Writing && m_bytesWritten >= 2) ++m_writeTransfers;
    m_bytesWritten = 0;
    // EndTransfer also runs on a repeated START, so the chip's End comes before the next address
    // byte.
    if (m_device) m_device->End();
    m_device = nullptr;
    m_phase = Phase::Idle;
    m_slaveOut = true;
    m_bit = 0;
}

void IicBus::OnRise() {
    if (m_phase == Phase::Idle || m_phase == Phase::Ignore) return;
    if (m_bit < 8) {
        if (m_phase != Phase::Reading) m_shift = static_cast<uint8_t>(m_shift << 1 | m_sda);
        ++m_bit;
    } else if (m_bit == 8) {
        // After the address the slave acknowledges; after a data byte read, the master.
        if (m_phase == Phase::Reading && !m_addressAck) m_masterAcked = !m_sda;
        m_bit = 9;
    }
}

void IicBus::OnFall() {
    if (m_phase == Phase::Idle || m_phase == Phase::Ignore) return;
    if (m_bit == 8) {
        // Eight bits are in: the slave answers on the ninth clock.
        if (m_phase == Phase::Address) {
            uint8_t address = m_shift;
            // The read bit is masked off before lookup: address 0xA9 finds the chip attached at
            // 0xA8.
            m_device = Find(address & 0xFE);
            if (!m_device) {
                m_phase = Phase::Ignore;
                m_slaveOut = true;
                return;
            }
            bool read = address & 1;
            m_device->Begin(read);
            m_phase = read ? Phase::Reading : Phase::Writing;
            m_masterAcked = true;
            m_addressAck = true;
            // Pulling the line low is the acknowledge.
            m_slaveOut = false;
        } else if (m_phase == Phase::Writing) {
            ++m_bytesWritten;
            // A byte the chip refuses leaves the line released, which the master reads as no
            // acknowledge.
            m_slaveOut = !m_device->Write(m_shift);
        } else {
            m_slaveOut = true;  // the master acknowledges
        }
        m_shift = 0;
    } else if (m_bit == 9) {
        m_bit = 0;
        m_addressAck = false;
        m_shift = 0;
        // After the master's acknowledge the next byte's top bit is driven at once; without it the
        // slave stays silent until STOP or START.
        if (m_phase == Phase::Reading && m_masterAcked) {
            m_out = m_device->Read();
            m_slaveOut = m_out & 0x80;
        } else {
            m_slaveOut = true;
            if (m_phase == Phase::Reading) m_phase = Phase::Ignore;
        }
    } else if (m_phase == Phase::Reading && m_bit > 0) {
        // Falls after rising edges 1 to 7 drive bits 6 down to 0: with 0xA5 being sent, m_bit 1
        // drives bit 6, which is 0.
        m_slaveOut = (m_out >> (7 - m_bit)) & 1;
    }
}

}  // namespace platform::drivers
