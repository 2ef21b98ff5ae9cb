// The video settings dialog driven as an operator would, offscreen.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "boardlib/dialog/qx710_settings_dlg.h"
#include "boardlib/qx710_codes.h"
#include "capture_fixture.h"

namespace {

using namespace qx710dlg;

// One QApplication serves the whole binary; it is created on first use and never deleted, and argc
// and argv are static because QApplication keeps references to them.
QApplication& App() {
    static int argc = 1;
    static char name[] = "tests_boardlib";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

class SettingsDialogTest : public CaptureTest {
protected:
    // Builds the core on the board and the dialog on the core, then waits until the window is
    // exposed so that clicks reach it.
    void Show(drv::SimCaptureConfig c = Board()) {
        App();
        m_board = OpenOne(c);
        ASSERT_TRUE(m_board->IsOpened());
        m_core = std::make_unique<CQX710SettingsCore>(*m_board);
        m_dialog = std::make_unique<CQX710SettingsDlg>(*m_core);
        m_dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get()));
    }
    // Releases the dialog, core and board in that order, each built on the next, before the base
    // TearDown clears the driver configuration.
    void TearDown() override {
        m_dialog.reset();
        m_core.reset();
        m_board.reset();
        CaptureTest::TearDown();
    }
    template <typename W>
    W* Get(int id) {
        // An unknown id or a control of another type gives null, which fails the test here.
        auto* w = qobject_cast<W*>(m_dialog->Control(id));
        EXPECT_NE(w, nullptr) << id;
        return w;
    }
    QString Text(int id) { return Get<QLabel>(id)->text(); }
    // Clicks 6 pixels in from the control's top-left corner.
    void Click(int id) { QTest::mouseClick(m_dialog->Control(id), Qt::LeftButton, {}, QPoint(6, 6)); }

    std::unique_ptr<CQX710Board> m_board;
    std::unique_ptr<CQX710SettingsCore> m_core;
    std::unique_ptr<CQX710SettingsDlg> m_dialog;
};

TEST_F(SettingsDialogTest, TheDigitalInputDisablesTheLevelBarsAndTheyCannotBeMoved) {
    Show();
    EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("비디오 입출력 설정"));
    EXPECT_EQ(m_dialog->height(), 478);
    // Choosing the digital input disables the four level bars, so neither a click nor a key below
    // moves brightness, and the stored value stays 122.
    Click(kInputFirst + 3);
    EXPECT_TRUE(Get<QRadioButton>(kInputFirst + 3)->isChecked());
    EXPECT_FALSE(Get<QRadioButton>(kInputFirst)->isChecked());
    for (int id : {kBrightness, kContrast, kSaturation, kHue}) EXPECT_FALSE(m_dialog->Control(id)->isEnabled()) << id;
    auto* bar = Get<QScrollBar>(kBrightness);
    const int before = bar->value();
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 3, bar->height() / 2));
    QTest::keyClick(bar, Qt::Key_Right);
    EXPECT_EQ(bar->value(), before);
    EXPECT_EQ(m_core->Input().compBrightness, 122);
    // Bits 2..7 of the input type register read 128 after the switch.
    EXPECT_EQ(m_sim->Read32(qx710::kRegInputType) & 0xFC, 128u);
    // YUV takes the hue bar only.
    Click(kInputFirst + 2);
    EXPECT_TRUE(m_dialog->Control(kBrightness)->isEnabled());
    EXPECT_FALSE(m_dialog->Control(kHue)->isEnabled());
}

TEST_F(SettingsDialogTest, ALevelBarSendsItsValueAndShowsIt) {
    Show();
    auto* contrast = Get<QScrollBar>(kContrast);
    contrast->setFocus();
    const int before = contrast->value();
    QTest::keyClick(contrast, Qt::Key_Right);
    EXPECT_EQ(contrast->value(), before + 1);
    // The bar shows and sends its value less 128; one step right writes before + 1 - 128 as a
    // signed byte to decoder register 11.
    EXPECT_EQ(Text(kContrastText), QString::number(before + 1 - 128));
    EXPECT_EQ(static_cast<int8_t>(m_sim->ChipReg(kChipDecoder, 11)), before + 1 - 128);
}

