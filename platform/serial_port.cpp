/*
 * Opens a tty device as a raw 19200-baud, 8N1 line without flow control and maps ISerialLine's
 * writes, timed reads, drain and CTS onto its descriptor; on a closed port each call does nothing
 * or reads as nothing. Port indices map to device names through a table set at run time, then a
 * TOVIK_COM environment variable, then /dev/ttyS. The table is shared across threads under
 * g_namesLock.
 */
#include "platform/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

namespace platform {

namespace {
std::mutex g_namesLock;
std::map<int, std::string>& NamedDevices() {
    static std::map<int, std::string> names;
    return names;
}
}  // namespace

std::string SerialDeviceForPort(int index) {
    {
        std::lock_guard<std::mutex> lock(g_namesLock);
        auto it = NamedDevices().find(index);
        if (it != NamedDevices().end()) return it->second;
    }
    // The variable is numbered from 1 like COM names: index 0 reads TOVIK_COM1 and otherwise falls
    // back to /dev/ttyS0.
    const std::string variable = "TOVIK_COM" + std::to_string(index + 1);
    if (const char* named = std::getenv(variable.c_str()); named && *named) return named;
    return "/dev/ttyS" + std::to_string(index);
}

void SetSerialDeviceName(int index, const std::string& device) {
    std::lock_guard<std::mutex> lock(g_namesLock);
    if (device.empty())
        NamedDevices().erase(index);
    else
        NamedDevices()[index] = device;
}

CSerialPort::~CSerialPort() {
    Close();
}

bool CSerialPort::Open(const std::string& device, std::string* error) {
    Close();
    // O_NOCTTY keeps the device from becoming the controlling terminal of the process.
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = device + ": " + std::strerror(errno);
        return false;
    }
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0) {
        if (error) *error = device + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    ::cfmakeraw(&tio);
    // Hardware flow control is cleared along with size, parity and two stop bits; then 8 bits,
    // ignoring modem control lines (CLOCAL) and enabling the receiver are set.
    tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    // With VMIN and VTIME both 0, read returns at once with whatever is queued, possibly nothing;
    // the waiting is done by poll in Read.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    ::cfsetispeed(&tio, B19200);
    ::cfsetospeed(&tio, B19200);
    if (::tcsetattr(fd, TCSANOW, &tio) != 0) {
        if (error) *error = device + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void CSerialPort::Close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

void CSerialPort::SetRts() {
    if (m_fd < 0) return;
    int bits = TIOCM_RTS;
    ::ioctl(m_fd, TIOCMBIS, &bits);
}

void CSerialPort::Write(const uint8_t* data, size_t size) {
    if (m_fd < 0) return;
    while (size > 0) {
        // A partial write is continued from where it stopped, and EINTR retries the same chunk.
        const ssize_t n = ::write(m_fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // a dead line drops what it cannot take
        data += n;
        size -= static_cast<size_t>(n);
    }
}

void CSerialPort::Drain() {
    if (m_fd >= 0) ::tcdrain(m_fd);
}

size_t CSerialPort::Read(uint8_t* buffer, size_t capacity, int timeoutMs) {
    if (m_fd < 0 || capacity == 0) return 0;
    pollfd p{m_fd, POLLIN, 0};
    // A negative timeout is clamped to 0, which makes poll only check for input without waiting.
    if (::poll(&p, 1, std::max(timeoutMs, 0)) <= 0 || !(p.revents & POLLIN)) {
        // A hung-up line keeps reporting at once: wait out the timeout instead of spinning.
        if (p.revents & (POLLHUP | POLLERR)) ::poll(nullptr, 0, std::max(timeoutMs, 0));
        return 0;
    }
    const ssize_t n = ::read(m_fd, buffer, capacity);
    if (n > 0) return static_cast<size_t>(n);
    ::poll(nullptr, 0, std::max(timeoutMs, 0));  // end of line or error: no spin
    return 0;
}

bool CSerialPort::IsCtsSet() {
    if (m_fd < 0) return false;
    int bits = 0;
    if (::ioctl(m_fd, TIOCMGET, &bits) != 0) return false;
    return (bits & TIOCM_CTS) != 0;
}

}  // namespace platform
