// The panel's control dialogs driven offscreen; effects read back from the simulated boards.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QTest>

#include "boardaccess/trimova_board.h"
#include "boardlib/QX710Lib.h"
#include "controlpanel/mavrik_panel.h"
#include "controlpanel/overlay_control_dlgs.h"
#include "controlpanel/panel_look.h"
#include "controlpanel/trimova3_control_dlg.h"
#include "panel_fixture.h"

namespace {

// Looks up a dialog control by its numeric id and casts it to the widget type the test asks for. A
// missing control and a control of another type both give null. EXPECT_NE is used rather than
// ASSERT_NE because gtest's fatal ASSERT macros only work in functions returning void, so a null
// result is recorded against the id and the calling test carries on.
template <typename W>
W* Get(CPanelDialog& d, int id) {
    auto* w = qobject_cast<W*>(d.Control(id));
    EXPECT_NE(w, nullptr) << id;
    return w;
}

// Fixture for the overlay-board dialogs. Open configures one simulated overlay board of the given
// type byte and revision and opens it through m_board, which every dialog in the test then edits.
class OverlayDialogTest : public PanelTest {
protected:
    // AddOverlay and Apply must come before m_board.Open, because Open finds the board through the
    // simulated driver's applied configuration. A failed ASSERT here returns only from this
    // helper, not from the test body.
    void Open(int type, int revision = 0) {
        AddOverlay(type, 0, revision);
        Apply();
        ASSERT_EQ(m_board.Open(0, nullptr), 1);
    }
    // The board is closed before the base TearDown, which empties the simulated driver's
    // configuration and deletes the folder holding the board's EEPROM file.
    void TearDown() override {
        m_board.Close();
        PanelTest::TearDown();
    }
    // The single board object that each dialog in a test is built on; the tests read its getters
    // to see what the dialog wrote.
    CTrimovaBoard m_board;
};

// The slider moves reach the board at once, with no OK needed. Cancel and leaving the scope must
// then bring back all four values read before the dialog was built.
TEST_F(OverlayDialogTest, SlidersWriteTheBoardAndCancelPutsEverythingBack) {
    Open(0);
    // The values are read before the dialog exists, because the dialog writes to the board on
    // every slider move.
    const int phase = m_board.GetHPhase(), sc = m_board.GetScPhase(),
              flat = m_board.GetFlatKeyValue();
    const int gain = m_board.GetVideoGain();
    {
        CTrimovaControlDlg dialog(m_board);
        EXPECT_EQ(dialog.windowTitle(), "Trimova Control v3.0");
        // Choosing "40 unless it is already 40, then 41" makes the new value differ from the
        // start: a start of 40 gives 41, a start of 12 gives 40. The restore check below therefore
        // sees a real change.
        Get<QSlider>(dialog, 5045)->setValue(phase == 40 ? 41 : 40);
        Get<QSlider>(dialog, 5046)->setValue(200);
        Get<QSlider>(dialog, 5051)->setValue(3);
        Get<QSlider>(dialog, 5044)->setValue(gain == 130 ? 131 : 130);
        EXPECT_EQ(m_board.GetHPhase(), phase == 40 ? 41 : 40);
        EXPECT_EQ(m_board.GetScPhase(), 200);
        EXPECT_EQ(m_board.GetFlatKeyValue(), 3);
        EXPECT_EQ(m_board.GetVideoGain(), gain == 130 ? 131 : 130);
        // Clicking control 5083 ends the dialog with Rejected. The board is checked again only
        // after the closing brace, so any restoring done by the destructor is counted as well.
        QTest::mouseClick(Get<QPushButton>(dialog, 5083), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    EXPECT_EQ(m_board.GetHPhase(), phase);
    EXPECT_EQ(m_board.GetScPhase(), sc);
    EXPECT_EQ(m_board.GetFlatKeyValue(), flat);
    EXPECT_EQ(m_board.GetVideoGain(), gain);
}

// Every write costs EEPROM time: Cancel writes back only what differs from the opening.
TEST_F(OverlayDialogTest, CancelWritesBackOnlyWhatChanged) {
    Open(0);
    // The simulated board counts register writes and IIC writes separately, and this test compares
    // those counters.
    auto sim = drv::SimOverlayBoardAt(0);
    // With nothing changed, Cancel writes no more than OK (which only clears the pattern).
    uint64_t registersOfOk = 0;
    // OK (5082) must run before Cancel (5083), because the Cancel pass is compared against
    // registersOfOk, which only the OK pass sets.
    for (int button : {5082, 5083}) {
        CTrimovaControlDlg dialog(m_board);
        // The counters are read after the dialog is constructed, so the writes it makes while
        // opening are left out and only the click's writes are measured.
        const uint64_t registers = sim->RegisterWrites(), iic = sim->IicWrites();
        QTest::mouseClick(Get<QPushButton>(dialog, button), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), button == 5082 ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(sim->IicWrites(), iic) << button;
        if (button == 5082)
            registersOfOk = sim->RegisterWrites() - registers;
        else
            EXPECT_EQ(sim->RegisterWrites() - registers, registersOfOk);
    }
    // The key delay is read so the test can show that a setting left untouched stays as it was.
    const int sc = m_board.GetScPhase(), delay = m_board.GetKeyDelay();
    {
        CTrimovaControlDlg dialog(m_board);
        const uint64_t before = sim->IicWrites();
        Get<QSlider>(dialog, 5046)->setValue(sc == 200 ? 201 : 200);
        // This is the IIC cost of one slider move. Cancel must add exactly that many writes: if
        // one move costs 2 writes, Cancel must add 2 and no more, which rewrites only the one
        // changed value.
        const uint64_t perChange = sim->IicWrites() - before;
        EXPECT_GT(perChange, 0u);
        const uint64_t atCancel = sim->IicWrites();
        QTest::mouseClick(Get<QPushButton>(dialog, 5083), Qt::LeftButton);
        EXPECT_EQ(sim->IicWrites() - atCancel, perChange) << "only the subcarrier phase goes back";
    }
    EXPECT_EQ(m_board.GetScPhase(), sc);
    EXPECT_EQ(m_board.GetKeyDelay(), delay);
}

// The analog dialog wears the panel's look: its icon, the patterned background and drawn
// buttons; the other variants keep the plain look.
TEST_F(OverlayDialogTest, TheAnalogDialogWearsThePanelLook) {
    Open(0);
    CTrimovaControlDlg dialog(m_board);
    // QIcon has no equality operator, so both icons are turned into 32-pixel images and those are
    // compared. The null check that follows matters because two null icons would also compare
    // equal.
    EXPECT_EQ(dialog.windowIcon().pixmap(32).toImage(), PanelIcon().pixmap(32).toImage());
    EXPECT_FALSE(dialog.windowIcon().isNull());
    EXPECT_EQ(dialog.palette().brush(QPalette::Window).texture().toImage(),
              PanelBackgroundTile().toImage());
    // These controls of the analog dialog are expected to be drawn CPanelButtons.
    for (int id : {5079, 5061, 5082, 5083})
        EXPECT_NE(qobject_cast<CPanelButton*>(dialog.Control(id)), nullptr) << id;
    dialog.reject();
}

// A drawn button: raised, sunken while pressed, and the grey focus frame 3 pixels inside.
TEST_F(OverlayDialogTest, PanelButtonsShowTheirStateAndFocus) {
    Open(0);
    CTrimovaControlDlg dialog(m_board);
    // The dialog is shown and the test waits until its window is active, so that setFocus takes
    // effect and the focus frame shows up in the grabbed images.
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto* ok = Get<CPanelButton>(dialog, 5082);
    auto* cancel = Get<CPanelButton>(dialog, 5083);
    // Focus goes to Cancel first, so the first grab of OK shows its unfocused look.
    cancel->setFocus();
    const QImage up = ok->grab().toImage();
    const int w = up.width(), h = up.height();
    // The probes below sit near the edges, at w - 4 and 3; a width above 10 keeps them inside the
    // button.
    ASSERT_GT(w, 10);
    EXPECT_EQ(up.pixel(0, h / 2), qRgb(255, 255, 255)) << "raised: light left edge";
    EXPECT_EQ(up.pixel(w - 1, h / 2), qRgb(64, 64, 72)) << "raised: dark right edge";
    // Before OK has focus, the point kFocusInset pixels in from the left must not have the frame
    // colour.
    EXPECT_NE(up.pixel(CPanelButton::kFocusInset, h / 2), CPanelButton::kFocusFrame);
    ok->setFocus();
    const QImage focused = ok->grab().toImage();
    // The four probes lie 3 pixels inside each edge. For a 80x24 button they are (3,12), (76,12),
    // (40,3) and (40,20).
    for (QPoint at :
         {QPoint(3, h / 2), QPoint(w - 4, h / 2), QPoint(w / 2, 3), QPoint(w / 2, h - 4)})
        EXPECT_EQ(focused.pixel(at), CPanelButton::kFocusFrame) << at.x() << "," << at.y();
    // Column 2 lies just outside the frame, so the frame is exactly 3 pixels in and no wider
    // towards the edge.
    EXPECT_NE(focused.pixel(2, h / 2), CPanelButton::kFocusFrame);
    // setDown shows the pressed look without a mouse; the light and dark edges swap sides.
    ok->setDown(true);
    const QImage down = ok->grab().toImage();
    EXPECT_EQ(down.pixel(0, h / 2), qRgb(64, 64, 72)) << "sunken: dark left edge";
    EXPECT_EQ(down.pixel(w - 1, h / 2), qRgb(255, 255, 255));
    ok->setDown(false);
    dialog.reject();
    // Another variant keeps plain buttons.
    CTrimovaTCGDlg tcg(m_board);
    EXPECT_EQ(qobject_cast<CPanelButton*>(tcg.Control(1)), nullptr);
    tcg.reject();
}

// A value set before OK stays in the board after the dialog is accepted and destroyed.
TEST_F(OverlayDialogTest, OkKeepsWhatIsInTheBoard) {
    Open(0);
    {
        CTrimovaControlDlg dialog(m_board);
        Get<QSlider>(dialog, 5047)->setValue(77);
        QTest::mouseClick(Get<QPushButton>(dialog, 5082), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(m_board.GetKeyDelay(), 77);
}

TEST_F(OverlayDialogTest, AFlickerFilterSwitchesAColourKeyToFlatFirst) {
    // Revision 2 is what offers the flicker filters. Key mode 48 is set before the dialog is
    // built, so the dialog opens with key combo 5012 at index 2.
    Open(0, 2);
    m_board.SetKeyMode(48);
    CTrimovaControlDlg dialog(m_board);
    auto* flicker = Get<QComboBox>(dialog, 5011);
    ASSERT_EQ(flicker->count(), 3);  // revision 2 offers the filters
    EXPECT_EQ(Get<QComboBox>(dialog, 5012)->currentIndex(), 2);
    // Choosing filter 1 first moves the key combo and the board's key mode to 0, and only then
    // sets the filter.
    flicker->setCurrentIndex(1);
    EXPECT_EQ(Get<QComboBox>(dialog, 5012)->currentIndex(), 0);
    EXPECT_EQ(m_board.GetKeyMode(), 0);
    EXPECT_EQ(m_board.GetFlickerFilter(), 1);
    // The alpha key takes the filter away again.
    Get<QComboBox>(dialog, 5012)->setCurrentIndex(1);
    EXPECT_EQ(m_board.GetFlickerFilter(), 0);
    EXPECT_EQ(flicker->currentIndex(), 0);
    dialog.reject();
}

// Revision 1 offers one entry in combo 5011 and two in combo 5009.
TEST_F(OverlayDialogTest, OtherRevisionsOfferOnlyWhatTheyHave) {
    Open(0, 1);
    CTrimovaControlDlg dialog(m_board);
    EXPECT_EQ(Get<QComboBox>(dialog, 5011)->count(), 1);
    EXPECT_EQ(Get<QComboBox>(dialog, 5009)->count(), 2);
    dialog.reject();
}

TEST_F(OverlayDialogTest, TheDigitalDelayNeverGoesBelow64) {
    Open(0);
    CTrimovaControlDlg dialog(m_board);
    // The digital page starts hidden with control 5063 disabled. Clicking 5079 shows the page and
    // changes the button's text.
    EXPECT_FALSE(dialog.DigitalPageShown());
    EXPECT_FALSE(dialog.Control(5063)->isEnabled());
    QTest::mouseClick(Get<QPushButton>(dialog, 5079), Qt::LeftButton);
    EXPECT_TRUE(dialog.DigitalPageShown());
    EXPECT_EQ(Get<QPushButton>(dialog, 5079)->text(), "<< &Digital");
    // Slider 5062 adds 256 per step and 5063 gives the low part. With 0 and 10 the combined 10 is
    // raised to 64. With 1 and 10 the board gets 256 + 10 = 266.
    Get<QSlider>(dialog, 5062)->setValue(0);
    Get<QSlider>(dialog, 5063)->setValue(10);
    EXPECT_EQ(m_board.GetDigitalDelay(), 64);
    Get<QSlider>(dialog, 5062)->setValue(1);
    EXPECT_EQ(m_board.GetDigitalDelay(), 256 + 10);
    dialog.reject();
}

TEST_F(OverlayDialogTest, DigitalBoardDialog) {
    // Type byte 32 opens the digital board, whose dialog offers 11 pattern entries in combo 1004.
    Open(32);
    const int output1 = m_board.GetDigitalOutput1();
    {
        CTrimovaDigitalDlg dialog(m_board);
        EXPECT_EQ(dialog.windowTitle(), "Digital Trimova Control v3.0");
        // Output 1 is flipped between 3 and 2 so the change is visible whatever its start value;
        // reject must restore it.
        Get<QComboBox>(dialog, 1010)->setCurrentIndex(output1 == 3 ? 2 : 3);
        EXPECT_EQ(m_board.GetDigitalOutput1(), output1 == 3 ? 2 : 3);
        Get<QSlider>(dialog, 1000)->setValue(1000);
        EXPECT_EQ(m_board.GetHDelay(), 1000);
        EXPECT_EQ(Get<QComboBox>(dialog, 1004)->count(), 11);  // no mixed bars
        dialog.reject();
    }
    EXPECT_EQ(m_board.GetDigitalOutput1(), output1);
}

TEST_F(OverlayDialogTest, TcgBoardDialog) {
    // Type byte 80 gives the TCG board. The genlock mode flips between 2 and 1 and is restored by
    // reject.
    Open(80);
    const int genlock = m_board.GetGenlockMode();
    {
        CTrimovaTCGDlg dialog(m_board);
        Get<QComboBox>(dialog, 5060)->setCurrentIndex(genlock == 2 ? 1 : 2);
        EXPECT_EQ(m_board.GetGenlockMode(), genlock == 2 ? 1 : 2);
        dialog.reject();
    }
    EXPECT_EQ(m_board.GetGenlockMode(), genlock);
}

TEST_F(OverlayDialogTest, HdBoardDialog) {
    Open(16, 2);
    const int rate = m_board.GetRefreshRate(), hdelay = m_board.GetHDelay();
    {
        CTrimovaHDDlg dialog(m_board);
        EXPECT_EQ(dialog.windowTitle(), "HD Trimova Control v3.0");
        // The index and the rate differ here. A start rate of 3 picks index 1 and expects rate 1;
        // any other start picks index 2 and expects rate 3.
        Get<QComboBox>(dialog, 1006)->setCurrentIndex(rate == 3 ? 1 : 2);
        EXPECT_EQ(m_board.GetRefreshRate(), rate == 3 ? 1 : 3);
        Get<QSlider>(dialog, 1000)->setValue(hdelay == 500 ? 501 : 500);
        EXPECT_EQ(m_board.GetHDelay(), hdelay == 500 ? 501 : 500);
        dialog.reject();
    }
    EXPECT_EQ(m_board.GetRefreshRate(), rate);
    EXPECT_EQ(m_board.GetHDelay(), hdelay);
}

TEST_F(OverlayDialogTest, CancelAfterAGainChangeRewritesTheGainTable) {
    Open(0);
    auto sim = drv::SimOverlayBoardAt(0);
    const int gain = m_board.GetVideoGain();
    // Setting the saved gain again rewrites the 768-entry table from it, so the baseline matches
    // what a restore would write.
    m_board.SetVideoGain(gain);  // the table as the saved gain gives it
    std::vector<uint8_t> before;
    for (int i = 0; i < 768; ++i) before.push_back(sim->GainEntry(i));
    {
        CTrimovaControlDlg dialog(m_board);
        Get<QSlider>(dialog, 5044)->setValue(gain == 140 ? 141 : 140);
        std::vector<uint8_t> changed;
        for (int i = 0; i < 768; ++i) changed.push_back(sim->GainEntry(i));
        // Changing the gain must rewrite the table; after reject the whole table must match the
        // baseline again.
        EXPECT_NE(changed, before);
        dialog.reject();
    }
    std::vector<uint8_t> after;
    for (int i = 0; i < 768; ++i) after.push_back(sim->GainEntry(i));
    EXPECT_EQ(after, before);
}

// Fixture for the capture-board dialog: one simulated capture board with id 0x1103, opened through
// CTrimova3Board. Its zero-IRE choice is kept in a store made by MakeZeroIreSettings.
class CaptureDialogTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        AddCapture(0x1103);
        Apply();
        ASSERT_EQ(m_board.Open(0, nullptr), 1);
        // The simulated board is fetched after Apply and Open, so the test can read its words and
        // chip registers directly.
        m_sim = drv::SimCaptureBoardAt(0);
    }
    void TearDown() override {
        m_board.Close();
        PanelTest::TearDown();
    }
    // Declared before m_board so it is built first and destroyed last, since m_board is given
    // m_store.get().
    std::unique_ptr<CZeroIreStore> m_store = MakeZeroIreSettings();
    CTrimova3Board m_board{m_store.get()};
    std::shared_ptr<drv::SimCaptureBoard> m_sim;
};

TEST_F(CaptureDialogTest, InputsEnableTheirControls) {
    CTrimova3ControlDlg dialog(m_board);
    // Ready must hold before any control is used; ASSERT stops the test otherwise.
    ASSERT_TRUE(dialog.Ready());
    EXPECT_EQ(dialog.windowTitle(), "Trimova3 Control v3.0");
    EXPECT_EQ(dialog.windowIcon().pixmap(32).toImage(), PanelIcon().pixmap(32).toImage());
    EXPECT_EQ(dialog.palette().brush(QPalette::Window).texture().toImage(),
              PanelBackgroundTile().toImage());
    for (int id : {5081, 5061, 5065, 5082, 5083})
        EXPECT_NE(qobject_cast<CPanelButton*>(dialog.Control(id)), nullptr) << id;
    // Input index 3 sets bits 0xFC of word 8 to 128. It also disables 5066, 5067, 5071, 5093 and
    // 5014 and enables 1020; index 2 turns 5066, 5067 and 5071 back on and disables 1020.
    Get<QComboBox>(dialog, 5009)->setCurrentIndex(3);
    EXPECT_EQ(m_sim->Read32(8) & 0xFC, 128u);
    for (int id : {5066, 5067, 5071, 5093}) EXPECT_FALSE(dialog.Control(id)->isEnabled()) << id;
    EXPECT_TRUE(dialog.Control(1020)->isEnabled());
    EXPECT_FALSE(dialog.Control(5014)->isEnabled());
    Get<QComboBox>(dialog, 5009)->setCurrentIndex(2);
    for (int id : {5066, 5067, 5071}) EXPECT_TRUE(dialog.Control(id)->isEnabled()) << id;
    EXPECT_FALSE(dialog.Control(5093)->isEnabled());
    EXPECT_FALSE(dialog.Control(1020)->isEnabled());
    dialog.reject();
}

TEST_F(CaptureDialogTest, InternalGenlockDisablesTheSelectAndSendsInput) {
    CTrimova3ControlDlg dialog(m_board);
    Get<QComboBox>(dialog, 5014)->setCurrentIndex(1);  // black burst
    // RefreshMirror rereads the board's state, so GenlockSelect and GenlockSource reflect what the
    // dialog wrote.
    ASSERT_TRUE(m_board.RefreshMirror());
    EXPECT_EQ(m_board.GenlockSelect(), 0);
    // Genlock index 1 disables combo 5014, sets the source and the select to 1, and moves the
    // combo back to index 0.
    Get<QComboBox>(dialog, 5060)->setCurrentIndex(1);
    EXPECT_FALSE(dialog.Control(5014)->isEnabled());
    ASSERT_TRUE(m_board.RefreshMirror());
    EXPECT_EQ(m_board.GenlockSource(), 1);
    EXPECT_EQ(m_board.GenlockSelect(), 1);
    EXPECT_EQ(Get<QComboBox>(dialog, 5014)->currentIndex(), 0);
    dialog.reject();
}

TEST_F(CaptureDialogTest, CancelAfterZeroIrePutsTheEncodersBackAndStoresNothing) {
    const uint8_t before2 = m_sim->ChipReg(2, 93), before3 = m_sim->ChipReg(3, 93);
    {
        CTrimova3ControlDlg dialog(m_board);
        Get<QCheckBox>(dialog, 1030)->setChecked(true);
        // Checking 1030 writes 42 into the low six bits of chip 2's register 93. Slider 5045
        // writes the low nine bits of word 32.
        EXPECT_EQ(m_sim->ChipReg(2, 93) & 0x3F, 42);
        Get<QSlider>(dialog, 5045)->setValue(300);
        EXPECT_EQ(m_sim->Read32(32) & 0x1FF, 300u);
        QTest::mouseClick(Get<QPushButton>(dialog, 5083), Qt::LeftButton);
    }
    // After Cancel both encoders' register 93 hold their earlier values, word 32 is back to 279,
    // and no 0IRE key has been stored.
    EXPECT_EQ(m_sim->ChipReg(2, 93), before2);
    EXPECT_EQ(m_sim->ChipReg(3, 93), before3);
    EXPECT_EQ(m_sim->Read32(32) & 0x1FF, 279u);
    EXPECT_FALSE(QSettings("ORVANE", "VEXAL").contains("0IRE"));
}

TEST_F(CaptureDialogTest, OkStoresZeroIreAndTheLibrarySavesItsSettings) {
    {
        CTrimova3ControlDlg dialog(m_board);
        Get<QCheckBox>(dialog, 1030)->setChecked(true);
        Get<QSlider>(dialog, 5046)->setValue(99);
        QTest::mouseClick(Get<QPushButton>(dialog, 5082), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    // OK stores 0IRE as 1 and the board library writes its parameter file under home/Boards. Chip
    // 2's register 90 keeps 99 from slider 5046.
    EXPECT_EQ(QSettings("ORVANE", "VEXAL").value("0IRE").toInt(), 1);
    EXPECT_TRUE(std::filesystem::exists(m_dir / "home" / "Boards" / "QX710.ini"));
    EXPECT_EQ(m_sim->ChipReg(2, 90), 99);
    // The next opening reads the choice back.
    CTrimova3Board again(m_store.get());
    again.SetPointer(nullptr, 0);
    EXPECT_TRUE(again.ZeroIre());
}

TEST_F(CaptureDialogTest, TheInputPageAndTheLowerPageShowTheLevels) {
    CTrimova3ControlDlg dialog(m_board);
    EXPECT_FALSE(dialog.InputPageShown());
    // Clicking 5081 shows the input page and changes the button's text.
    QTest::mouseClick(Get<QPushButton>(dialog, 5081), Qt::LeftButton);
    EXPECT_TRUE(dialog.InputPageShown());
    EXPECT_EQ(Get<QPushButton>(dialog, 5081)->text(), "<< In&put");
    Get<QSlider>(dialog, 5067)->setValue(10);
    ASSERT_TRUE(m_board.RefreshMirror());
    EXPECT_EQ(m_board.Contrast(), 10);
    // The chip register is read as signed, so a negative contrast would compare correctly.
    EXPECT_EQ(static_cast<int8_t>(m_sim->ChipReg(1, 11)), 10);
    // Control 5061 restores the defaults, which puts slider 5067 at 62.
    QTest::mouseClick(Get<QPushButton>(dialog, 5061), Qt::LeftButton);  // defaults
    EXPECT_EQ(Get<QSlider>(dialog, 5067)->value(), 62);
    dialog.reject();
}

TEST_F(CaptureDialogTest, BoardInitKeepsTheSettingsAndRestartsTheBoard) {
    CTrimova3ControlDlg dialog(m_board);
    Get<QSlider>(dialog, 5046)->setValue(120);
    const int resets = m_sim->ResetCount();
    // Board init (5065) resets the board exactly once. The slider keeps 120, and chip 2's register
    // 90 holds 120 again after the reset.
    QTest::mouseClick(Get<QPushButton>(dialog, 5065), Qt::LeftButton);
    EXPECT_EQ(m_sim->ResetCount(), resets + 1);
    EXPECT_EQ(Get<QSlider>(dialog, 5046)->value(), 120);
    EXPECT_EQ(m_sim->ChipReg(2, 90), 120);
    dialog.reject();
}

TEST_F(PanelTest, WithoutABoardTheCaptureDialogSaysSoAndDoesNotOpen) {
    // The board is never opened, so the dialog is not Ready and reports this through exactly one
    // message, which the fixture's hook collects.
    CTrimova3Board board(nullptr);
    CTrimova3ControlDlg dialog(board);
    EXPECT_FALSE(dialog.Ready());
    EXPECT_EQ(m_messages.size(), 1u);
}

}  // namespace
