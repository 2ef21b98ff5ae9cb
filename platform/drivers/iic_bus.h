// A bit-banged IIC bus seen from the slave side: the master stores one line byte per edge
// (bit 0 data, bit 7 clock) and reads the data line back as the wired AND of its own data
// bit and what the addressed slave drives. START is the data line falling while the clock
// is high, STOP the data line rising while it is high; bits are taken on the rising clock
// edge, most significant first, and the ninth clock is the acknowledge.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

namespace platform::drivers {

// One chip on the bus, addressed by its 8-bit write address.
class IicDevice {
public:
    virtual ~IicDevice() = default;
    virtual void Begin(bool read) {}
    virtual bool Write(uint8_t byte) = 0;  // true: acknowledged
    virtual uint8_t Read() = 0;
    virtual void End() {}  // STOP or a repeated START
};

class IicBus {
public:
    void Attach(uint8_t writeAddress, std::shared_ptr<IicDevice> device) {
        m_devices[writeAddress] = std::move(device);
    }
    IicDevice* Find(uint8_t writeAddress) const {
        auto it = m_devices.find(writeAddress);
        return it == m_devices.end() ? nullptr : it->second.get();
    }
    // The master stores a line byte; returns the line as read back (bit 0).
    uint8_t Drive(uint8_t line);
    uint8_t ReadBack() const { return (m_sda && m_slaveOut) ? 1 : 0; }
    // Transfers that wrote a register: the sub-address and at least one data byte. (A read
    // sends only its sub-address before the repeated START.)
    uint64_t WriteTransfers() const { return m_writeTransfers; }

private:
    enum class Phase { Idle, Address, Writing, Reading, Ignore };
    void OnRise();
    void OnFall();
    void EndTransfer();

    std::map<uint8_t, std::shared_ptr<IicDevice>> m_devices;
    bool m_sda = true;
    bool m_scl = true;
    bool m_slaveOut = true;
    Phase m_phase = Phase::Idle;
    int m_bit = 0;  // clocks seen in the current byte, 0 to 9
    uint8_t m_shift = 0;
    uint8_t m_out = 0;          // byte being sent by the slave
    bool m_masterAcked = true;  // the master wants another byte
    bool m_addressAck = false;  // the ninth clock after the address byte
    IicDevice* m_device = nullptr;
    int m_bytesWritten = 0;  // in the current transfer
    uint64_t m_writeTransfers = 0;
};

}  // namespace platform::drivers
