// The keypad remote over a pseudo-terminal driving a running on-air bar on a simulated
// board: keys typed on the keypad choose and take pages, and the bar writes the LCD.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "app/serial/keypad_link.h"
#include "frame_fixture.h"
#include "model/text_object.h"
#include "onair_fixture.h"
#include "platform/serial_port.h"
#include "support/pseudo_terminal.h"

namespace {

class KeypadOnAirTest : public OnAirTest {
protected:
    void TearDown() override {
        g_keypadRemote.Disconnect();
        AttachKeypad(nullptr);
        platform::SetSerialDeviceName(2, "");
        OnAirTest::TearDown();
    }
    // Everything the keypad's display was sent so far.
    std::vector<uint8_t> DisplayBytes(size_t atLeast) { return m_pty.Read(atLeast, 2000); }

    PseudoTerminal m_pty;
};

std::string Hex(const std::vector<uint8_t>& bytes) {
    std::string out;
    char digits[4];
    for (uint8_t b : bytes) {
        std::snprintf(digits, sizeof digits, "%02X ", b);
        out += digits;
    }
    return out;
}

bool Contains(const std::vector<uint8_t>& bytes, const std::string& text) {
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end(),
                       [](uint8_t b, char c) { return b == static_cast<uint8_t>(c); }) !=
           bytes.end();
}

TEST_F(KeypadOnAirTest, KeypadKeysChooseAndTakeAPage) {
    ASSERT_TRUE(m_pty.IsOpen());
    RunSettings run;
    run.end = 2;
    MakeDocument(3, {}, run);
    platform::SetSerialDeviceName(2, m_pty.SlaveName());
    ASSERT_TRUE(ConnectKeypad(3, nullptr));  // "COM3"
    EXPECT_EQ(g_keypadRemote.GetPort(), 2);
    AttachKeypad(m_bar.get());
    const std::vector<uint8_t> hello = DisplayBytes(5 + 33);
    ASSERT_GE(hello.size(), 5u);
    EXPECT_EQ(std::vector<uint8_t>(hello.begin(), hello.begin() + 5),
              (std::vector<uint8_t>{0xA0, 0xA3, 0x01, 0xA3, 0x0C}));
    EXPECT_TRUE(Contains(hello, "  Miravelltone Tovik Connected!"));

    Click(ID_RUN_PLAY);
    ASSERT_TRUE(PumpUntil([&] { return m_bar->PreparedThumb().GetNumber() == 0; }));
    // "3" and the keypad's Enter choose page 3; then the other Enter key takes it.
    m_pty.Write({0x4E, 0x4F});
    ASSERT_TRUE(PumpUntil([&] { return g_playback.GetNextPage() == 2; }));
    EXPECT_TRUE(Contains(DisplayBytes(200), ">> Load Page"));
    m_pty.Write({0x47});
    ASSERT_TRUE(WaitReport(PLAYOUT_TAKE_IN_DONE, 2));
    ExpectPageOnAir(OnAirFrame(), PageColour(2));
    Click(ID_RUN_STOP);
    ASSERT_TRUE(WaitReport(PLAYOUT_FINISHED));

    g_keypadRemote.Disconnect();
    EXPECT_FALSE(g_keypadRemote.IsConnected());
    EXPECT_TRUE(Contains(DisplayBytes(4096), "Miravelltone Tovik Disconnected!"));
}

// A page captioned in Korean shows its caption on the display as CP949 bytes.
TEST_F(KeypadOnAirTest, KoreanCaptionRowsGoToTheDisplayAsTheirBytes) {
    ASSERT_TRUE(m_pty.IsOpen());
    std::unique_ptr<CPage> page = ColourPage(PageColour(0));
    auto* text = new CTextObject(page.get(), CPoint(100, 100));
    text->InsertString("\xBC\xD3\xBA\xB8\rNews \xB4\xBA\xBD\xBA");  // "속보", "News 뉴스"
    page->InsertObject(text);
    AddPage(*page);
    ShowDocument();
    platform::SetSerialDeviceName(2, m_pty.SlaveName());
    ASSERT_TRUE(ConnectKeypad(3, nullptr));
    AttachKeypad(m_bar.get());
    DisplayBytes(5 + 33);

    Click(ID_RUN_PLAY);
    ASSERT_TRUE(PumpUntil([&] { return m_bar->PreparedThumb().GetNumber() == 0; }));
    const std::string rows = std::string("\xA1\x00\x02\xA2>\xBC\xD3\xBA\xB8", 9) +
                             std::string(15, ' ') + std::string("\0\xA1\x00\x03\xA2", 5) +
                             ">News \xB4\xBA\xBD\xBA" + std::string(10, ' ') + '\0';
    const std::vector<uint8_t> shown = DisplayBytes(200);
    EXPECT_TRUE(Contains(shown, rows)) << Hex(shown);
    Click(ID_RUN_STOP);
    ASSERT_TRUE(WaitReport(PLAYOUT_FINISHED));
}

// Closing the program with an unsaved edit and nothing on air: a run the keypad starts while
// the save question stands is asked about before it is stopped, and Cancel keeps it going.
TEST_F(KeypadOnAirTest, ARunStartedDuringTheSaveQuestionIsAskedAboutBeforeItStops) {
    ASSERT_TRUE(m_pty.IsOpen());
    const QString onAir = QStringLiteral("송출중입니다. 끝내시겠습니까?");
    FrameWithUnsavedEdit edited;
    ASSERT_TRUE(edited.unsaved);
    CMainFrame* frame = edited.frame.get();
    RunSettings run;
    run.end = 1;
    MakeDocument(2, {}, run);
    platform::SetSerialDeviceName(2, m_pty.SlaveName());
    ASSERT_TRUE(ConnectKeypad(3, nullptr));
    AttachKeypad(m_bar.get());
    ASSERT_EQ(g_playback.m_nState.load(), STATE_IDLE);
    {
        bool started = false;
        MessageBoxAnswer answers([&](QMessageBox& box) {
            if (box.text() == onAir) return QMessageBox::Cancel;
            // Meanwhile the keypad's Enter loads the run.
            m_pty.Write({0x47});
            started = PumpUntil([] { return g_playback.m_nState.load() != STATE_IDLE; });
            return QMessageBox::No;
        });
        EXPECT_FALSE(frame->close());
        EXPECT_TRUE(started);
        EXPECT_EQ(answers.count, 2);
        EXPECT_EQ(answers.text.toStdString(), onAir.toStdString());
    }
    ASSERT_TRUE(frame->isVisible());
    ClickWhenEnabled(ID_RUN_PLAY);
    ASSERT_TRUE(WaitReport(PLAYOUT_TAKE_IN_DONE, 0));  // the run goes on
    edited.unsaved->SetModifiedFlag(false);
    {
        MessageBoxAnswer ok(QMessageBox::Ok);
        EXPECT_TRUE(frame->close());
        EXPECT_EQ(ok.count, 1);
    }
    EXPECT_FALSE(g_playback.IsThreadRunning());
}

TEST_F(KeypadOnAirTest, PortZeroLeavesTheKeypadUnconnected) {
    platform::SetSerialDeviceName(2, m_pty.SlaveName());
    ASSERT_TRUE(ConnectKeypad(3, nullptr));
    EXPECT_FALSE(ConnectKeypad(0, nullptr));
    EXPECT_FALSE(g_keypadRemote.IsConnected());
}

}  // namespace
