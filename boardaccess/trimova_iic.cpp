// The bit-banged IIC bus of the overlay board and the writers for its chips. Line byte:
// bit 0 data, bit 7 clock; the data line reads back at line offset + 1.
#include <chrono>
#include <thread>
#include <vector>

#include "boardaccess/trimova_board.h"

namespace {

// The counter frequency, queried once for the module.
int64_t CounterFrequency() {
    // Ticks per second, taken from the ratio in steady_clock's period and computed on the first
    // call only.
    static const int64_t frequency =
        std::chrono::steady_clock::period::den / std::chrono::steady_clock::period::num;
    return frequency;
}

}  // namespace

void CTrimovaBoard::WaitMicroseconds(int n) {
    // Returns at once for n of zero or less, or when the port does not want bus timing; without a
    // port it still waits. With nanosecond ticks, n = 10 gives 10 * 1e9 / 1e6 = 10000 ticks. Waits
    // above 2000 µs sleep until 500 µs before the deadline and spin the rest.
    if (n <= 0 || (m_port && !m_port->WantsBusTiming())) return;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline =
        Clock::now() + Clock::duration(static_cast<int64_t>(n) * CounterFrequency() / 1000000);
    // Long waits sleep most of the way; the tail spins for precision.
    if (n > 2000) std::this_thread::sleep_until(deadline - std::chrono::microseconds(500));
    while (Clock::now() < deadline) {
    }
}

// Each line write is followed by an m_nIicDelay wait, so bit timing follows that field.
void CTrimovaBoard::Line(int value) {
    if (m_port) m_port->Write8(static_cast<uint32_t>(m_nIicLine), static_cast<uint8_t>(value));
    WaitMicroseconds(m_nIicDelay);
}

int CTrimovaBoard::LineIn() {
    // Without a port the data line reads as 1, which IicAckClock counts as no acknowledgment.
    return m_port ? m_port->Read8(static_cast<uint32_t>(m_nIicLine + 1)) & 1 : 1;
}

void CTrimovaBoard::IicStart() {
    // Data goes low while the clock is high (129 then 128), then the clock goes low.
    for (int v : {1, 129, 128, 128, 0}) Line(v);
}

void CTrimovaBoard::IicStop() {
    // Data rises while the clock is high, the line is left with only data high, and there is a 1
    // ms pause.
    for (int v : {0, 128, 128, 129}) Line(v);
    if (m_port) m_port->Write8(static_cast<uint32_t>(m_nIicLine), 1);
    WaitMicroseconds(1000);
}

void CTrimovaBoard::IicSendOne() {
    for (int v : {1, 129, 129, 1}) Line(v);
}

void CTrimovaBoard::IicSendZero() {
    for (int v : {0, 128, 128, 0}) Line(v);
}

int CTrimovaBoard::IicAckClock() {
    // The data line is released for the ninth clock so the slave's answer can be read.
    auto edge = [this](int v) {
        if (m_port) m_port->Write8(static_cast<uint32_t>(m_nIicLine), static_cast<uint8_t>(v));
        WaitMicroseconds(100);
    };
    edge(1);
    edge(129);
    // A low data line during the ninth clock means the slave acknowledged.
    int acknowledged = LineIn() == 0;
    edge(129);
    edge(1);
    // The failure flag stays set until TakeIicFailure reads and clears it.
    if (!acknowledged) m_bIicFailed = true;
    return acknowledged;
}

int CTrimovaBoard::IicReadBit() {
    Line(1);
    Line(129);
    Line(129);
    // Sampled while the clock is high.
    int bit = LineIn();
    WaitMicroseconds(m_nIicDelay);
    Line(1);
    return bit;
}

void CTrimovaBoard::IicSendBits(int byte) {
    // Most significant bit first.
    for (int i = 7; i >= 0; --i) {
        if (byte >> i & 1)
            IicSendOne();
        else
            IicSendZero();
    }
}

int CTrimovaBoard::IicReadBits() {
    int v = 0;
    // Most significant bit first: bits 1,0,1,0,0,0,0,1 give 0xA1.
    for (int i = 0; i < 8; ++i) v = v << 1 | IicReadBit();
    return v;
}

int CTrimovaBoard::IicWriteByte(int byte) {
    IicSendBits(byte);
    return IicAckClock();
}

int CTrimovaBoard::IicReadByte() {
    int v = IicReadBits();
    // Each read ends with a NACK, so every read fetches one byte.
    IicNack();
    return v;
}

void CTrimovaBoard::IicNack() {
    IicSendOne();
}

bool CTrimovaBoard::TakeIicFailure() {
    bool failed = m_bIicFailed;
    m_bIicFailed = false;
    return failed;
}

