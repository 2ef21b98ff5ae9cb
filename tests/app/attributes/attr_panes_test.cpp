/*
 * Drives the character and shape attribute panes with simulated clicks, arrow keys and typing.
 * Each test checks what a change posts through a FakeViewLink: the message kind, its wParam and
 * lParam, and the attribute record carried with it. The character pane fixture loads a known
 * record into the link, refreshes the pane from it, shows it as the active window, and drains what
 * setup posted. The tests cover clamping on refresh and on entry, a face missing from the font
 * list, the case without a view, and the shape pane posting its record's address.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSlider>
#include <functional>

#include "app/controls/num_edit.h"
#include "app/controls/spin_buttons.h"
#include "app/attributes/char_attr_pane.h"
#include "app/attributes/shape_attr_pane.h"
#include "attr_test_support.h"
#include "render/font_list.h"

namespace {

class CharPaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApplication();
        // These starting values are what the table below steps from. For example, width 100 goes
        // to 101, line spacing 10 to 11 and shadow distance 7 to 8, while shadow kind 1 must pass
        // through unchanged.
        link.charAttr.Set(g_fontList.GetAt(0).GetFontId(), 0, 0, 0, 40, 100, 2, 10, 0, 3, 0, 5,
                          1, 2, 7);
        pane.Refresh();
        ShowActive(&pane);
        // Drains whatever refreshing and showing posted, so each test counts only its own
        // messages.
        link.Take();
    }

    QApplication& app = TestApplication();
    FakeViewLink link;
    CCharAttrPane pane{nullptr};
};

// Gives the widget focus, then presses Up once: one step on a slider or number field.
void ArrowUp(QWidget* w) {
    w->setFocus();
    QTest::keyClick(w, Qt::Key_Up);
}

// A click on the upper arrow of an up-down.
void StepUp(QWidget* pane, int upDownId) {
    // The up-down has its own identifier, which differs from the field it steps. In the table,
    // 40029 steps the width (posted as 40005) and 40026 steps the line spacing (posted as 40007).
    QTest::mouseClick(Control<CSpinButtons>(pane, upDownId)->Up(), Qt::LeftButton);
}

// One table row holds the action on the pane, the identifier the post must carry in lParam, a
// reader for the field under test, and that field's expected value afterwards.
struct CharEvent {
    const char* what;
    std::function<void(QWidget*)> act;
    int postedId;
    std::function<int(const CCharAttr&)> field;
    int expected;
};

TEST_F(CharPaneTest, EachControlPostsItsIdentifierWithTheChangedRecord) {
    // The rows run in order on the same pane, so each starts from the state the previous row left.
    // The soft border gives 1 and the hard border that follows gives 0. A height typed as 5 is
    // expected as 16, and both compass rows post 40018 whichever button was clicked, with the
    // direction as the value.
    const CharEvent events[] = {
        {"bold", [](QWidget* p) { QTest::mouseClick(Control<QCheckBox>(p, 40001), Qt::LeftButton); },
         40001, [](const CCharAttr& a) { return a.m_bBold; }, 1},
        {"italic", [](QWidget* p) { QTest::mouseClick(Control<QCheckBox>(p, 40002), Qt::LeftButton); },
         40002, [](const CCharAttr& a) { return a.m_bItalic; }, 1},
        {"hollow", [](QWidget* p) { QTest::mouseClick(Control<QCheckBox>(p, 40003), Qt::LeftButton); },
         40003, [](const CCharAttr& a) { return a.m_bHollow; }, 1},
        {"height typed below its range", [](QWidget* p) { TypeInto(Control<QWidget>(p, 40004), "5"); },
         40004, [](const CCharAttr& a) { return a.m_nHeight; }, 16},
        {"width up-down", [](QWidget* p) { StepUp(p, 40029); }, 40005,
         [](const CCharAttr& a) { return a.m_nWidth; }, 101},
        {"thickness arrow key", [](QWidget* p) { ArrowUp(Control<QWidget>(p, 40006)); }, 40006,
         [](const CCharAttr& a) { return a.m_nThickness; }, 3},
        {"line spacing up-down", [](QWidget* p) { StepUp(p, 40026); }, 40007,
         [](const CCharAttr& a) { return a.m_nLineSpacing; }, 11},
        {"letter spacing typed", [](QWidget* p) { TypeInto(Control<QWidget>(p, 40008), "-42"); },
         40008, [](const CCharAttr& a) { return a.m_nLetterSpacing; }, -42},
        {"border slider", [](QWidget* p) { ArrowUp(Control<QSlider>(p, 40009)); }, 40009,
         [](const CCharAttr& a) { return a.m_nBorderWidth; }, 4},
        {"soft border", [](QWidget* p) { QTest::mouseClick(Control<QRadioButton>(p, 40015), Qt::LeftButton); },
         40015, [](const CCharAttr& a) { return a.m_nBorderKind; }, 1},
        {"hard border", [](QWidget* p) { QTest::mouseClick(Control<QRadioButton>(p, 40010), Qt::LeftButton); },
         40010, [](const CCharAttr& a) { return a.m_nBorderKind; }, 0},
        {"density slider", [](QWidget* p) { ArrowUp(Control<QSlider>(p, 40011)); }, 40011,
         [](const CCharAttr& a) { return a.m_nShadowDensity; }, 6},
        {"distance slider", [](QWidget* p) { ArrowUp(Control<QSlider>(p, 40014)); }, 40014,
         [](const CCharAttr& a) { return a.m_nShadowDistance; }, 8},
        {"lower-left compass", [](QWidget* p) { QTest::mouseClick(Control<QRadioButton>(p, 40023), Qt::LeftButton); },
         40018, [](const CCharAttr& a) { return a.m_nShadowDirection; }, 5},
        {"upper compass", [](QWidget* p) { QTest::mouseClick(Control<QRadioButton>(p, 40018), Qt::LeftButton); },
         40018, [](const CCharAttr& a) { return a.m_nShadowDirection; }, 0},
    };
    for (const CharEvent& e : events) {
        SCOPED_TRACE(e.what);
        e.act(&pane);
        // At least one post is required, and the last one is the post checked.
        const auto posted = link.Take();
        ASSERT_FALSE(posted.empty());
        const PostedMessage& last = posted.back();
        EXPECT_EQ(last.message, WM_USER_CHAR_ATTR);
        // Character posts carry 0 in wParam and the control's identifier in lParam. The record
        // must agree with the pane's own copy and must report no valid metrics.
        EXPECT_EQ(last.wParam, 0);
        EXPECT_EQ(last.lParam, e.postedId);
        const auto& record = std::any_cast<const CCharAttr&>(last.record);
        EXPECT_EQ(e.field(record), e.expected);
        EXPECT_EQ(e.field(pane.GetAttr()), e.expected);
        EXPECT_FALSE(record.HasValidMetrics());
        // The hidden shadow kind goes through unchanged.
        EXPECT_EQ(record.m_nShadowKind, 1);
    }
}

TEST_F(CharPaneTest, ChoosingAFacePostsTheFaceListIdentifierWithItsId) {
    // Stepping down one entry needs a second installed face, so with only one face the test is
    // skipped.
    if (g_fontList.GetCount() < 2) GTEST_SKIP() << "one face installed";
    auto* faces = Control<QComboBox>(&pane, 40000);
    faces->setFocus();
    QTest::keyClick(faces, Qt::Key_Down);
    const auto posted = link.Take();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].lParam, 40000);
    EXPECT_EQ(std::any_cast<const CCharAttr&>(posted[0].record).m_nFontId,
              g_fontList.GetAt(faces->currentIndex()).GetFontId());
}

TEST_F(CharPaneTest, AFaceThatIsNotInstalledShowsTheDefaultAndKeepsItsId) {
    // The list is expected to show the index FindId returns, or 0 when that index is negative. A
    // later post must still carry this identifier.
    link.charAttr.m_nFontId = 0x12345678;
    pane.Refresh();
    EXPECT_EQ(Control<QComboBox>(&pane, 40000)->currentIndex(),
              std::max(g_fontList.FindId(0x12345678), 0));
    QTest::mouseClick(Control<QCheckBox>(&pane, 40001), Qt::LeftButton);
    const auto posted = link.Take();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(std::any_cast<const CCharAttr&>(posted[0].record).m_nFontId, 0x12345678u);
}

TEST_F(CharPaneTest, ValuesOutsideTheirRangesAreShownAndPostedClamped) {
    // Every field here lies outside its control's range. The expected post shows the limits:
    // height 5000 becomes 999, width 3 becomes 20, and thickness 99 becomes 10. Line spacing 900
    // becomes 500, letter spacing -300 becomes -100, border 60 becomes 10, density -4 becomes 0
    // and distance 400 becomes 50.
    link.charAttr.Set(g_fontList.GetAt(0).GetFontId(), 0, 0, 0, 5000, 3, 99, 900, -300, 60, 0,
                      -4, 7, 2, 400);
    pane.Refresh();
    EXPECT_EQ(Control<CNumEdit>(&pane, 40004)->text(), "999");
    EXPECT_EQ(Control<QSlider>(&pane, 40014)->value(), 50);
    // Only the italic box is clicked, yet the clamped values of every other field show up in the
    // record that is posted.
    QTest::mouseClick(Control<QCheckBox>(&pane, 40002), Qt::LeftButton);
    const auto posted = link.Take();
    ASSERT_EQ(posted.size(), 1u);
    const auto& a = std::any_cast<const CCharAttr&>(posted[0].record);
    EXPECT_EQ(a.m_nHeight, 999);
    EXPECT_EQ(a.m_nWidth, 20);
    EXPECT_EQ(a.m_nThickness, 10);
    EXPECT_EQ(a.m_nLineSpacing, 500);
    EXPECT_EQ(a.m_nLetterSpacing, -100);
    EXPECT_EQ(a.m_nBorderWidth, 10);
    EXPECT_EQ(a.m_nShadowDensity, 0);
    EXPECT_EQ(a.m_nShadowDistance, 50);
    // No button stands for shadow kind 7: it is kept.
    EXPECT_EQ(a.m_nShadowKind, 7);
}

TEST_F(CharPaneTest, NothingIsPostedWithoutAView) {
    // Without a view nothing is posted, but the click must still update the pane's own record.
    link.hasView = false;
    QTest::mouseClick(Control<QCheckBox>(&pane, 40001), Qt::LeftButton);
    EXPECT_TRUE(link.Take().empty());
    EXPECT_EQ(pane.GetAttr().m_bBold, 1);
}

TEST(ShapePane, EveryChangePostsTheRecordByAddress) {
    TestApplication();
    FakeViewLink link;
    // Starting shape record. Ring thickness 4 steps to 5 and is then typed as 0, expected to clamp
    // to 1. Border width 1 steps to 2 and distance 3 steps to 4.
    link.shapeAttr.Set(CShapeAttr::kRectangle, 4, 1, 0, 2, 0, 0, 3);
    CShapeAttrPane pane(nullptr);
    pane.Refresh();
    ShowActive(&pane);
    // Discards the posts from refreshing and showing.
    link.Take();
    struct Step {
        const char* what;
        std::function<void()> act;
        std::function<int(const CShapeAttr&)> field;
        int expected;
    };
    const Step steps[] = {
        {"form", [&] {
             auto* form = Control<QComboBox>(&pane, 40076);
             form->setFocus();
             QTest::keyClick(form, Qt::Key_Down);
         },
         [](const CShapeAttr& a) { return a.m_nForm; }, 1},
        {"ring up-down", [&] { StepUp(&pane, 40077); },
         [](const CShapeAttr& a) { return a.m_nThickness; }, 5},
        {"ring typed past its range", [&] { TypeInto(Control<QWidget>(&pane, 40077), "0"); },
         [](const CShapeAttr& a) { return a.m_nThickness; }, 1},
        {"border slider", [&] { ArrowUp(Control<QSlider>(&pane, 40009)); },
         [](const CShapeAttr& a) { return a.m_nBorderWidth; }, 2},
        {"distance slider", [&] { ArrowUp(Control<QSlider>(&pane, 40014)); },
         [](const CShapeAttr& a) { return a.m_nShadowDistance; }, 4},
        {"soft", [&] { QTest::mouseClick(Control<QRadioButton>(&pane, 40015), Qt::LeftButton); },
         [](const CShapeAttr& a) { return a.m_nBorderKind; }, 1},
        {"right compass", [&] { QTest::mouseClick(Control<QRadioButton>(&pane, 40020), Qt::LeftButton); },
         [](const CShapeAttr& a) { return a.m_nShadowDirection; }, 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        const auto posted = link.Take();
        ASSERT_FALSE(posted.empty());
        // Unlike character posts, shape posts put the address of the pane's record in wParam and 0
        // in lParam.
        EXPECT_EQ(posted.back().message, WM_USER_SHAPE_ATTR);
        EXPECT_EQ(posted.back().wParam, reinterpret_cast<intptr_t>(&pane.GetAttr()));
        EXPECT_EQ(posted.back().lParam, 0);
        EXPECT_EQ(s.field(std::any_cast<const CShapeAttr&>(posted.back().record)), s.expected);
    }
}

}  // namespace
