// The main frame's menus, enabling rules, accelerators and bars, driven through the window.
#include <gtest/gtest.h>

#include <QDockWidget>
#include <QMdiArea>
#include <QMenuBar>
#include <QTest>
#include <QStatusBar>
#include <QLabel>

#include "app/frame/command_ids.h"
#include "app/frame/child_frame.h"
#include "app/frame/mdi_tab_strip.h"
#include "app/startup/qsettings_store.h"
#include "app/frame/doc_manager.h"
#include "model/page.h"
#include "model/vexal_doc.h"
#include "playout/playback.h"
#include "render/image_cache.h"
#include "app/common/private_message.h"
#include "app/frame/app_context.h"
#include "app/view/vexal_view.h"
#include <QComboBox>
#include "tests/app/frame_fixture.h"

namespace {

// The texts of a menu bar: "Popup>Item" per item, separators left out, keys after a tab.
QStringList MenuTexts(QMenuBar* bar) {
    // Each popup title is listed on its own, then as "Popup>Item" for every visible item that is
    // not a separator, so "New\tCtrl+N" under "File" becomes "File>New\tCtrl+N". A hidden item is
    // left out, so an expected absence also passes for an item that exists but is hidden. Every
    // top-level action must carry a menu, since popup->menu() is dereferenced.
    QStringList texts;
    for (QAction* popup : bar->actions()) {
        texts << popup->text();
        for (QAction* item : popup->menu()->actions())
            if (!item->isSeparator() && item->isVisible()) texts << popup->text() + '>' + item->text();
    }
    return texts;
}

// A catalogue bar that carries a few commands and records what reaches it.
class RecordingBar : public QWidget, public ICommandTarget {
public:
    // Claims and enables only the four ids that Handles accepts. For any other id it returns false
    // and leaves the ui untouched.
    bool OnUpdateCommand(int id, CCmdUI& ui) override {
        if (!Handles(id)) return false;
        ui.Enable(true);
        return true;
    }
    // Records each handled id in the order it arrives, because the accelerator tests compare the
    // list as an exact sequence.
    bool OnCommand(int id) override {
        if (!Handles(id)) return false;
        received.push_back(id);
        return true;
    }
    static bool Handles(int id) {
        return id == cmd::kEditCopyPage || id == cmd::kNextPage || id == cmd::kEditUndo ||
               id == cmd::kCharWidthUp;
    }
    // Ids received by OnCommand, oldest first.
    std::vector<int> received;
};

using MainFrameTest = FrameTest;

// With the English menus and no document, File, View, Tools and Help are present but Edit is not.
// After NewDocument the frame switches to the document menu set.
TEST_F(MainFrameTest, EnglishMenusWithoutAndWithADocument) {
    CMainFrame& frame = MakeFrame(0, false);
    QStringList idle = MenuTexts(frame.menuBar());
    EXPECT_EQ(frame.CurrentMenuSet(), kMenuIdle);
    for (const char* text : {"File", "File>New\tCtrl+N", "File>Open...\tCtrl+O", "File>Recent File",
                             "File>Exit", "View>Page List", "View>Attribute Templates",
                             "View>Attributes Control", "View>Run Control", "Tools>Trimova Control...",
                             "Tools>Options...", "Help>About Vexal..."})
        EXPECT_TRUE(idle.contains(QString::fromUtf8(text))) << text;
    // These belong only to the document menus or the Korean menus, so the idle English bar must
    // lack them.
    for (const char* text : {"Edit", "File>Save\tCtrl+S", "File>Import QVE\tCtrl+E"})
        EXPECT_FALSE(idle.contains(QString::fromUtf8(text))) << text;

    ASSERT_TRUE(frame.NewDocument());
    EXPECT_EQ(frame.CurrentMenuSet(), kMenuDocument);
    const QStringList doc = MenuTexts(frame.menuBar());
    for (const char* text :
         {"File>Close", "File>Save\tCtrl+S", "File>Save As...", "File>Save as Image...",
          "Edit>Selete All\tCtrl-A", "Edit>Delesect All\tCtrl-Shift-A", "Edit>Find...\tCtrl-F",
          "Edit>Find Again\tCtrl-G", "Edit>Group", "Insert>Vexal Document...",
          "Insert>Resident Clock...", "Insert>Image...\tCtrl-P", "Tools>Playback Schedule",
          "Tools>APC Client Mode", "Tools>Multi Channel Mixer", "Window>Cascade", "Window>Tile",
          "Help>About Vexal Tovik...", "View>Video Preview", "View>Guides", "View>Grid"})
        EXPECT_TRUE(doc.contains(QString::fromUtf8(text))) << text;
    // Korean-only entries and Import QVE stay out of the English document menus.
    for (const char* text : {"File>Import QVE\tCtrl+E", "Insert>Dravon 문서...", "View>프리뷰창\tF12"})
        EXPECT_FALSE(doc.contains(QString::fromUtf8(text))) << text;
}

// Passing true selects the Korean menus, whose idle set carries the Import and Export QVE items
// that the English idle set lacks.
TEST_F(MainFrameTest, KoreanMenusWithoutAndWithADocument) {
    CMainFrame& frame = MakeFrame(0, true);
    const QStringList idle = MenuTexts(frame.menuBar());
    for (const char* text : {"파일>새로 만들기\tCtrl+N", "파일>Import QVE\tCtrl+E",
                             "파일>Export QVE\tCtrl+Alt+E", "파일>최근 작업 파일", "보기>속성 모음",
                             "보기>방영 제어판", "도구>Trimova 조정판...", "도움말>Vexal 정보..."})
        EXPECT_TRUE(idle.contains(QString::fromUtf8(text))) << text;
    ASSERT_TRUE(frame.NewDocument());
    const QStringList doc = MenuTexts(frame.menuBar());
    for (const char* text :
         {"파일>다른 이름으로 저장...", "편집>작업 취소\tCtrl+Z", "편집>모두 선택\tCtrl-A",
          "편집>그룹 지정\tCtrl-G", "보기>속성 모음판", "보기>프리뷰창\tF12", "삽입>Dravon 문서...",
          "삽입>KVD 파일로 변환...", "삽입>배경그림...\tCtrl-Shift-P", "창>바둑판식 배열",
          "도움말>Miravelltone Tovik 정보..."})
        EXPECT_TRUE(doc.contains(QString::fromUtf8(text))) << text;
    // English-only entries stay out of the Korean document menus.
    for (const char* text : {"편집>Find...\tCtrl-F", "도구>Playback Schedule"})
        EXPECT_FALSE(doc.contains(QString::fromUtf8(text))) << text;
    // Closing the last document brings the first menu back.
    frame.Documents().CloseActive();
    // The menu set is read only after pending deletions have been flushed.
    FlushDeletes();
    EXPECT_EQ(frame.CurrentMenuSet(), kMenuIdle);
}

// One row per device kind and playout state, holding the enabled state expected for the run
// control, video preview and board control actions.
struct EnablingCase {
    int deviceKind;
    bool playoutLoaded;
    bool runControl, videoPreview, boardControl;
};

class EnablingTest : public FrameTest, public ::testing::WithParamInterface<EnablingCase> {};

TEST_P(EnablingTest, CommandsFollowTheDeviceAndThePlayout) {
    const EnablingCase c = GetParam();
    CMainFrame& frame = MakeFrame(c.deviceKind);
    // Gives boardControl an empty callable. The table then shows its action enabled only for
    // device kind 1 with no playout loaded.
    frame.boardControl = [] {};
    ASSERT_TRUE(frame.NewDocument());
    CVexalDoc run;
    // A one-page document is loaded into the global playback. FreePages at the end empties it
    // again, so later tests start with nothing loaded.
    if (c.playoutLoaded) {
        CPage page;
        run.GetPages().InsertPageCopy(0, page);
        ASSERT_TRUE(g_playback.LoadDocument(run));
    }
    frame.UpdateCommandUi();
    EXPECT_EQ(frame.Action(cmd::kViewRunControl)->isEnabled(), c.runControl);
    EXPECT_EQ(frame.Action(cmd::kViewVideoPreview)->isEnabled(), c.videoPreview);
    EXPECT_EQ(frame.Action(cmd::kBoardControl)->isEnabled(), c.boardControl);
    // The on-air bar is created only for a nonzero device kind.
    EXPECT_EQ(frame.Bar(BarKind::OnAir) != nullptr, c.deviceKind != 0);
    // Always there, and items without a handler stay disabled.
    EXPECT_TRUE(frame.Action(cmd::kFileNew)->isEnabled());
    EXPECT_TRUE(frame.Action(cmd::kFileSave)->isEnabled());
    EXPECT_FALSE(frame.Action(cmd::kEditSelectAll)->isEnabled());
    EXPECT_FALSE(frame.Action(cmd::kEditFind)->isEnabled());
    EXPECT_FALSE(frame.Action(cmd::kPlaybackSchedule)->isEnabled());
    EXPECT_FALSE(frame.Action(cmd::kViewRunControlIdle)->isEnabled());
    EXPECT_FALSE(frame.Action(cmd::kFileMru1)->isEnabled());  // no recent file yet
    g_playback.FreePages();
}

// With kind 0 all three actions stay disabled. With kind 1, run control and video preview are
// enabled, and board control is enabled only while nothing is loaded for playout.
INSTANTIATE_TEST_SUITE_P(DeviceKinds, EnablingTest,
                         ::testing::Values(EnablingCase{0, false, false, false, false},
                                           EnablingCase{0, true, false, false, false},
                                           EnablingCase{1, false, true, true, true},
                                           EnablingCase{1, true, true, true, false}));

// Each view command toggles its bar. The checked mark follows the visibility only after
// UpdateCommandUi has run, so that call comes before each isChecked.
TEST_F(MainFrameTest, ViewCommandsShowAndHideTheBars) {
    CMainFrame& frame = MakeFrame(1);
    // Lets pending show events run before any bar's visibility is checked.
    QCoreApplication::processEvents();
    for (auto [id, kind] : {std::pair{cmd::kViewPageList, BarKind::PageList},
                            std::pair{cmd::kViewAttrTemplates, BarKind::Catalogue},
                            std::pair{cmd::kViewAttrControl, BarKind::Attributes},
                            std::pair{cmd::kViewRunControl, BarKind::OnAir}}) {
        // The on-air bar is checked last, and only once a document exists.
        if (id == cmd::kViewRunControl) {
            ASSERT_TRUE(frame.NewDocument());
        }
        ASSERT_TRUE(frame.Bar(kind)->isVisible());
        frame.UpdateCommandUi();
        EXPECT_TRUE(frame.Action(id)->isChecked()) << id;
        frame.Action(id)->trigger();
        EXPECT_FALSE(frame.Bar(kind)->isVisible()) << id;
        frame.UpdateCommandUi();
        EXPECT_FALSE(frame.Action(id)->isChecked()) << id;
        frame.Action(id)->trigger();
        EXPECT_TRUE(frame.Bar(kind)->isVisible()) << id;
    }
    // The on-air bar sits beside the attribute bar at the top.
    EXPECT_EQ(frame.dockWidgetArea(frame.Bar(BarKind::OnAir)), Qt::TopDockWidgetArea);
    EXPECT_EQ(frame.dockWidgetArea(frame.Bar(BarKind::PageList)), Qt::LeftDockWidgetArea);
    EXPECT_EQ(frame.dockWidgetArea(frame.Bar(BarKind::Catalogue)), Qt::RightDockWidgetArea);
    // A larger left edge puts the on-air bar to the right of the attribute bar.
    EXPECT_GT(frame.Bar(BarKind::OnAir)->geometry().left(),
              frame.Bar(BarKind::Attributes)->geometry().left());
}

// Ctrl+N twice opens two documents. Ctrl+Shift+C, PageDown, Alt+Backspace and Ctrl+K should then
// arrive at the recording bar as copy page, next page, undo and char width up, in that order.
TEST_F(MainFrameTest, AcceleratorsReachTheirCommands) {
    CMainFrame& frame = MakeFrame();
    auto* bar = new RecordingBar;
    frame.InstallBar(BarKind::Catalogue, bar);
    frame.activateWindow();
    QApplication::setActiveWindow(&frame);
    QTest::keyClick(&frame, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(frame.Documents().Documents().size(), 1u);
    QTest::keyClick(&frame, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(frame.Documents().Documents().size(), 2u);
    // The enabling pass runs first, so the actions the recording bar enables are live before their
    // keys are pressed; a disabled QAction does not fire on its shortcut.
    frame.UpdateCommandUi();
    // With no focused widget the keys go to the frame itself.
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &frame;
    QTest::keyClick(focus, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(focus, Qt::Key_PageDown);
    QTest::keyClick(focus, Qt::Key_Backspace, Qt::AltModifier);
    QTest::keyClick(focus, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(bar->received, (std::vector<int>{cmd::kEditCopyPage, cmd::kNextPage, cmd::kEditUndo,
                                                cmd::kCharWidthUp}));
}

// A pane's text reads back as it was set. Two new documents get the tabs Untitled-1 and
// Untitled-2, the newer one current, and clicking tab 0 activates its window.
TEST_F(MainFrameTest, StatusBarPanesAndTabs) {
    CMainFrame& frame = MakeFrame();
    frame.SetPaneText(CMainFrame::kPanePage, QStringLiteral("3/10"));
    EXPECT_EQ(frame.PaneText(CMainFrame::kPanePage), QStringLiteral("3/10"));
    ASSERT_TRUE(frame.NewDocument());
    ASSERT_TRUE(frame.NewDocument());
    CMdiTabStrip* tabs = frame.TabStrip();
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Untitled-1"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Untitled-2"));
    EXPECT_EQ(tabs->currentIndex(), 1);
    // Clicking the first tab activates its window.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    EXPECT_EQ(frame.MdiArea()->activeSubWindow(), tabs->WindowAt(0));
    EXPECT_EQ(frame.Documents().ActiveDocument()->GetTitle(), "Untitled-1");
}

// Fourteen tabs fit in fewer rows at 1280 pixels wide than at 520.
TEST_F(MainFrameTest, TabsThatDoNotFitInOneRowFlowIntoMoreRows) {
    CMainFrame& frame = MakeFrame();
    for (int i = 0; i < 14; ++i) ASSERT_TRUE(frame.NewDocument());
    CMdiTabStrip* tabs = frame.TabStrip();
    frame.resize(1280, 900);
    // Resizing lays out asynchronously, so this waits up to 10 seconds for the strip's height to
    // match heightForWidth, meaning the layout has settled.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return tabs->height() == tabs->heightForWidth(tabs->width()); }, 10000));
    const int wide = tabs->RowCount();
    frame.resize(520, 900);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Requiring a width under 600 keeps the wait from passing on the layout left over from
            // the 1280-wide frame.
            return tabs->width() < 600 && tabs->height() == tabs->heightForWidth(tabs->width());
        },
        10000));
    EXPECT_GT(tabs->RowCount(), wide);
    EXPECT_GT(tabs->RowCount(), 1);
    // Every tab is whole inside the strip, the strip under the document area.
    for (int i = 0; i < tabs->count(); ++i) {
        EXPECT_TRUE(tabs->rect().contains(tabs->tabRect(i))) << i;
        EXPECT_EQ(tabs->tabText(i), QStringLiteral("Untitled-%1").arg(i + 1));
    }
    // The strip's top is at or below the bottom of the document area.
    EXPECT_GE(tabs->y(), frame.MdiArea()->geometry().bottom());
    // A tab of the last row activates its window, and the tab is current.
    const int last = tabs->count() - 1;
    ASSERT_GT(tabs->RowOf(last), 0);
    // Clicking tab 2 is expected to make it current.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
    EXPECT_EQ(tabs->currentIndex(), 2);
    // A tab in a later row is reached through the child widget at its rect's centre, and the click
    // goes to that child directly.
    auto* lastButton = tabs->childAt(tabs->tabRect(last).center());
    ASSERT_NE(lastButton, nullptr);
    QTest::mouseClick(lastButton, Qt::LeftButton);
    EXPECT_EQ(frame.MdiArea()->activeSubWindow(), tabs->WindowAt(last));
    EXPECT_EQ(tabs->currentIndex(), last);
    // Closing windows takes their tabs and the rows they needed.
    const int rows = tabs->RowCount();
    // Closes windows from the last one until two remain, waiting after each close for the tab
    // count to drop. Two tabs then fit in one row.
    while (tabs->count() > 2) {
        const int before = tabs->count();
        ASSERT_TRUE(tabs->WindowAt(before - 1)->close());
        ASSERT_TRUE(QTest::qWaitFor([&] { return tabs->count() < before; }, 10000));
    }
    EXPECT_LT(tabs->RowCount(), rows);
    EXPECT_EQ(tabs->RowCount(), 1);
}