// Stops at the first byte that is not acknowledged but still sends Stop to release the bus.
// Answers 1 only when every byte was acknowledged; an empty list sends only Start and Stop and
// answers 1.
int CTrimovaBoard::TransferBytes(const int* bytes, size_t count) {
    IicStart();
    int ok = 1;
    for (size_t i = 0; i < count; ++i) {
        if (!IicWriteByte(bytes[i])) {
            ok = 0;  // the chip is gone or refused: end the transfer here
            break;
        }
    }
    IicStop();
    return ok;
}

int CTrimovaBoard::Write4EOnBus(int line, int reg, int value) {
    // The line offset is switched only for this write and restored afterwards.
    int saved = m_nIicLine;
    m_nIicLine = line;
    int ok = IicWrite4E(reg, value);
    m_nIicLine = saved;
    return ok;
}

int CTrimovaBoard::EepromRead(int address) {
    // The EEPROM uses a bit delay of 20. The delay is set back to 10 afterwards, not to any
    // earlier value.
    m_nIicDelay = 20;
    IicStart();
    // Sends the device byte and address, then a repeated Start and the read byte. && skips the
    // address when the first byte is refused.
    int ok = IicWriteByte(0xA8) && IicWriteByte(address & 0xFF);
    int v = 0xFF;
    if (ok) {
        IicStart();
        ok = IicWriteByte(0xA9);
        if (ok) v = IicReadByte();
    }
    IicStop();
    m_nIicDelay = 10;
    // A 5 ms pause follows every EEPROM access, successful or not.
    WaitMicroseconds(5000);
    return ok ? v : 0xFF;
}

int CTrimovaBoard::EepromWrite(int address, int value) {
    m_nIicDelay = 20;
    int ok = Transfer({0xA8, address & 0xFF, value & 0xFF});
    m_nIicDelay = 10;
    WaitMicroseconds(5000);
    return ok;
}

int CTrimovaBoard::IicWriteB0(int page, int reg, int value) {
    return Transfer({0xB0, page & 0xFF, reg & 0xFF, value & 0xFF});
}

int CTrimovaBoard::IicWrite4E(int reg, int value) {
    return Transfer({0x4E, reg & 0xFF, value & 0xFF});
}

int CTrimovaBoard::IicWrite4EIndirect(int index, int value) {
    // For index 2, register 13 gets 162 and the value, then 130, then 162, each followed by 10 ms.
    // &= runs every step and answers 0 if any step was refused.
    int ok = Transfer({0x4E, 13, (index + 160) & 0xFF, value & 0xFF});
    WaitMicroseconds(10000);
    ok &= IicWrite4E(13, index + 128);
    WaitMicroseconds(10000);
    ok &= IicWrite4E(13, index + 160);
    WaitMicroseconds(10000);
    return ok;
}

int CTrimovaBoard::IicWrite4C(int reg, int value) {
    int ok = Transfer({0x4C, reg & 0xFF, value & 0xFF});
    WaitMicroseconds(m_nIicDelay);
    return ok;
}

int CTrimovaBoard::IicWrite88(int reg, int value) {
    return Transfer({0x88, reg & 0xFF, value & 0xFF});
}

int CTrimovaBoard::IicWrite88Tcg81(int reg, int value) {
    return IicWrite88(reg, value);
}

int CTrimovaBoard::IicWrite4A(int reg, int value) {
    return Transfer({0x4A, reg & 0xFF, value & 0xFF});
}

int CTrimovaBoard::IicWrite42(int reg, int value) {
    return Transfer({0x42, reg & 0xFF, value & 0xFF});
}

int CTrimovaBoard::WriteB0Page2Reg7(int value) {
    return IicWriteB0(2, 7, value);
}

int CTrimovaBoard::ReadBoardReg(int index) {
    // Board registers are 4 bytes apart, and the index is masked first, so index 257 reads offset
    // 4. Without a port the read gives 0.
    return m_port ? m_port->Read8(static_cast<uint32_t>(index & 0xFF) * 4) : 0;
}

void CTrimovaBoard::WriteBoardReg(int index, int value) {
    if (m_port)
        m_port->Write8(static_cast<uint32_t>(index & 0xFF) * 4, static_cast<uint8_t>(value));
}

void CTrimovaBoard::SetModeByte(int value) {
    if (m_port) m_port->Write8(128, static_cast<uint8_t>(value));
}

void CTrimovaBoard::ClearControl124() {
    if (m_port) m_port->Write8(124, 0);
}

void CTrimovaBoard::SetControl124() {
    if (m_port) m_port->Write8(124, 32);
}
