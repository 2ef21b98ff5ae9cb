// Access to a mapped register block. Stores that start a blit, feed the host-data window or
// move an IIC line act at once, so a board library never stores through the raw pointer
// of a simulated board.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::drivers {

class RegisterPort {
public:
    virtual ~RegisterPort() = default;
    virtual uint8_t Read8(uint32_t offset) = 0;
    // By default two byte reads, low byte first.
    virtual uint16_t Read16(uint32_t offset) {
        return static_cast<uint16_t>(Read8(offset) | Read8(offset + 1) << 8);
    }
    virtual uint32_t Read32(uint32_t offset) = 0;
    virtual void Write8(uint32_t offset, uint8_t value) = 0;
    virtual void Write16(uint32_t offset, uint16_t value) = 0;
    virtual void Write32(uint32_t offset, uint32_t value) = 0;
    // Consecutive 32-bit stores starting at offset (a string move into a window); by
    // default one store after the other.
    virtual void WriteBurst32(uint32_t offset, const uint32_t* values, size_t count) {
        for (size_t i = 0; i < count; ++i)
            Write32(offset + static_cast<uint32_t>(i) * 4, values[i]);
    }
    // false when the chips behind the bus need no settling time (a simulated board in
    // fast mode): bus timing waits may then be skipped.
    virtual bool WantsBusTiming() const = 0;
};

// The port of a register block that the driver mapped; null for memory it does not know.
RegisterPort* FindRegisterPort(const void* registers);

// Plain stores through a mapped pointer, for register blocks that have no port.
class RawRegisterPort final : public RegisterPort {
public:
    explicit RawRegisterPort(void* base) : m_base(static_cast<volatile uint8_t*>(base)) {}
    uint8_t Read8(uint32_t offset) override { return m_base[offset]; }
    uint16_t Read16(uint32_t offset) override {
        return *reinterpret_cast<volatile uint16_t*>(m_base + offset);
    }
    uint32_t Read32(uint32_t offset) override {
        return *reinterpret_cast<volatile uint32_t*>(m_base + offset);
    }
    void Write8(uint32_t offset, uint8_t value) override { m_base[offset] = value; }
    void Write16(uint32_t offset, uint16_t value) override {
        *reinterpret_cast<volatile uint16_t*>(m_base + offset) = value;
    }
    void Write32(uint32_t offset, uint32_t value) override {
        *reinterpret_cast<volatile uint32_t*>(m_base + offset) = value;
    }
    void WriteBurst32(uint32_t offset, const uint32_t* values, size_t count) override {
        auto* dst = reinterpret_cast<volatile uint32_t*>(m_base + offset);
        for (size_t i = 0; i < count; ++i) dst[i] = values[i];
    }
    bool WantsBusTiming() const override { return true; }

private:
    volatile uint8_t* m_base;
};

}  // namespace platform::drivers
