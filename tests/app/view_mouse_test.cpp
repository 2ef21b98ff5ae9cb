/*
 * Drives a view through simulated mouse and keyboard input and checks what each gesture does to
 * the page in select, shape and text modes: selecting, marquee selection, moving,
 * Shift-constrained moving, Ctrl-copying, handle resizing and creating shapes and texts. SetUp
 * puts two shapes side by side and switches to select mode. Each test then acts through the
 * fixture's Click, Drag, Press, Move, Release and Mouse helpers. It reads back the objects' flags
 * and frames, the page's current object, the view's tracker overlay and the document's undo state.
 */
#include "view_fixture.h"

namespace {

class ViewMouseTest : public ViewTest {
protected:
    // Shape a spans (100,100)-(200,200) and b spans (300,100)-(400,200), leaving a 100-pixel gap
    // between them; select mode is set last so every test starts by selecting rather than
    // creating.
    void SetUp() override {
        ViewTest::SetUp();
        a = AddShape(CRect(100, 100, 200, 200));
        b = AddShape(CRect(300, 100, 400, 200));
        view->DoCommand(viewcmd::kSelectMode);
    }
    // Raw pointers as returned by AddShape; the tests compare them with what the page reports as
    // current or hit.
    CPageObject* a = nullptr;
    CPageObject* b = nullptr;
};

TEST_F(ViewMouseTest, ClickShiftClickAndShiftClickAgain) {
    Click(CPoint(150, 150));
    EXPECT_TRUE(a->TestFlags(OBJ_SELECTED));
    EXPECT_FALSE(b->TestFlags(OBJ_SELECTED));
    EXPECT_EQ(Page().GetCurrentObject(), a);
    Click(CPoint(350, 150));  // a plain click selects the other alone
    EXPECT_FALSE(a->TestFlags(OBJ_SELECTED));
    EXPECT_TRUE(b->TestFlags(OBJ_SELECTED));
    Click(CPoint(150, 150), Qt::ShiftModifier);  // Shift adds
    EXPECT_TRUE(a->TestFlags(OBJ_SELECTED));
    EXPECT_TRUE(b->TestFlags(OBJ_SELECTED));
    Click(CPoint(150, 150), Qt::ShiftModifier);  // and takes away again
    EXPECT_FALSE(a->TestFlags(OBJ_SELECTED));
    EXPECT_TRUE(b->TestFlags(OBJ_SELECTED));
    // Selection changes alone leave nothing on the undo stack.
    EXPECT_FALSE(doc->CanUndo());  // clicks change nothing
}

// The first marquee (50,50)-(450,250) encloses both shapes; the second, (50,50)-(250,250),
// encloses only a, so b ends unselected.
TEST_F(ViewMouseTest, MarqueeTogglesWhatItEncloses) {
    Drag(CPoint(50, 50), CPoint(450, 250));
    EXPECT_TRUE(a->TestFlags(OBJ_SELECTED));
    EXPECT_TRUE(b->TestFlags(OBJ_SELECTED));
    EXPECT_NE(Page().GetCurrentObject(), nullptr);
    // Once the button is released, no marquee or tracker shapes remain on the overlay.
    EXPECT_TRUE(view->GetTrackerOverlay().IsEmpty());
    Drag(CPoint(50, 50), CPoint(250, 250));  // a new marquee without Shift starts afresh
    EXPECT_TRUE(a->TestFlags(OBJ_SELECTED));
    EXPECT_FALSE(b->TestFlags(OBJ_SELECTED));
}

// While the button is down, the overlay's marquee runs from the press point to the latest move
// point, here (50,50) to (120,90).
TEST_F(ViewMouseTest, MarqueeShowsWhileDragging) {
    Press(CPoint(50, 50));
    Move(CPoint(120, 90));
    EXPECT_EQ(view->GetTrackerOverlay().GetMarquee(), CRect(50, 50, 120, 90));
    Release(CPoint(120, 90));
    EXPECT_TRUE(view->GetTrackerOverlay().IsEmpty());
}

// The press inside a at (150,150) followed by a move to (170,160) gives an offset of (20,10), so
// the tracker shows a's frame shifted to (120,110,220,210). Releasing at (180,190) gives an offset
// of (30,40), which lands the frame at (130,140,230,240).
TEST_F(ViewMouseTest, DragMovesTheSelectionAndCanBeUndone) {
    Press(CPoint(150, 150));
    Move(CPoint(170, 160));
    // The tracker follows the drag; the object stays until release.
    ASSERT_EQ(view->GetTrackerOverlay().GetShapes().size(), 1u);
    EXPECT_EQ(view->GetTrackerOverlay().GetShapes()[0].rect, CRect(120, 110, 220, 210));
    EXPECT_EQ(a->PageFrame(), CRect(100, 100, 200, 200));
    Move(CPoint(180, 190));
    ASSERT_EQ(view->GetTrackerOverlay().GetShapes().size(), 1u);
    Release(CPoint(180, 190));
    EXPECT_TRUE(view->GetTrackerOverlay().IsEmpty());
    EXPECT_EQ(a->PageFrame(), CRect(130, 140, 230, 240));
    ASSERT_TRUE(doc->CanUndo());
    view->DoCommand(viewcmd::kUndo);
    // After the undo, the test finds the object by hit-testing a point inside the old frame rather
    // than through a.
    const CPageObject* restored = Page().ObjectFromPoint(CPoint(110, 110));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->PageFrame(), CRect(100, 100, 200, 200));
}

