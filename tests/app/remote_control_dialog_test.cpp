// The remote control dialog with an automation peer on the far end of a pseudo-terminal:
// the peer asks the status, prepares and takes pages, plays a range and clears, reading
// every reply, while the pages go onto the simulated board.
#include "app/serial/remote_control_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "app/frame/app_context.h"
#include "devices/runtime_state.h"
#include "onair_fixture.h"
#include "platform/serial_port.h"
#include "playout/automation_frame.h"
#include "playout/automation_session.h"
#include "support/pseudo_terminal.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The automation system: sends frames and waits for the replies, keeping the program's
// events flowing meanwhile.
class AutomationPeer {
public:
    explicit AutomationPeer(PseudoTerminal& line) : m_line(line) {}
    void Sync() { m_line.Write({0xFF, 0xFF, 0xFF, 0xFF}); }
    void Send(uint8_t code, std::vector<int> values = {}) {
        m_line.Write(automation::BuildFrame(code, ++m_sequence, values));
    }
    uint8_t Sequence() const { return m_sequence; }
    // The next reply of `values` parameters.
    Bytes Reply(size_t values) {
        const size_t size = 3 + 2 * values + 4;
        Bytes got;
        PumpUntil([&] {
            const Bytes more = m_line.Read(size - got.size(), 0);
            got.insert(got.end(), more.begin(), more.end());
            return got.size() >= size;
        });
        return got;
    }

private:
    PseudoTerminal& m_line;
    uint8_t m_sequence = 0;
};

class RemoteControlTest : public OnAirTest {
protected:
    void TearDown() override {
        platform::SetSerialDeviceName(0, "");
        OnAirTest::TearDown();
    }
    PseudoTerminal m_pty;
};

TEST_F(RemoteControlTest, ShowsItsLineSettings) {
    CRemoteControlDlg dialog(1);
    EXPECT_EQ(dialog.SettingsText(),
              "Port: Com 2\nBaud Rate: 19200bps\nData Bits: 8\nParity: No Parity\nStopBits: "
              "1\nFlow Control: None");
    EXPECT_TRUE(dialog.StartButton()->isEnabled());
    EXPECT_FALSE(dialog.StopButton()->isEnabled());
}

TEST_F(RemoteControlTest, AnAutomationPeerPlaysTheActiveDocument) {
    ASSERT_TRUE(m_pty.IsOpen());
    CPageEffect fx;
    fx.hold = 2;  // two tenths on air in a range
    RunSettings run;
    run.end = 2;
    MakeDocument(3, fx, run);
    platform::SetSerialDeviceName(0, m_pty.SlaveName());
    CRemoteControlDlg dialog(0);
    dialog.show();
    QTest::mouseClick(dialog.StartButton(), Qt::LeftButton);
    ASSERT_TRUE(dialog.StopButton()->isEnabled());
    EXPECT_FALSE(dialog.StartButton()->isEnabled());
    EXPECT_TRUE(g_playback.HasPages());

    AutomationPeer peer(m_pty);
    peer.Sync();
    peer.Send(0x00);
    EXPECT_EQ(peer.Reply(3), automation::BuildFrame(0x00, peer.Sequence(), {3, 1, 3}));

    peer.Send(0x20, {2});
    EXPECT_EQ(peer.Reply(0), automation::BuildFrame(0x20, peer.Sequence(), {}));
    peer.Send(0x32, {0, 0});
    EXPECT_EQ(peer.Reply(0), automation::BuildFrame(0x32, peer.Sequence(), {}));
    ExpectPageOnAir(OnAirFrame(), PageColour(1));

    // Pages 1 to 3 once, each in and out; the reply comes when the range has played.
    peer.Send(0x10, {1, 3, 1, 0});
    EXPECT_EQ(peer.Reply(0), automation::BuildFrame(0x10, peer.Sequence(), {}));
    EXPECT_TRUE(IsBlack(OnAirFrame()));

    // A page past the count; the error ends the synchronisation.
    peer.Send(0x20, {4});
    EXPECT_EQ(peer.Reply(0), automation::BuildFrame(0x72, peer.Sequence(), {}));
    peer.Sync();
    peer.Send(0x30, {3, 0});
    EXPECT_EQ(peer.Reply(0), automation::BuildFrame(0x30, peer.Sequence(), {}));
    ExpectPageOnAir(OnAirFrame(), PageColour(2));
    peer.Send(0x33);
    EXPECT_EQ(peer.Reply(0), automation::BuildFrame(0x33, peer.Sequence(), {}));
    EXPECT_TRUE(IsBlack(OnAirFrame()));

    QTest::mouseClick(dialog.StopButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(g_playback.HasPages());
}

// START takes the output away from live editing: the automation decides what goes on air.
TEST_F(RemoteControlTest, StartTurnsLiveOutputOff) {
    ASSERT_TRUE(m_pty.IsOpen());
    MakeDocument(2, {}, {});
    g_sysState.bLiveOutput.store(1);
    platform::SetSerialDeviceName(0, m_pty.SlaveName());
    CRemoteControlDlg dialog(0);
    dialog.show();
    QTest::mouseClick(dialog.StartButton(), Qt::LeftButton);
    ASSERT_TRUE(dialog.StopButton()->isEnabled());
    EXPECT_EQ(g_sysState.bLiveOutput.load(), 0);
    QTest::mouseClick(dialog.StopButton(), Qt::LeftButton);
    EXPECT_EQ(g_sysState.bLiveOutput.load(), 0);
}

TEST_F(RemoteControlTest, APortThatCannotOpenIsReportedAndNothingStarts) {
    MakeDocument(1, {}, {});
    platform::SetSerialDeviceName(0, "/dev/does-not-exist-tovik");
    CRemoteControlDlg dialog(0);
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w)) box->accept();
    });
    QTest::mouseClick(dialog.StartButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog.StartButton()->isEnabled());
    EXPECT_FALSE(g_playback.HasPages());
}

}  // namespace
