/*
 * Runs a reader thread that keeps calling Read on the line with a 10 ms timeout into a 256-byte
 * buffer. Each result goes to the callback with the CTS state, even when no bytes came. This
 * continues until Stop sets the flag and joins the thread.
 */
#include "platform/serial_reader.h"

#include <array>
#include <system_error>

#include "platform/thread_priority.h"

namespace platform {

bool CSerialReader::Start(ISerialLine& line, Callback callback, std::string* error) {
    // Joining any earlier reader first means a restart never assigns over a joinable std::thread,
    // which would terminate the program.
    Stop();
    // Stop leaves the flag true, so it is cleared only after the join.
    m_stop = false;
    try {
        // `line` is captured by reference and must outlive the thread until Stop.
        m_thread = std::thread([this, &line, callback = std::move(callback)] {
            SetCurrentThreadPriority(ThreadPriority::Idle);
            std::array<uint8_t, kBufferSize> buffer{};
            while (!m_stop) {
                const size_t n = line.Read(buffer.data(), buffer.size(), kTimeoutMs);
                callback(buffer.data(), n, line.IsCtsSet());
            }
        });
    } catch (const std::system_error& e) {
        if (error) *error = e.what();
        return false;
    }
    return true;
}

void CSerialReader::Stop() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
}

}  // namespace platform
