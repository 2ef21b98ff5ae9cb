// A serial line as the keypad, the automation peer and the channel mixer use it: bytes out,
// bytes in with a short wait, the CTS input and the output drain. The port and test fakes
// implement it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class ISerialLine {
public:
    virtual ~ISerialLine() = default;
    virtual void Write(const uint8_t* data, size_t size) = 0;
    // Returns once everything written has left the port.
    virtual void Drain() = 0;
    // Waits up to timeoutMs for input, then reads at most capacity bytes of what is queued.
    // Errors read as 0 bytes.
    virtual size_t Read(uint8_t* buffer, size_t capacity, int timeoutMs) = 0;
    // The CTS input; false where the line has none.
    virtual bool IsCtsSet() = 0;

    void Write(const std::vector<uint8_t>& bytes) { Write(bytes.data(), bytes.size()); }
};

}  // namespace platform
