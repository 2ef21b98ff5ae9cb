/*
 * Checks the attribute sheet as a whole. It has four tabs in both interface languages that switch
 * on clicks, and a fixed size that the bar adopts. The tests check which text or shape panes show
 * for each object type, and that a full refresh fills every page from the view link without
 * posting. They also check registration with the application context, through which the sheet
 * posts to the active view only while one is set.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTabBar>

#include "app/controls/num_edit.h"
#include "app/controls/spin_buttons.h"
#include "app/attributes/attr_bar.h"
#include "app/attributes/attr_pages.h"
#include "app/attributes/attr_sheet.h"
#include "app/attributes/char_attr_pane.h"
#include "app/attributes/color_pane.h"
#include "app/attributes/effect_page.h"
#include "app/attributes/shape_attr_pane.h"
#include "app/frame/app_context.h"
#include "app/onair/run_page.h"
#include "app/view/vexal_view.h"
#include "attr_test_support.h"
#include "model/page_object.h"
#include "model/ui_language.h"
#include "model/vexal_doc.h"

namespace {

TEST(AttrSheet, TabsInOrderInEitherLanguage) {
    TestApplication();
    // A new bar is built after each language is set, and the language is put back to English at
    // the end. The last tab has the same label in both lists.
    for (const bool korean : {true, false}) {
        SetUiKorean(korean);
        CAttrBar bar;
        CAttrSheet* sheet = bar.GetSheet();
        ASSERT_EQ(sheet->count(), 4);
        const QStringList expected = korean ? QStringList{"속성", "색상", "효과", "송출"}
                                            : QStringList{"Attributes", "Colour", "Effect", "송출"};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(sheet->tabText(i), expected[i]);
        EXPECT_EQ(sheet->widget(CAttrSheet::kRunTab), static_cast<QWidget*>(sheet->RunPage()));
        ShowActive(&bar);
        // The operator picks tabs on the tab bar.
        QTabBar* tabs = sheet->tabBar();
        // Clicks come out of order, so each check shows the click chose that tab rather than
        // stepping to the next.
        for (int i : {2, 1, 3, 0}) {
            QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(i).center());
            EXPECT_EQ(sheet->currentIndex(), i);
        }
        // Every pane fits inside the sheet, which the operator cannot resize.
        EXPECT_EQ(sheet->minimumSize(), sheet->maximumSize());
        EXPECT_EQ(bar.minimumSize(), sheet->size());
        EXPECT_EQ(bar.maximumSize(), sheet->size());
        EXPECT_GE(sheet->AttrPage()->width(), 606);
        EXPECT_GE(sheet->AttrPage()->height(), 138);
    }
    SetUiKorean(false);
}

TEST(AttrSheet, PanesFollowTheTypeOfTheCurrentObject) {
    TestApplication();
    CAttrSheet sheet;
    ShowActive(&sheet);
    struct Case {
        int type;
        bool text;
    };
    // Text, clock and resident clock objects show the text panes. Every other type, including 0
    // and an unknown 42, shows the shape panes, and the two sets are never shown together.
    for (const Case c : {Case{OBJ_TEXT, true}, {OBJ_SHAPE, false}, {OBJ_IMAGE, false},
                         {OBJ_BACK_IMAGE, false}, {OBJ_ANIM, false}, {OBJ_CLOCK, true},
                         {OBJ_RESIDENT_CLOCK, true}, {0, false}, {42, false}}) {
        SCOPED_TRACE(c.type);
        sheet.ShowPanesFor(c.type);
        EXPECT_EQ(!sheet.AttrPage()->CharPane()->isHidden(), c.text);
        EXPECT_EQ(!sheet.ColorPage()->TextPane()->isHidden(), c.text);
        EXPECT_EQ(!sheet.AttrPage()->ShapePane()->isHidden(), !c.text);
        EXPECT_EQ(!sheet.ColorPage()->ShapePane()->isHidden(), !c.text);
    }
}

TEST(AttrSheet, RefreshAllShowsWhatTheViewHolds) {
    TestApplication();
    FakeViewLink link;
    link.charAttr.m_nHeight = 77;
    link.shapeAttr.m_nThickness = 12;
    // Both colours of a set are made equal, so the shown value does not depend on which one a
    // field reads. Fields 40033 and 40034 are expected to show 153 and 50.
    link.textFill.GetColorSet(0).color1 = link.textFill.GetColorSet(0).color2 = 0xFF336699;
    link.shapeFill.GetColorSet(0).color1 = link.shapeFill.GetColorSet(0).color2 = 0x80000000;
    link.effect.hold = 55;
    CAttrSheet sheet;
    sheet.RefreshAll();
    EXPECT_EQ(Control<CNumEdit>(sheet.AttrPage()->CharPane(), 40004)->text(), "77");
    EXPECT_EQ(Control<CNumEdit>(sheet.AttrPage()->ShapePane(), 40077)->text(), "12");
    EXPECT_EQ(Control<CNumEdit>(sheet.ColorPage()->TextPane(), 40033)->text(), "153");
    EXPECT_EQ(Control<CNumEdit>(sheet.ColorPage()->ShapePane(), 40034)->text(), "50");
    EXPECT_EQ(Control<CNumEdit>(sheet.EffectPage(), CEffectPage::kHoldId)->text(), "55");
    // A refresh posts nothing.
    EXPECT_TRUE(link.Take().empty());

    link.effect.hold = 66;
    // Called through the IAttributeSheet interface, this must pick up the changed hold without a
    // full refresh.
    static_cast<IAttributeSheet&>(sheet).ReloadEffectPage();
    EXPECT_EQ(Control<CNumEdit>(sheet.EffectPage(), CEffectPage::kHoldId)->text(), "66");
}

TEST(AttrSheet, RegistersWithTheContextAndPostsToItsActiveView) {
    TestApplication();
    {
        // Building the sheet registers it with g_appContext, and leaving this block must
        // unregister it again.
        CAttrSheet sheet;
        EXPECT_EQ(g_appContext.GetAttributeSheet(), &sheet);
        CVexalDoc doc;
        CVexalView view(&doc);
        MessageSink sink;
        // Messages are posted to the view. The filter hands private messages to the sink and
        // swallows each one the sink takes.
        struct Forward : QObject {
            MessageSink* to;
            bool eventFilter(QObject*, QEvent* e) override {
                return CPrivateMessageEvent::MessageOf(e) != 0 && to->event(e);
            }
        } forward;
        forward.to = &sink;
        view.installEventFilter(&forward);
        g_appContext.SetActiveView(&view);
        ShowActive(&sheet);
        QTest::mouseClick(Control<QCheckBox>(sheet.AttrPage()->CharPane(), 40002),
                          Qt::LeftButton);
        // The post is queued, so it reaches the view only when its posted events are delivered.
        QCoreApplication::sendPostedEvents(&view);
        ASSERT_EQ(sink.posted.size(), 1u);
        EXPECT_EQ(sink.posted[0].message, WM_USER_CHAR_ATTR);
        EXPECT_EQ(sink.posted[0].lParam, 40002);
        // With no active view the click must post nothing, so the sink still holds only the first
        // message.
        g_appContext.SetActiveView(nullptr);
        QTest::mouseClick(Control<QCheckBox>(sheet.AttrPage()->CharPane(), 40002),
                          Qt::LeftButton);
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(sink.posted.size(), 1u);
    }
    EXPECT_EQ(g_appContext.GetAttributeSheet(), nullptr);
}

}  // namespace