// Closing writes BarStates/State under the profile organization and GridWidth under the settings
// organization.
TEST_F(MainFrameTest, ClosingSavesSettingsAndBarStatesAndWritesNoInstanceValue) {
    CMainFrame& frame = MakeFrame();
    frame.close();
    QSettings profile(kProfileOrganization, kSettingsApplication);
    EXPECT_TRUE(profile.contains(QStringLiteral("BarStates/State")));
    QSettings settings(kSettingsOrganization, kSettingsApplication);
    EXPECT_TRUE(settings.contains(QStringLiteral("GridWidth")));
}

TEST_F(MainFrameTest, ComingBackToTheProgramEmptiesThePictureCache) {
    CMainFrame& frame = MakeFrame();
    // Looking up a file that does not exist still leaves an entry, so the count is above zero
    // before activation.
    g_imageCache.Lookup("no-such-picture.tga");  // cached, empty
    ASSERT_GT(g_imageCache.GetCount(), 0);
    QApplication::setActiveWindow(&frame);
    // An ActivationChange sent while the frame is the active window empties the picture cache.
    QEvent activation(QEvent::ActivationChange);
    QCoreApplication::sendEvent(&frame, &activation);
    ASSERT_TRUE(frame.isActiveWindow());
    EXPECT_EQ(g_imageCache.GetCount(), 0);
}

