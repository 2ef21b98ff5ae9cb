// The automation line's frames: code, sequence byte, 16-bit little-endian parameters, the low
// byte of the sum of the bytes before it, then four FF bytes. Four FF bytes in a row
// synchronise the receiver; the trailer of one frame synchronises the next.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace automation {

enum Code : uint8_t {
    kStatus = 0x00,
    kPlayRange = 0x10,
    kStopRange = 0x11,
    kPrepare = 0x20,
    kTakeIn = 0x30,
    kTakeOut = 0x31,
    kCutIn = 0x32,
    kClear = 0x33,
    kReplyState = 0x70,
    kFramingError = 0x71,
    kOutOfRange = 0x72,
    kBusy = 0x73,
};

// Parameters a command carries; -1 for a code that is no command.
int ParameterCount(uint8_t code);

std::vector<uint8_t> BuildFrame(uint8_t code, uint8_t sequence, const std::vector<int>& values);

struct Command {
    uint8_t code = 0;
    uint8_t sequence = 0;
    int count = 0;
    std::array<int16_t, 4> values{};
};

// Byte-by-byte receiver. A whole frame with a good checksum is handed to `execute`; a framing
// error asks `error` for the 0x71 reply, at most once per synchronisation.
class CFrameReceiver {
public:
    template <class Execute, class Error>
    void ReceiveByte(uint8_t byte, Execute&& execute, Error&& error) {
        m_ffRun = byte == 0xFF ? m_ffRun + 1 : 0;
        if (m_ffRun >= 4) {
            if (m_ffRun == 4) {
                if (m_position > 0) Fail(error);
                m_position = 0;
                m_sum = 0;
                m_replyState = kReplyState;
            }
            return;  // further FF after a synchronisation are idle fill
        }
        if (m_position < 0) {
            if (byte != 0xFF) Fail(error);
            return;
        }
        if (m_position == 0 && byte == 0xFF) return;  // the start of the next trailer
        if (m_position == 0) {
            const int count = ParameterCount(byte);
            if (count < 0) return Fail(error);
            m_command = Command{};
            m_command.code = byte;
            m_command.count = count;
            m_length = 3 + 2 * count;
        } else if (m_position == 1) {
            m_command.sequence = byte;
        } else if (m_position < m_length - 1) {
            const int index = (m_position - 2) / 2;
            if (m_position % 2 == 0)
                m_low = byte;
            else
                m_command.values[index] = static_cast<int16_t>(m_low | (byte << 8));
        } else {
            const bool good = byte == (m_sum & 0xFF);
            m_position = -1;
            if (good)
                execute(m_command);
            else
                Fail(error);
            return;
        }
        m_sum += byte;
        ++m_position;
    }

    bool IsSynchronised() const { return m_position >= 0; }
    // Sends `code` as an error reply when no error was sent since the last synchronisation.
    template <class Error>
    void ReportError(uint8_t code, Error&& error) {
        if (m_replyState == kReplyState) {
            m_replyState = code;
            error(code);
        }
    }
    // Waits for the next synchronisation, as after an error.
    void Unsynchronise() { m_position = -1; }
    // Starts synchronised, ready for a frame.
    void Reset() {
        m_position = 0;
        m_sum = 0;
        m_ffRun = 0;
        m_replyState = kReplyState;
    }

private:
    template <class Error>
    void Fail(Error&& error) {
        ReportError(kFramingError, error);
        m_position = -1;
    }

    int m_position = -1;
    int m_length = 0;
    unsigned m_sum = 0;
    int m_ffRun = 0;
    uint8_t m_low = 0;
    uint8_t m_replyState = kReplyState;
    Command m_command;
};

}  // namespace automation
