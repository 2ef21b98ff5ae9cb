// A thread that reads a serial line until stopped: each turn waits briefly for input and
// hands what came (possibly nothing) and the CTS state to a callback. Stopping joins it; it
// never suspends or blocks any other thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "platform/serial_line.h"

namespace platform {

class CSerialReader {
public:
    static constexpr size_t kBufferSize = 256;
    static constexpr int kTimeoutMs = 10;
    using Callback = std::function<void(const uint8_t* data, size_t size, bool cts)>;

    CSerialReader() = default;
    ~CSerialReader() { Stop(); }
    CSerialReader(const CSerialReader&) = delete;
    CSerialReader& operator=(const CSerialReader&) = delete;

    // Starts reading `line` at idle priority; false with the reason when no thread starts.
    bool Start(ISerialLine& line, Callback callback, std::string* error);
    void Stop();
    bool IsRunning() const { return m_thread.joinable(); }

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

}  // namespace platform