TEST_F(SettingsDialogTest, OutputControlsWaitForTheUnlockCheck) {
    Show();
    // Until unlock is clicked, every output control listed is disabled, and the preview YUV button
    // is hidden on this board.
    for (int id : {kProgramHSync, kProgramKeyDelay, kProgramKeyPhase, kGenlockVtr, kSourceInternal, kVSyncEdit,
                   kProgramSubcarrier, kSelectInput, kDualMix})
        EXPECT_FALSE(m_dialog->Control(id)->isEnabled()) << id;
    EXPECT_TRUE(Get<QRadioButton>(kPreviewYuv)->isHidden());
    Click(kUnlock);
    for (int id : {kProgramHSync, kProgramKeyDelay, kProgramKeyPhase, kGenlockVtr, kSourceInternal, kVSyncEdit,
                   kProgramSubcarrier, kSelectInput, kDualMix, kPreviewHSync})
        EXPECT_TRUE(m_dialog->Control(id)->isEnabled()) << id;
    EXPECT_FALSE(m_dialog->Control(kEditAsProgram)->isEnabled());  // this board has a preview output
    EXPECT_FALSE(m_dialog->Control(kRgbCenter)->isEnabled());
    // RGB center follows the RGB program output, and B-on-top follows dual mix. Dual mix also
    // disables no-preview and telop, and it writes 0x80000000 to kRegDualKey.
    Click(kProgramRgb);
    EXPECT_TRUE(m_dialog->Control(kRgbCenter)->isEnabled());
    EXPECT_FALSE(m_dialog->Control(kProgramBOnTop)->isEnabled());
    Click(kDualMix);
    EXPECT_TRUE(m_dialog->Control(kProgramBOnTop)->isEnabled());
    EXPECT_FALSE(m_dialog->Control(kNoPreview)->isEnabled());
    EXPECT_FALSE(m_dialog->Control(kProgramTelop)->isEnabled());
    EXPECT_EQ(m_sim->Read32(qx710::kRegDualKey), 0x80000000u);
    // The internal source takes the select buttons' meaning away from routing.
    Click(kSourceInternal);
    EXPECT_EQ((m_sim->Read32(qx710::kRegStandard) >> 29) & 1, 0u);
}

TEST_F(SettingsDialogTest, MovingProgramHSyncMovesTheKeyDelayUpToItsEnd) {
    Show();
    Click(kUnlock);
    auto* delay = Get<QScrollBar>(kProgramKeyDelay);
    // Moving hsync from 279 to 300 shifts the delay by the same 21, from 500 to 521, which clamps
    // to 511, the top of the nine-bit field.
    delay->setValue(500);
    EXPECT_EQ(Text(kProgramKeyDelayText), "500");
    Get<QScrollBar>(kProgramHSync)->setValue(300);  // from 279
    EXPECT_EQ(Text(kProgramHSyncText), "300");
    EXPECT_EQ(Text(kProgramKeyDelayText), "511");
    EXPECT_EQ(delay->value(), 511);
    EXPECT_EQ(m_sim->Read32(qx710::kRegSync[0]) & 0x1FF, 300u);
    EXPECT_EQ((m_sim->Read32(qx710::kRegSync[0]) >> 16) & 0x1FF, 511u);
}

