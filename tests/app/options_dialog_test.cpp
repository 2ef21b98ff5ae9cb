// Tools > Options driven as the operator drives it, with the settings in a temporary folder.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include "app/controls/num_edit.h"
#include "app/dialogs/options_dialog.h"
#include "app/frame/app_context.h"
#include "app/startup/options_refresh_install.h"
#include "app/view/vexal_view.h"
#include "app/startup/qsettings_store.h"
#include "tests/app/frame_fixture.h"

namespace {

using OptionsDialogTest = FrameTest;

// Runs Tools > Options with `drive` working on the dialog once it shows.
template <class Drive>
bool RunOptions(CMainFrame& frame, Drive drive) {
    // `ran` stays false unless `drive` ran to the end, so a dialog that never showed makes
    // RunOptions fail.
    bool ran = false;
    // The dialog is modal, so ExecuteCommand blocks inside its event loop. This zero-delay timer
    // fires inside that loop, finds the dialog as the active modal widget and drives it there.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<COptionsDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        drive(*dialog);
        ran = true;
    });
    const bool ok = frame.ExecuteCommand(32893) && ran;
    return ok;
}

// Focusing and selecting everything first makes the typed text replace the old content, as an
// operator's typing would.
void TypeInto(CNumEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Port 3 and the text-import margin are set before the dialog opens and are never touched in it;
// they must survive OK unchanged. After OK, every value is reset to defaults and reloaded, to
// prove the settings store kept it.
TEST_F(OptionsDialogTest, KeepsWhatWasSetClampedAndAfterARestart) {
    CMainFrame& frame = MakeFrame();
    g_options.SetDefaults();
    g_options.RemoteControllerPort = 3;
    g_options.UseMarginforTextImport = 1;
    SaveOptions();
    RunOptions(frame, [](COptionsDlg& d) {
        TypeInto(d.Edit(COptionsDlg::kGridWidth), QStringLiteral("500"));
        // The copy holds the clamped value at once, the box the typed text.
        EXPECT_EQ(d.Options().GridWidth, 200);
        // The typed 500 is clamped to 200 in the options copy, while the box keeps showing 500
        // until focus moves on.
        EXPECT_EQ(d.Edit(COptionsDlg::kGridWidth)->text(), QStringLiteral("500"));
        TypeInto(d.Edit(COptionsDlg::kGridHeight), QStringLiteral("0"));
        EXPECT_EQ(d.Options().GridHeight, 10);
        // Typing into the height box took the focus away from the width box, which rewrote the
        // width text to its clamped 200.
        EXPECT_EQ(d.Edit(COptionsDlg::kGridWidth)->text(), QStringLiteral("200"));  // left it
        TypeInto(d.Edit(COptionsDlg::kOffsetX), QStringLiteral("7"));
        d.Check(COptionsDlg::kSafeArea)->click();
        d.Check(COptionsDlg::kStartWithGrid)->click();
        d.BackgroundButton(4)->click();
        QTest::mouseClick(d.TabBar(), Qt::LeftButton, {}, d.TabBar()->tabRect(1).center());
        EXPECT_TRUE(d.Check(COptionsDlg::kAutoBackup)->isVisible());
        EXPECT_FALSE(d.Check(COptionsDlg::kSafeArea)->isVisible());
        d.Check(COptionsDlg::kAutoBackup)->click();
        d.OkButton()->click();
    });
    EXPECT_EQ(g_options.GridWidth, 200);
    EXPECT_EQ(g_options.GridHeight, 10);
    EXPECT_EQ(g_options.OffsetX, 7);
    EXPECT_EQ(g_options.SafeArea, 0);
    EXPECT_EQ(g_options.StartWithGrid, 1);
    EXPECT_EQ(g_options.BackgroundPattern, 4);
    EXPECT_EQ(g_options.AutoBackup, 0);
    EXPECT_EQ(g_options.RemoteControllerPort, 3);
    EXPECT_EQ(g_options.UseMarginforTextImport, 1);
    // This snapshot of the accepted values is what a restart must reproduce.
    const COptions chosen = g_options;
    // A restart reads the same from the settings.
    g_options.SetDefaults();
    // Set away from the chosen value so the comparison fails if LoadOptions leaves this field
    // untouched.
    g_options.StartWithGrid = 0;
    LoadOptions();
    // Every field in the option table is compared through its member pointer and named on failure.
    for (int i = 0; i < kOptionValueCount; ++i)
        EXPECT_EQ(g_options.*kOptionValues[i].field, chosen.*kOptionValues[i].field)
            << kOptionValues[i].name;
    // The second tab shows again at the next opening; Cancel changes nothing.
    RunOptions(frame, [](COptionsDlg& d) {
        // The tab chosen last time, index 1, is selected again. The AutoBackup click is then
        // dropped by Cancel, so the value stays 0.
        EXPECT_EQ(d.TabBar()->currentIndex(), 1);
        d.Check(COptionsDlg::kAutoBackup)->click();
        d.CancelButton()->click();
    });
    EXPECT_EQ(g_options.AutoBackup, 0);
}

// InstallOptionsRefresh connects the dialog to the views. Turning on both start switches applies
// them to the active view at OK. The grid is then switched off by hand, and an OK with no display
// change leaves it off, because views are refreshed only when a display setting changed.
TEST_F(OptionsDialogTest, TheActiveViewTakesTheNewStartSwitchesOfGuidesAndGrid) {
    CMainFrame& frame = MakeFrame();
    ASSERT_TRUE(frame.NewDocument());
    CVexalView* view = g_appContext.GetActiveView();
    ASSERT_NE(view, nullptr);
    g_options.SetDefaults();
    g_options.StartWithGuides = 0;
    g_options.StartWithGrid = 0;
    view->SetGuidesShown(false);
    view->SetGridShown(false);
    InstallOptionsRefresh();
    RunOptions(frame, [](COptionsDlg& d) {
        QTest::mouseClick(d.TabBar(), Qt::LeftButton, {}, d.TabBar()->tabRect(0).center());
        d.Check(COptionsDlg::kStartWithGuides)->click();
        d.Check(COptionsDlg::kStartWithGrid)->click();
        d.OkButton()->click();
    });
    EXPECT_TRUE(view->AreGuidesShown());
    EXPECT_TRUE(view->IsGridShown());
    // Switched off by hand, they stay off while the display settings stay as they are.
    view->SetGridShown(false);
    RunOptions(frame, [](COptionsDlg& d) { d.OkButton()->click(); });
    EXPECT_FALSE(view->IsGridShown());
    // Clears the global hooks so later tests do not call into this test's view.
    g_optionsRefresh = {};
}

// Each port is accepted unchanged even when the list cannot show it. The reconnect hook's -100
// sentinel shows that the keypad was never reconnected for an unchanged port.
TEST_F(OptionsDialogTest, APortTheListCannotShowSurvivesUnchanged) {
    CMainFrame& frame = MakeFrame();
    for (int port : {0, 3, 9, 12, -1}) {
        g_options.SetDefaults();
        g_options.RemoteControllerPort = port;
        int reconnected = -100;
        g_optionsRefresh.reconnectKeypad = [&](int p) { reconnected = p; };
        RunOptions(frame, [](COptionsDlg& d) { d.OkButton()->click(); });
        EXPECT_EQ(g_options.RemoteControllerPort, port);
        EXPECT_EQ(reconnected, -100) << "the keypad is left alone when its port did not change";
    }
    g_optionsRefresh = {};
}

// Counts calls to the view-guides hook: changing AutoBackup on the second tab causes none, and
// changing a start switch on the first tab causes exactly one.
TEST_F(OptionsDialogTest, OnlyADisplayChangeRefreshesTheViews) {
    CMainFrame& frame = MakeFrame();
    ASSERT_TRUE(frame.NewDocument());
    g_options.SetDefaults();
    int guides = 0;
    g_optionsRefresh.activeViewGuides = [&](bool, bool) { ++guides; };
    RunOptions(frame, [](COptionsDlg& d) {
        QTest::mouseClick(d.TabBar(), Qt::LeftButton, {}, d.TabBar()->tabRect(1).center());
        d.Check(COptionsDlg::kAutoBackup)->click();
        d.OkButton()->click();
    });
    EXPECT_EQ(guides, 0);
    RunOptions(frame, [](COptionsDlg& d) {
        QTest::mouseClick(d.TabBar(), Qt::LeftButton, {}, d.TabBar()->tabRect(0).center());
        d.Check(COptionsDlg::kStartWithGuides)->click();
        d.OkButton()->click();
    });
    EXPECT_EQ(guides, 1);
    g_optionsRefresh = {};
}

}  // namespace
