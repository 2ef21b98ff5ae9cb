// The chips on the overlay board's IIC buses.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/drivers/iic_bus.h"

namespace platform::drivers {

// A register file: [register, data, data...] with auto-increment; reads continue from the
// register pointer. Registers past the end are not acknowledged.
class IicRegisterChip : public IicDevice {
public:
    explicit IicRegisterChip(size_t registers) : m_regs(registers, 0) {}
    void Begin(bool read) override { m_first = !read; }
    bool Write(uint8_t byte) override;
    uint8_t Read() override;
    uint8_t Reg(size_t index) const { return index < m_regs.size() ? m_regs[index] : 0xFF; }
    size_t Size() const { return m_regs.size(); }

protected:
    virtual void OnRegisterWritten(size_t index) {}
    std::vector<uint8_t> m_regs;
    size_t m_pointer = 0;
    bool m_first = true;
};

// The digital encoder on the second bus: a register file whose register 13 also latches
// register 14 into an indirect table (index + 160 selects, index + 128 stores).
class IicIndirectEncoder final : public IicRegisterChip {
public:
    IicIndirectEncoder() : IicRegisterChip(16) {}
    uint8_t TableEntry(size_t index) const { return index < m_table.size() ? m_table[index] : 0; }

private:
    void OnRegisterWritten(size_t index) override;
    std::array<uint8_t, 32> m_table{};
};

// The video input processor: [page, register, data...]; page 0 is the 768-byte gain
// table, the other pages hold 256 registers. Its read address gives status bytes.
class IicInputProcessor final : public IicDevice {
public:
    explicit IicInputProcessor(std::vector<uint8_t> status) : m_status(std::move(status)) {}
    void Begin(bool read) override {
        m_step = 0;
        m_read = read;
    }
    bool Write(uint8_t byte) override;
    uint8_t Read() override;
    uint8_t PageReg(int page, int reg) const;
    uint8_t Gain(int index) const { return m_gain[static_cast<size_t>(index)]; }

private:
    std::array<uint8_t, 768> m_gain{};
    std::array<std::array<uint8_t, 256>, 8> m_pages{};
    std::vector<uint8_t> m_status;
    size_t m_statusIndex = 0;
    int m_step = 0;
    int m_page = 0;
    size_t m_pointer = 0;
    bool m_read = false;
};

// The settings EEPROM: [address, data...] writes, address pointer for reads (random read
// through a repeated START). Written bytes go to the store when the transfer ends.
class IicEeprom final : public IicDevice {
public:
    using Store = std::function<void(const std::array<uint8_t, 256>&)>;
    IicEeprom(const std::array<uint8_t, 256>& image, Store store)
        : m_bytes(image), m_store(std::move(store)) {}
    void Begin(bool read) override { m_first = !read; }
    bool Write(uint8_t byte) override;
    uint8_t Read() override { return m_bytes[m_pointer++ & 0xFF]; }
    void End() override;
    uint8_t Byte(int address) const { return m_bytes[static_cast<size_t>(address) & 0xFF]; }

private:
    std::array<uint8_t, 256> m_bytes;
    Store m_store;
    uint8_t m_pointer = 0;
    bool m_first = true;
    bool m_dirty = false;
};

}  // namespace platform::drivers
