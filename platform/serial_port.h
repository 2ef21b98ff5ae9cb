// A termios serial port: 19200 baud, 8 data bits, no parity, 1 stop bit, no flow control,
// raw bytes. Reading and writing may happen on different threads.
#pragma once

#include <string>

#include "platform/serial_line.h"

namespace platform {

struct SerialLineSettings {
    static constexpr int kBaudRate = 19200;
    static constexpr int kDataBits = 8;
    static constexpr int kParity = 0;  // "No Parity"
    static constexpr int kStopBits = 1;
    static constexpr int kFlowControl = 0;  // "None"
};

// The device of port index n (0 is COM1): a device named for it here or in the environment
// variable TOVIK_COM<n+1>, else /dev/ttyS<n>.
std::string SerialDeviceForPort(int index);
// Names the device of port index n ("" restores /dev/ttyS<n>).
void SetSerialDeviceName(int index, const std::string& device);

class CSerialPort final : public ISerialLine {
public:
    CSerialPort() = default;
    ~CSerialPort() override;
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    // Opens and configures the device; on failure returns false with the reason in *error.
    bool Open(const std::string& device, std::string* error);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    // Raises RTS; refused silently by lines without modem control.
    void SetRts();

    void Write(const uint8_t* data, size_t size) override;
    void Drain() override;
    size_t Read(uint8_t* buffer, size_t capacity, int timeoutMs) override;
    bool IsCtsSet() override;
    using ISerialLine::Write;

private:
    int m_fd = -1;
};

}  // namespace platform