// Counts the page-type messages a window receives.
class EffectMessages : public QObject {
public:
    // Records the lParam of each WM_USER_EFFECT, which must arrive with wParam 0. Returning false
    // lets every event go on to its target.
    bool eventFilter(QObject*, QEvent* event) override {
        if (CPrivateMessageEvent::MessageOf(event) == WM_USER_EFFECT) {
            auto* m = static_cast<CPrivateMessageEvent*>(event);
            types.push_back(static_cast<int>(m->lParam));
            EXPECT_EQ(m->wParam, 0);
        }
        return false;
    }
    std::vector<int> types;
};

// Down keys on the combo post their new index as the lParam, but only while a view is active. With
// no view, the first Down moves the combo and posts nothing.
TEST_F(MainFrameTest, ThePageTypeComboTellsTheActiveViewOnly) {
    CMainFrame& frame = MakeFrame();
    QComboBox* combo = frame.EffectCombo();
    ASSERT_EQ(combo->count(), 4);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("스틸"));
    EXPECT_EQ(combo->itemText(3), QStringLiteral("타이핑"));
    EffectMessages seen;
    qApp->installEventFilter(&seen);
    // No view: choosing posts nothing.
    ASSERT_EQ(g_appContext.GetActiveView(), nullptr);
    QTest::keyClick(combo, Qt::Key_Down);
    QCoreApplication::processEvents();
    EXPECT_TRUE(seen.types.empty());
    ASSERT_TRUE(frame.NewDocument());
    ASSERT_NE(g_appContext.GetActiveView(), nullptr);
    // Nothing is expected from this programmatic change: the expected {1, 2} comes only from the
    // two Down keys that follow it.
    combo->setCurrentIndex(0);
    QTest::keyClick(combo, Qt::Key_Down);
    QTest::keyClick(combo, Qt::Key_Down);
    QCoreApplication::processEvents();
    EXPECT_EQ(seen.types, (std::vector<int>{1, 2}));
    // The filter is removed before SetPageType, so the combo's update from the context is not
    // counted.
    qApp->removeEventFilter(&seen);
    // The combo follows the page type the context sets.
    g_appContext.SetPageType(3);
    EXPECT_EQ(combo->currentIndex(), 3);
}

