/*
 * Checks the attribute panes against a live view and document from ViewTest: a fill dragged from a
 * colour swatch onto a text, the attribute sheet following the current object and changing its
 * characters, and a sheet picking up a view made active after it was built. Actions go through
 * view commands, clicks and keys, and results are read from the page, the text's cells and the
 * undo count.
 */
#include <gtest/gtest.h>

#include <QCheckBox>

#include "app/attributes/attr_pages.h"
#include "app/attributes/attr_sheet.h"
#include "app/attributes/attr_test_support.h"
#include "app/attributes/char_attr_pane.h"
#include "app/attributes/color_pane.h"
#include "app/attributes/fill_swatch.h"
#include "app/attributes/shape_attr_pane.h"
#include "app/controls/num_edit.h"
#include "app/controls/spin_buttons.h"
#include "app/view_fixture.h"
#include "model/char_cell.h"

namespace {

class SwatchToViewTest : public ViewTest {};

TEST_F(SwatchToViewTest, AFillDraggedFromASwatchOntoATextIsOneUndoStep) {
    view->DoCommand(viewcmd::kTextMode);
    Click(CPoint(300, 300));
    CTextObject* text = CurrentText();
    ASSERT_NE(text, nullptr);
    QTest::keyClicks(view.get(), "Hi");
    view->DoCommand(viewcmd::kSelectMode);

    CTextColorPane pane(nullptr);
    ColorSet green;
    green.color1 = green.color2 = 0xFF00C000;
    pane.FillSwatch(CColorAttr::kFace)->SetColorSet(green);
    // An 8-pixel drag passes the drag threshold, so a full 272-byte record comes back.
    const QByteArray record = DragFrom(pane.FillSwatch(CColorAttr::kFace), 8);
    ASSERT_EQ(record.size(), 272);

    // The undo count before the drop shows that one drop, however many cells it recolours, adds
    // one step.
    const int undoBefore = doc->GetUndoCount();
    const CRect frame = text->PageFrame();
    const QPoint at(frame.CenterPoint().x, frame.CenterPoint().y);
    // Dropping at the centre of the text's frame gives its face fill to both typed characters; the
    // end cell is skipped.
    EXPECT_TRUE(DropOn(view->viewport(), record, at));
    EXPECT_EQ(doc->GetUndoCount(), undoBefore + 1);
    int cells = 0;
    for (const auto& cell : text->GetCells()) {
        if (cell.IsEndCell()) continue;
        ++cells;
        EXPECT_TRUE(cell.GetColorAttr()->GetColorSet(CColorAttr::kFace).IsEqual(green));
    }
    EXPECT_EQ(cells, 2);

    // Off every object nothing is taken.
    EXPECT_FALSE(DropOn(view->viewport(), record, QPoint(20, 580)));
    EXPECT_EQ(doc->GetUndoCount(), undoBefore + 1);

    // Undo puts the page back as it was: the text is a new object with its old fill.
    view->DoCommand(viewcmd::kUndo);
    int texts = 0;
    // Counts texts across every layer, so undo must leave exactly one text and none green.
    for (int l = 0; l < kLayerCount; ++l)
        for (const auto& object : Page().GetLayer(l)) {
            if (object->GetType() != OBJ_TEXT) continue;
            ++texts;
            for (const auto& cell : static_cast<CTextObject&>(*object).GetCells()) {
                if (!cell.IsEndCell()) {
                    EXPECT_FALSE(
                        cell.GetColorAttr()->GetColorSet(CColorAttr::kFace).IsEqual(green));
                }
            }
        }
    EXPECT_EQ(texts, 1);
}

}  // namespace

namespace {

TEST_F(SwatchToViewTest, TheSheetFollowsTheViewAndItsPanesChangeTheSelection) {
    CAttrSheet sheet;
    sheet.show();
    CPageObject* shape = AddShape(CRect(100, 100, 200, 200));
    view->DoCommand(viewcmd::kTextMode);
    Click(CPoint(400, 300));
    CTextObject* text = CurrentText();
    ASSERT_NE(text, nullptr);
    QTest::keyClicks(view.get(), "Ab");
    view->DoCommand(viewcmd::kSelectMode);

    // Clicking the shape shows the shape panes and hides the character pane.
    Click(CPoint(150, 150));
    ASSERT_EQ(Page().GetCurrentObject(), shape);
    EXPECT_FALSE(sheet.AttrPage()->ShapePane()->isHidden());
    EXPECT_TRUE(sheet.AttrPage()->CharPane()->isHidden());
    EXPECT_FALSE(sheet.ColorPage()->ShapePane()->isHidden());

    const CRect frame = text->PageFrame();
    // Clicking the text swaps them, and field 40004 shows the view's character height.
    Click(frame.CenterPoint());
    ASSERT_EQ(Page().GetCurrentObject(), text);
    EXPECT_FALSE(sheet.AttrPage()->CharPane()->isHidden());
    EXPECT_TRUE(sheet.ColorPage()->ShapePane()->isHidden());
    EXPECT_EQ(Control<CNumEdit>(sheet.AttrPage()->CharPane(), 40004)->text().toInt(),
              view->GetCurrentCharAttr().m_nHeight);

    // The whole text selected, the bold box makes its characters bold through the view.
    view->DoCommand(viewcmd::kTextMode);
    Click(frame.CenterPoint());
    QTest::keyClick(view.get(), Qt::Key_A, Qt::ControlModifier);
    // Checkbox 40001 is the bold box; after Ctrl+A its change reaches the view as a posted event,
    // hence the sendPostedEvents.
    QTest::mouseClick(Control<QCheckBox>(sheet.AttrPage()->CharPane(), 40001), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(view.get());
    EXPECT_EQ(view->GetCurrentCharAttr().m_bBold, 1);
    for (const auto& cell : text->GetCells()) {
        if (!cell.IsEndCell()) {
            EXPECT_EQ(cell.GetCharAttr()->m_bBold, 1);
        }
    }
}

}  // namespace

namespace {

TEST_F(SwatchToViewTest, ANewActiveViewIsShownAtOnce) {
    CAttrSheet sheet;
    // The sheet is built while no view is active, and the character height is changed before the
    // view becomes active.
    g_appContext.SetActiveView(nullptr);
    CCharAttr tall;
    tall.Assign(view->GetCurrentCharAttr());
    tall.m_nHeight = 123;
    view->SetCurrentCharAttr(tall);
    // Activating the view alone must fill the char pane, showing 123 without a Refresh.
    g_appContext.SetActiveView(view.get());
    EXPECT_EQ(Control<CNumEdit>(sheet.AttrPage()->CharPane(), 40004)->text(), "123");
}

}  // namespace
