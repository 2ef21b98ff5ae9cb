/*
 * Drives the keypad remote over a serial line. Connect opens the port, or takes a line already
 * open, and starts a reader whose callback decodes bytes and CTS into virtual keys for the current
 * listener; it then writes a greeting to the display. Disconnect writes a farewell and releases
 * the line. Every display operation writes a short command frame and does nothing while not
 * connected.
 */
#include "playout/keypad_remote.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/serial_port.h"

CKeypadRemote g_keypadRemote;

namespace {
constexpr uint8_t kFirstCode = 0x40;
using namespace keypad_vk;
// Codes 0x40 to 0x67; 0 where the keypad has no key.
constexpr std::array<int, 0x28> kKeys = {
    Left,    Down,    Right,   0,       Numpad0,     Numpad0,     Decimal,     Return,    // 40
    0,       Up,      0,       0,       Numpad0 + 1, Numpad0 + 2, Numpad0 + 3, Return,    // 48
    0,       0,       0,       0,       Numpad0 + 4, Numpad0 + 5, Numpad0 + 6, Add,       // 50
    Delete,  End,     Next,    0,       Numpad0 + 7, Numpad0 + 8, Numpad0 + 9, Add,       // 58
    Insert,  Home,    Prior,   0,       NumLock,     Divide,      Multiply,    Subtract,  // 60
};
// The pause after the commands that are drained before returning.
constexpr auto kSettle = std::chrono::milliseconds(20);
}  // namespace

std::string KeypadDisplayBytes(const std::string& text) {
    std::string bytes = text;
    for (char& c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass through unchanged, since the test is on the unsigned value.
        if (byte < 0x20 || byte == 0x7F) c = ' ';
    }
    return bytes;
}

int KeypadCodeToKey(uint8_t code) {
    // Example: code 0x4C gives kKeys[0x0C], Numpad0 + 1, while 0x3F and 0x68 fall outside the
    // table and give -1.
    if (code < kFirstCode || code >= kFirstCode + kKeys.size()) return -1;
    return kKeys[code - kFirstCode];
}

CKeypadRemote::~CKeypadRemote() { Disconnect(); }

bool CKeypadRemote::Connect(std::string* error) {
    auto port = std::make_unique<platform::CSerialPort>();
    if (!port->Open(platform::SerialDeviceForPort(m_port), error)) return false;
    // RTS is raised only on a port this overload opens; a line passed in directly is used as it
    // is.
    port->SetRts();
    return Connect(std::move(port), error);
}

bool CKeypadRemote::Connect(std::unique_ptr<platform::ISerialLine> line, std::string* error) {
    // Any earlier connection ends first, and the decoder is reset so that a CTS level left from
    // the old line neither hides nor fakes a rising edge.
    Disconnect();
    m_line = std::move(line);
    m_decoder = CKeypadDecoder();
    const bool started = m_reader.Start(
        *m_line,
        [this](const uint8_t* data, size_t size, bool cts) {
            // The listener is read on each delivery, so SetNotifyWindow may change it while
            // connected; with none set, keys are still decoded, which keeps the CTS state current,
            // and then dropped.
            IKeypadListener* listener = m_listener.load();
            m_decoder.Feed(data, size, cts, [listener](int key) {
                if (listener) listener->OnKeypadKey(key);
            });
        },
        error);
    // After a failed start m_open stays false, so Disconnect later does nothing.
    if (!started) {
        m_line.reset();
        return false;
    }
    // Set before the display calls, which return early while it is false.
    m_open = true;
    InitDisplay();
    ClearDisplay();
    CursorOff();
    PrintText("  Miravelltone Tovik Connected!");
    return true;
}

void CKeypadRemote::Disconnect() {
    if (!m_open) return;
    m_reader.Stop();
    ClearDisplay();
    CursorOff();
    // The farewell is written while m_open is still true; the flag is cleared only after the line
    // is released.
    PrintText("Miravelltone Tovik Disconnected!");
    m_line.reset();
    m_open = false;
}

void CKeypadRemote::Send(std::initializer_list<uint8_t> bytes) {
    m_line->Write(bytes.begin(), bytes.size());
}

void CKeypadRemote::InitDisplay() {
    if (!m_open) return;
    Send({0xA0});
    m_line->Drain();
    std::this_thread::sleep_for(kSettle);
}

void CKeypadRemote::ClearDisplay() {
    if (!m_open) return;
    Send({0xA3, 0x01});
    m_line->Drain();
    std::this_thread::sleep_for(kSettle);
}

void CKeypadRemote::SetCursor(int column, int row) {
    if (!m_open) return;
    Send({0xA1, static_cast<uint8_t>(column), static_cast<uint8_t>(row)});
}

void CKeypadRemote::PrintText(const std::string& text) {
    if (!m_open) return;
    // A lead byte, the cleaned text, then a zero byte; the cleaning turns any zero inside the text
    // into a space, so that it cannot end the text early.
    std::string frame = '\xA2' + KeypadDisplayBytes(text);
    frame += '\0';
    m_line->Write(reinterpret_cast<const uint8_t*>(frame.data()), frame.size());
}

void CKeypadRemote::PrintNumber(int value, int width) {
    char text[32];
    // The width is capped at 20, and a width of 0 or less means no padding; e.g. value 42 at width
    // 5 prints three spaces, then 42.
    std::snprintf(text, sizeof text, "%*d", width > 0 ? std::min(width, 20) : 0, value);
    PrintText(text);
}

void CKeypadRemote::CursorOn() {
    if (!m_open) return;
    Send({0xA3, 0x0E});
}

void CKeypadRemote::CursorOff() {
    if (!m_open) return;
    Send({0xA3, 0x0C});
}