// With Shift held, only the larger of the two offsets from the press point is applied. (180,160)
// gives dx 30 and dy 10, so only x moves. (160,190) gives dx 10 and dy 40, so only y moves.
// (170,170) is a tie at 20, and x stays put while y moves by 20.
TEST_F(ViewMouseTest, ShiftDragKeepsToTheDominantAxis) {
    struct Case {
        CPoint to;
        CRect want;
    };
    const Case cases[] = {
        {{180, 160}, {130, 100, 230, 200}},  // mostly right
        {{160, 190}, {100, 140, 200, 240}},  // mostly down
        {{170, 170}, {100, 120, 200, 220}},  // a tie keeps x
    };
    for (const Case& c : cases) {
        // Each case resets a's position, selection and the current object, so every drag starts
        // from the same state.
        a->SetPosition(CPoint(100, 100));
        Drag(CPoint(150, 150), c.to, Qt::ShiftModifier);
        // On failure, the target point is printed to show which case broke.
        EXPECT_EQ(a->PageFrame(), c.want) << c.to.x << "," << c.to.y;
        a->ClearFlags(OBJ_SELECTED);
        Page().SetCurrentObject(nullptr);
    }
}

// The click selects a first. The Ctrl-drag from (150,150) to (150,400) is an offset of (0,250), so
// the copy sits at (100,350,200,450), and the count of 3 is the two shapes plus the copy.
TEST_F(ViewMouseTest, CtrlDragLeavesTheOriginalAndPlacesACopy) {
    Click(CPoint(150, 150));
    Drag(CPoint(150, 150), CPoint(150, 400), Qt::ControlModifier);
    EXPECT_EQ(CountObjects(), 3);
    EXPECT_EQ(a->PageFrame(), CRect(100, 100, 200, 200));
    const CPageObject* copy = Page().ObjectFromPoint(CPoint(150, 400));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, a);
    EXPECT_EQ(copy->PageFrame(), CRect(100, 350, 200, 450));
}

// Dragging the handle from (202,202) to (252,232) is an offset of (50,30), which moves a's
// bottom-right corner from (200,200) to (250,230) and keeps its top-left.
TEST_F(ViewMouseTest, HandlesResizeTheCurrentObject) {
    Click(CPoint(150, 150));
    ASSERT_EQ(Page().GetCurrentObject(), a);
    // The bottom-right handle sits just outside the corner.
    Drag(CPoint(202, 202), CPoint(252, 232));
    EXPECT_EQ(a->PageFrame(), CRect(100, 100, 250, 230));
}

