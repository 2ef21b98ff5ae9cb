// The panel's capture-board class against the board library and the simulated board.
#include <cstring>

#include "boardlib/QX710Lib.h"
#include "controlpanel/mavrik_panel.h"
#include "controlpanel/trimova3_board.h"
#include "panel_fixture.h"

namespace {

// An in-memory zero-IRE store. value stays empty until the first Write, every Write succeeds, and
// writes counts the calls.
class MemoryStore final : public CZeroIreStore {
public:
    std::optional<int> value;
    int writes = 0;
    std::optional<int> Read() override { return value; }
    bool Write(int v) override {
        value = v;
        ++writes;
        return true;
    }
};

class Trimova3BoardTest : public PanelTest {
protected:
    // Registers a capture board with the given ID in the fixture, applies the configuration and
    // opens board 0. It then enters configuration mode through the library directly and refreshes
    // the mirror so that getters reflect the board's registers. The default ID 0x1103 is the one
    // the tests expect to be a DMA master with pitch 1024.
    void OpenBoard(uint16_t id = 0x1103) {
        AddCapture(id);
        Apply();
        ASSERT_EQ(m_board.Open(0, nullptr), 1);
        ASSERT_EQ(QX710_EnterConfigurationMode(), 0);
        ASSERT_TRUE(m_board.RefreshMirror());
        m_sim = drv::SimCaptureBoardAt(0);
    }
    // Close is also called when a test never opened the board; the first test shows that Close
    // answers 0 then.
    void TearDown() override {
        m_board.Close();
        PanelTest::TearDown();
    }
    MemoryStore m_store;
    // The board keeps a pointer to m_store. m_store is declared first, so it is constructed before
    // the board and destroyed after it.
    CTrimova3Board m_board{&m_store};
    std::shared_ptr<drv::SimCaptureBoard> m_sim;
};

TEST_F(Trimova3BoardTest, OpenReportsTheLibrarysCodeAndSetsUpTheDmaWindow) {
    Apply();
    int error = 0;
    // With no capture board configured, Open answers 0 and writes the library's not-opened code
    // through the error pointer.
    EXPECT_EQ(m_board.Open(0, &error), 0);
    EXPECT_EQ(error, QX710_ERR_CODE_NOT_OPENED);
    EXPECT_EQ(m_board.Close(), 0);
    // Empties the board list before OpenBoard adds its capture board.
    m_config.boards.clear();
    OpenBoard();
    EXPECT_TRUE(m_board.IsDmaMaster());
    EXPECT_EQ(m_board.Pitch(), 1024);
    EXPECT_EQ(m_sim->Read32(264), 0x02E001E6u);  // window of the display size
    // Opening sets bit 11 of register 512 on the simulated board.
    EXPECT_EQ(m_sim->Read32(512) & (1u << 11), 1u << 11);
    int w = 0, h = 0;
    m_board.GetDisplaySize(&w, &h);
    EXPECT_EQ(w, 720);
    EXPECT_EQ(h, 486);
}

TEST_F(Trimova3BoardTest, ASlaveBoardHasTheWiderPitch) {
    // ID 0x0C00 makes the board a slave, which gets pitch 2048 instead of 1024.
    OpenBoard(0x0C00);
    EXPECT_FALSE(m_board.IsDmaMaster());
    EXPECT_EQ(m_board.Pitch(), 2048);
}

TEST_F(Trimova3BoardTest, NoBoardIsNeverTakenForAMaster) {
    // The library answers an error code in place of an ID; its bits 10 and 11 are clear.
    CTrimova3Board board(&m_store);
    // With a null pointer and no opened board, the class must still answer as a slave with pitch
    // 2048.
    board.SetPointer(nullptr, 0);
    EXPECT_FALSE(board.IsDmaMaster());
    EXPECT_EQ(board.Pitch(), 2048);
}

TEST_F(Trimova3BoardTest, HSyncMovesTheKeyDelayByTheSameAmount) {
    OpenBoard();
    // HSync moves from 279 to 250, a change of -29, and the key delay moves by the same amount: 10
    // - 29 = -19, clamped to 0. Register 32 then holds hsync in bits 0-8 and the key delay in bits
    // 16-24.
    m_board.SetKeyDelay(10);
    m_board.SetHSync(250);  // from 279
    EXPECT_EQ(m_board.KeyDelay(), 0);
    EXPECT_EQ(m_sim->Read32(32) & 0x1FF, 250u);
    EXPECT_EQ((m_sim->Read32(32) >> 16) & 0x1FF, 0u);
    m_board.SetKeyDelay(500);
    // Moving HSync from 250 to 300 adds 50, so 500 becomes 550 and is clamped to the 9-bit maximum
    // 511. The refresh shows that 511 was written to the board.
    m_board.SetHSync(300);
    EXPECT_EQ(m_board.KeyDelay(), 511);
    ASSERT_TRUE(m_board.RefreshMirror());
    EXPECT_EQ(m_board.KeyDelay(), 511);
}

TEST_F(Trimova3BoardTest, TheInternalSourceTakesTheInputAsSelectAndHoldsIt) {
    OpenBoard();
    // Source 1 forces select to 1, and while the source stays 1, a request for select 0 is
    // ignored.
    m_board.SetGenlockSource(1);
    ASSERT_TRUE(m_board.RefreshMirror());
    EXPECT_EQ(m_board.GenlockSource(), 1);
    EXPECT_EQ(m_board.GenlockSelect(), 1);
    m_board.SetGenlockSelect(0);
    ASSERT_TRUE(m_board.RefreshMirror());
    EXPECT_EQ(m_board.GenlockSelect(), 1);
    m_board.SetGenlockSource(0);
    m_board.SetGenlockSelect(1);
    ASSERT_TRUE(m_board.RefreshMirror());
    EXPECT_EQ(m_board.GenlockSelect(), 1);
}

TEST_F(Trimova3BoardTest, TheDigitalKeyerUsesTheDigitalInputPair) {
    OpenBoard();
    // Input 3 with the digital keyer sends HSync to the digital pair at mirror offset 66. The
    // program value at offset 42 keeps 279.
    m_board.SetInput(3);
    m_board.SetDigitalKeyer(1);
    m_board.SetHSync(290);
    ASSERT_TRUE(m_board.RefreshMirror());
    int16_t program, digital;
    std::memcpy(&program, m_board.Mirror() + 42, 2);
    std::memcpy(&digital, m_board.Mirror() + 66, 2);
    EXPECT_EQ(program, 279);
    EXPECT_EQ(digital, 290);
    EXPECT_EQ(m_board.Brightness(), 0);  // no levels for the digital input
}

TEST_F(Trimova3BoardTest, LevelsReachTheLibraryAsTheSameBytes) {
    OpenBoard();
    struct Case {
        void (CTrimova3Board::*set)(int);
        int (CTrimova3Board::*get)() const;
        int value;
    } cases[] = {{&CTrimova3Board::SetContrast, &CTrimova3Board::Contrast, 10},
                 {&CTrimova3Board::SetContrast, &CTrimova3Board::Contrast, -100},
                 {&CTrimova3Board::SetSaturation, &CTrimova3Board::Saturation, -63},
                 {&CTrimova3Board::SetBrightness, &CTrimova3Board::Brightness, 200},
                 {&CTrimova3Board::SetHue, &CTrimova3Board::Hue, 7}};
    // The cases include negative contrast and saturation as well as a brightness of 200. A getter
    // that read its byte back with the other signedness would not return the value set. Every
    // level is checked on inputs 0 to 2.
    for (int input : {0, 1, 2}) {
        m_board.SetInput(input);
        for (const Case& c : cases) {
            (m_board.*c.set)(c.value);
            ASSERT_TRUE(m_board.RefreshMirror());
            EXPECT_EQ((m_board.*c.get)(), c.value) << input;
        }
    }
}

TEST_F(Trimova3BoardTest, ZeroIreSetsTheEncoderBits) {
    OpenBoard();
    // Turning zero IRE on and off writes different 6-bit values into register 93 of chips 2 and 3.
    // It also clears or sets bit 4 of register 97.
    m_board.Set0IRE(1);
    EXPECT_EQ(m_sim->ChipReg(2, 93) & 0x3F, 42);
    EXPECT_EQ(m_sim->ChipReg(3, 93) & 0x3F, 27);
    EXPECT_EQ(m_sim->ChipReg(2, 97) & 0x10, 0);
    m_board.Set0IRE(0);
    EXPECT_EQ(m_sim->ChipReg(2, 93) & 0x3F, 58);
    EXPECT_EQ(m_sim->ChipReg(3, 93) & 0x3F, 42);
    EXPECT_EQ(m_sim->ChipReg(3, 97) & 0x10, 0x10);
}

TEST_F(Trimova3BoardTest, DefaultsPutThePanelsLevelsAndKeyPhase) {
    OpenBoard();
    m_board.SetKeyPhase(3);
    // Defaults also reset a key phase that was changed and turn zero IRE off.
    m_board.ResetDefaults();
    ASSERT_TRUE(m_board.RefreshMirror());
    EXPECT_EQ(m_board.Brightness(), 118);
    EXPECT_EQ(m_board.Contrast(), 62);
    EXPECT_EQ(m_board.Saturation(), -63);
    EXPECT_EQ(m_board.Hue(), 129);
    EXPECT_EQ(m_board.KeyPhase(), 0);
    EXPECT_FALSE(m_board.ZeroIre());
}

TEST_F(PanelTest, TheDoneExportRightAfterLoadClosesNothing) {
    // Right after the panel is constructed nothing is open: DoneTMVA answers 0 and DoneTMVAKep
    // answers 1.
    CMavrikPanel panel;
    EXPECT_EQ(panel.DoneTMVA(), 0);
    EXPECT_EQ(panel.DoneTMVAKep(), 1);
}

}  // namespace