TEST_F(SettingsDialogTest, VSyncTypedOutOfRangeWaitsForTheEditToBeLeft) {
    Show();
    Click(kUnlock);
    auto* edit = Get<QLineEdit>(kVSyncEdit);
    edit->setFocus();
    edit->selectAll();
    // The pasted 600 stays in the edit without reaching the core, which keeps 10 until focus
    // leaves; the value is then clamped to 525 and written.
    QApplication::clipboard()->setText("600");
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "600");
    EXPECT_EQ(m_core->Output().vsyncLine, 10);
    EXPECT_EQ(m_sim->Read32(qx710::kRegVSync) & 0xFFFF, 10u);
    m_dialog->Control(kDefaults)->setFocus();  // leave the edit
    // Lets the focus-out event run before the checks.
    QTest::qWait(1);
    EXPECT_EQ(edit->text(), "525");
    EXPECT_EQ(m_core->Output().vsyncLine, 525);
    EXPECT_EQ(m_sim->Read32(qx710::kRegVSync) & 0xFFFF, 525u);
    // The up-down wraps past the end.
    QTest::mouseClick(m_dialog->Control(kVSyncSpin)->findChild<QToolButton*>("up"), Qt::LeftButton);
    EXPECT_EQ(edit->text(), "1");
    EXPECT_EQ(m_sim->Read32(qx710::kRegVSync) & 0xFFFF, 1u);
}

TEST_F(SettingsDialogTest, AFixedStandardBoardOffersOnlyItsOwnStandard) {
    // Board id 0x0000 offers NTSC only, and clicking the disabled PAL button changes nothing.
    Show(Board(0x0000));
    EXPECT_TRUE(m_dialog->Control(kNtsc)->isEnabled());
    EXPECT_FALSE(m_dialog->Control(kPal)->isEnabled());
    Click(kPal);
    EXPECT_EQ(m_core->Input().standard, 0);
}

TEST_F(SettingsDialogTest, SwitchingTheStandardResetsTheBoardWithTheWorkingCopy) {
    Show();
    // Switching to PAL resets the board once, sets bit 31 and makes the vsync edit show 7. The
    // board's saved input settings still hold standard 0, since only the working copy changed.
    const int resets = m_sim->ResetCount();
    Click(kPal);
    EXPECT_EQ(m_sim->ResetCount(), resets + 1);
    EXPECT_EQ(m_sim->Read32(qx710::kRegStandard) >> 31, 1u);
    EXPECT_EQ(Get<QLineEdit>(kVSyncEdit)->text(), "7");
    EXPECT_EQ(m_board->InputSettings().standard, 0);  // the saved blocks stay as they were
}

TEST_F(SettingsDialogTest, KeyPhaseSliderSendsItsPage) {
    Show();
    Click(kUnlock);
    // The preview slider writes page 1, so phase 3 gives 12 at bits 16..23.
    Get<QSlider>(kPreviewKeyPhase)->setValue(3);
    EXPECT_EQ(Text(kPreviewKeyPhaseText), "3");
    EXPECT_EQ((m_sim->Read32(qx710::kRegKeyPhase) >> 16) & 0xFF, 12u);
}

TEST_F(SettingsDialogTest, TheModalDialogThroughTheBoardKeepsOkAndDropsCancel) {
    App();
    m_board = OpenOne();
    // The single-shot timer fires once the modal dialog's loop runs; it unlocks, sets program
    // hsync and clicks control id. Id 2 makes the call return false and leaves the register at
    // 279, while id 1 returns true and keeps 260 in the register and the board's output settings.
    auto press = [](int id, int hsync) {
        QTimer::singleShot(0, [id, hsync] {
            auto* dialog = qobject_cast<CQX710SettingsDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            QTest::mouseClick(dialog->Control(kUnlock), Qt::LeftButton, {}, QPoint(6, 6));
            qobject_cast<QScrollBar*>(dialog->Control(kProgramHSync))->setValue(hsync);
            QTest::mouseClick(dialog->Control(id), Qt::LeftButton);
        });
    };
    press(2, 260);
    EXPECT_FALSE(m_board->ShowSettingsDialog(RunQX710SettingsDialog));
    EXPECT_EQ(m_sim->Read32(qx710::kRegSync[0]) & 0x1FF, 279u);
    press(1, 260);
    EXPECT_TRUE(m_board->ShowSettingsDialog(RunQX710SettingsDialog));
    EXPECT_EQ(m_sim->Read32(qx710::kRegSync[0]) & 0x1FF, 260u);
    EXPECT_EQ(m_board->OutputSettings().hsync[0], 260);
}

}  // namespace
