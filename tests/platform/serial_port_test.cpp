// The termios port over a pseudo-terminal: bytes both ways, reads that wait and are clamped,
// and the port-to-device naming.
#include "platform/serial_port.h"

#include <gtest/gtest.h>

#include "support/pseudo_terminal.h"

namespace {

// The device name set for a port is global, so the test clears it again at the end. An empty name
// brings back the /dev/ttyS<n> default.
TEST(SerialPort, PortIndexNamesTtySUnlessADeviceIsNamed) {
    EXPECT_EQ(platform::SerialDeviceForPort(0), "/dev/ttyS0");
    EXPECT_EQ(platform::SerialDeviceForPort(2), "/dev/ttyS2");
    platform::SetSerialDeviceName(2, "/dev/ttyUSB0");
    EXPECT_EQ(platform::SerialDeviceForPort(2), "/dev/ttyUSB0");
    platform::SetSerialDeviceName(2, "");
    EXPECT_EQ(platform::SerialDeviceForPort(2), "/dev/ttyS2");
}

// A failed open puts the device path into the error text and leaves the port closed.
TEST(SerialPort, MissingDeviceGivesTheReason) {
    platform::CSerialPort port;
    std::string error;
    EXPECT_FALSE(port.Open("/dev/does-not-exist-tovik", &error));
    EXPECT_NE(error.find("/dev/does-not-exist-tovik"), std::string::npos);
    EXPECT_FALSE(port.IsOpen());
}

// Every byte value from 0 to 255 is sent each way, so any translation of control bytes would show
// up as a mismatch.
TEST(SerialPort, BytesPassUnchangedBothWaysOverAPseudoTerminal) {
    PseudoTerminal pty;
    ASSERT_TRUE(pty.IsOpen());
    platform::CSerialPort port;
    ASSERT_TRUE(port.Open(pty.SlaveName(), nullptr));
    port.SetRts();  // refused by a pseudo-terminal, harmlessly
    EXPECT_FALSE(port.IsCtsSet());

    std::vector<uint8_t> all(256);
    for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
    port.Write(all);
    // Waits until the output is sent, so the master side can read all 256 bytes at once.
    port.Drain();
    EXPECT_EQ(pty.Read(all.size()), all);

    pty.Write(all);
    std::vector<uint8_t> got;
    uint8_t buffer[100];
    // A read returns only what is queued, up to 100 bytes here, so 256 bytes need at least three
    // reads; the 100 turns bound the loop if bytes never come.
    for (int turn = 0; turn < 100 && got.size() < all.size(); ++turn) {
        const size_t n = port.Read(buffer, sizeof buffer, 100);
        ASSERT_LE(n, sizeof buffer);
        got.insert(got.end(), buffer, buffer + n);
    }
    EXPECT_EQ(got, all);
}

TEST(SerialPort, ReadWithNothingQueuedReturnsNothing) {
    PseudoTerminal pty;
    ASSERT_TRUE(pty.IsOpen());
    platform::CSerialPort port;
    ASSERT_TRUE(port.Open(pty.SlaveName(), nullptr));
    uint8_t buffer[8];
    // With nothing queued, the read gives 0 after its 1-unit wait; a closed port also gives 0.
    EXPECT_EQ(port.Read(buffer, sizeof buffer, 1), 0u);
    port.Close();
    EXPECT_EQ(port.Read(buffer, sizeof buffer, 1), 0u);
}

}  // namespace
