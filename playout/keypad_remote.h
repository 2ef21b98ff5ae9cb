// The serial keypad remote: a keypad with a four-line, twenty-column LCD and a GPI trigger
// on CTS. Key bytes and GPI rising edges become virtual keys handed to a listener (the on-air
// bar, through the window system); the bar writes the LCD through the operations here.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/serial_line.h"
#include "platform/serial_reader.h"

// Windows virtual-key codes the keypad sends.
namespace keypad_vk {
inline constexpr int Return = 0x0D, Prior = 0x21, Next = 0x22, End = 0x23, Home = 0x24,
                     Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28, Insert = 0x2D,
                     Delete = 0x2E, Numpad0 = 0x60, Multiply = 0x6A, Add = 0x6B,
                     Subtract = 0x6D, Decimal = 0x6E, Divide = 0x6F, NumLock = 0x90;
}  // namespace keypad_vk

// The virtual key of a keypad code: 0 for codes without a key; -1 for bytes that are no key.
int KeypadCodeToKey(uint8_t code);

// The bytes of a text as the display takes them: CP949 as it is, every control character
// (which the display would take as the end of the text or as part of a command) a space.
std::string KeypadDisplayBytes(const std::string& text);

// Receives the keys, on the reader thread.
class IKeypadListener {
public:
    virtual ~IKeypadListener() = default;
    virtual void OnKeypadKey(int virtualKey) = 0;
};

// Turns what the reader reads into keys: key bytes in order, then a GPI rising edge as Return.
class CKeypadDecoder {
public:
    template <class Post>
    void Feed(const uint8_t* data, size_t size, bool cts, Post&& post) {
        for (size_t i = 0; i < size; ++i) {
            const int key = KeypadCodeToKey(data[i]);
            if (key >= 0) post(key);
        }
        if (cts && !m_cts) post(keypad_vk::Return);
        m_cts = cts;
    }

private:
    bool m_cts = false;
};

class CKeypadRemote {
public:
    CKeypadRemote() = default;
    ~CKeypadRemote();
    CKeypadRemote(const CKeypadRemote&) = delete;
    CKeypadRemote& operator=(const CKeypadRemote&) = delete;

    void SetPort(int index) { m_port = index; }
    int GetPort() const { return m_port; }
    void SetNotifyWindow(IKeypadListener* listener) { m_listener.store(listener); }
    bool IsConnected() const { return m_open; }

    // Opens the configured port; false with the reason in *error when it cannot be opened.
    bool Connect(std::string* error);
    // Connects over a line already open (the port, or a test's line).
    bool Connect(std::unique_ptr<platform::ISerialLine> line, std::string* error);
    void Disconnect();

    void InitDisplay();
    void ClearDisplay();
    void SetCursor(int column, int row);
    void PrintText(const std::string& text);
    void PrintNumber(int value, int width);
    void CursorOn();
    void CursorOff();

private:
    void Send(std::initializer_list<uint8_t> bytes);

    int m_port = 0;
    bool m_open = false;
    std::unique_ptr<platform::ISerialLine> m_line;
    std::atomic<IKeypadListener*> m_listener{nullptr};
    CKeypadDecoder m_decoder;  // the reader thread's
    platform::CSerialReader m_reader;
};

extern CKeypadRemote g_keypadRemote;