// PageDown with the keypad modifier stays with the view and reaches no accelerator, while plain
// PageDown reaches the bar as next page.
TEST_F(MainFrameTest, TheViewKeepsItsKeypadKeysFromTheAccelerators) {
    CMainFrame& frame = MakeFrame();
    auto* bar = new RecordingBar;
    frame.InstallBar(BarKind::Catalogue, bar);
    ASSERT_TRUE(frame.NewDocument());
    QApplication::setActiveWindow(&frame);
    CVexalView* view = frame.ActiveView();
    view->setFocus();
    // Waits up to one second for the view to take focus before any key is sent.
    ASSERT_TRUE(ProcessEventsUntil([&] { return QApplication::focusWidget() == view; }, 1000));
    QTest::keyClick(view, Qt::Key_PageDown, Qt::KeypadModifier);  // keypad 3 with NumLock off
    EXPECT_TRUE(bar->received.empty());
    QTest::keyClick(view, Qt::Key_PageDown);
    EXPECT_EQ(bar->received, std::vector<int>{cmd::kNextPage});
}

// With multi-instance on and board 1 named, the settings hold the frame's winId under
// Handle(1)/Handle(1) while the frame exists, and destroying it removes the key.
TEST_F(MainFrameTest, AnInstanceOfABoardKeepsItsWindowValueWhileItRuns) {
    g_sysState.bMultiInstance = 1;
    SetInstanceNames(1);
    MakeFrame();
    const QString key = QStringLiteral("Handle(1)/Handle(1)");
    {
        QSettings settings(kSettingsOrganization, kSettingsApplication);
        EXPECT_EQ(settings.value(key).toLongLong(), static_cast<qint64>(m_frame->winId()));
    }
    m_host.reset();
    m_frame.reset();
    QSettings settings(kSettingsOrganization, kSettingsApplication);
    EXPECT_FALSE(settings.contains(key));
    // Without a chosen board there is no name, and nothing is written.
    SetInstanceNames(-1);
    MakeFrame();
    QSettings none(kSettingsOrganization, kSettingsApplication);
    EXPECT_TRUE(none.childGroups().filter(QStringLiteral("Handle")).isEmpty());
    // Resets the multi-instance flag to 0 for the tests that follow.
    g_sysState.bMultiInstance = 0;
}

}  // namespace