// Every drag starts at the empty point (500,300). A shape is made only when dx or dy exceeds 8:
// (8,8) makes nothing while (9,0) does. Its top-left is always the press point. The bottom-right
// is checked only when both sides are at least 4, which among the created cases means (9,9) and
// (60,40).
TEST_F(ViewMouseTest, ShapeModeCreatesOnlyPastEightPixels) {
    view->DoCommand(viewcmd::kShapeMode);
    struct Case {
        int dx, dy;
    };
    const Case cases[] = {{8, 8}, {8, 0}, {0, 8}, {9, 0}, {0, 9}, {9, 9}, {60, 40}};
    for (const Case& c : cases) {
        const int before = CountObjects();
        const CPoint from(500, 300);
        Drag(from, CPoint(from.x + c.dx, from.y + c.dy));
        const bool created = CountObjects() == before + 1;
        EXPECT_EQ(created, c.dx > 8 || c.dy > 8) << c.dx << "," << c.dy;
        if (created) {
            // The new shape is taken to be the front of the shape layer. Deleting it afterwards
            // keeps the count steady for the next case.
            CPageObject* made = Page().GetLayer(CPage::LayerOfType(OBJ_SHAPE)).front();
            EXPECT_EQ(made->PageFrame().TopLeft(), from);
            if (c.dx >= 4 && c.dy >= 4) {
                EXPECT_EQ(made->PageFrame().BottomRight(), CPoint(from.x + c.dx, from.y + c.dy));
            }
            made->Delete();
        }
    }
}

// The right button is held down across the whole left-button drag that starts over a. The result
// is one new object while a keeps its frame. The Mouse arguments are the event type, point, the
// button that changed, the buttons held afterwards and the modifiers.
TEST_F(ViewMouseTest, RightButtonHeldCreatesOverAnObject) {
    view->DoCommand(viewcmd::kShapeMode);
    view->DoCommand(viewcmd::kSelectMode);
    Mouse(QEvent::MouseButtonPress, CPoint(150, 150), Qt::RightButton, Qt::RightButton,
          Qt::NoModifier);
    Mouse(QEvent::MouseButtonPress, CPoint(150, 150), Qt::LeftButton,
          Qt::LeftButton | Qt::RightButton, Qt::NoModifier);
    Mouse(QEvent::MouseMove, CPoint(190, 190), Qt::NoButton, Qt::LeftButton | Qt::RightButton,
          Qt::NoModifier);
    Mouse(QEvent::MouseButtonRelease, CPoint(190, 190), Qt::LeftButton, Qt::RightButton,
          Qt::NoModifier);
    Mouse(QEvent::MouseButtonRelease, CPoint(190, 190), Qt::RightButton, Qt::NoButton,
          Qt::NoModifier);
    EXPECT_EQ(CountObjects(), 3);
    EXPECT_EQ(a->PageFrame(), CRect(100, 100, 200, 200));
}

// In text mode a click on empty page creates a text object that becomes current, and keyClicks
// types into it.
TEST_F(ViewMouseTest, TextModeClickMakesATextAndTypingFillsIt) {
    view->DoCommand(viewcmd::kTextMode);
    Click(CPoint(500, 400));
    CTextObject* text = CurrentText();
    ASSERT_NE(text, nullptr);
    QTest::keyClicks(view.get(), "Hi");
    EXPECT_EQ(Codes(*text), std::vector<uint16_t>({'H', 'i'}));
    EXPECT_TRUE(view->IsCaretVisible());
    // A click elsewhere in select mode leaves it; an empty new text goes again.
    view->DoCommand(viewcmd::kTextMode);
    Click(CPoint(600, 500));
    Click(CPoint(700, 550));
    // The click at (600,500) makes an empty text. The click at (700,550) removes it and makes
    // another, so only one empty text remains.
    EXPECT_EQ(CountObjects(), 4);  // two shapes, "Hi" and the last, empty, current text
}

}  // namespace
