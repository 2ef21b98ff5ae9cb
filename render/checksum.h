// Running checksums fed one byte at a time. CCrc32 is not zlib's CRC-32: no inversion and an
// arithmetic shift. Font ids stored in documents are made with it, so it must stay as it is.
#pragma once

#include <cstddef>
#include <cstdint>

class CChecksum {
public:
    CChecksum() = default;
    explicit CChecksum(int32_t start) : m_value(start) {}
    virtual ~CChecksum() = default;

    virtual void Update(uint8_t byte) = 0;
    // Feeds the bytes in order; returns the value.
    int32_t UpdateBuffer(const void* data, size_t length);
    int32_t GetValue() const { return m_value; }

protected:
    int32_t m_value = 0;
};

// CCITT polynomial 0x1021, most significant bit first, the byte entering the low end.
class CCrc16 : public CChecksum {
public:
    using CChecksum::CChecksum;
    void Update(uint8_t byte) override;
};

// Reflected polynomial 0xEDB88320 with the register shifted as a signed value.
class CCrc32 : public CChecksum {
public:
    using CChecksum::CChecksum;
    void Update(uint8_t byte) override;
};
