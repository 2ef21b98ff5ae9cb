// The view's caret blinks at the desktop's flash time and stays solid while the operator
// types; a picture whose file is missing names it in a pale yellow tip after a short delay,
// each time the pointer comes to it; the wheel scrolls by the desktop's lines per notch.
#include <QLabel>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include "app/view/caret_blink.h"
#include "app/view/object_tip.h"
#include "app/view/view_layout.h"
#include "model/image_object.h"
#include "view_fixture.h"

namespace {

class ViewCaretTipTest : public ViewTest {
protected:
    void TearDown() override {
        QApplication::setCursorFlashTime(1000);
        QApplication::setWheelScrollLines(3);
        ViewTest::TearDown();
    }
    void Hover(CPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        Mouse(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton, mods);
    }
    // The colour in the middle of the caret as the view paints now.
    QColor CaretPixel() {
        const CRect caret = view->GetCaretRect();
        return view->viewport()->grab().toImage().pixelColor(caret.left,
                                                             (caret.top + caret.bottom) / 2);
    }
};

TEST_F(ViewCaretTipTest, TheCaretBlinksAtTheFlashTimeAndIsSolidWhileTyping) {
    QApplication::setCursorFlashTime(300);
    view->DoCommand(viewcmd::kTextMode);
    Click(CPoint(300, 300));
    QTest::keyClicks(view.get(), "H");
    ASSERT_TRUE(view->IsCaretVisible());
    const QTimer& timer = view->GetCaretBlink().Timer();
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(timer.interval(), 150);  // half of the lit-and-dark cycle
    EXPECT_TRUE(view->IsCaretLit());
    const QColor lit = CaretPixel();
    // The timer turns it dark, and the view paints it so.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->IsCaretLit(); }, 20000));
    EXPECT_NE(CaretPixel(), lit);
    // A key lights it at once and starts the phase again.
    QTest::keyClicks(view.get(), "i");
    EXPECT_TRUE(view->IsCaretLit());
    EXPECT_TRUE(timer.isActive());
    // It blinks on by itself, too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->IsCaretLit(); }, 20000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->IsCaretLit(); }, 20000));
    // A desktop that does not blink: solid.
    QApplication::setCursorFlashTime(0);
    QTest::keyClicks(view.get(), "!");
    EXPECT_TRUE(view->IsCaretLit());
    EXPECT_FALSE(timer.isActive());
    // Without the focus nothing blinks.
    QApplication::setCursorFlashTime(300);
    QTest::keyClicks(view.get(), "?");
    view->clearFocus();
    EXPECT_FALSE(timer.isActive());
    EXPECT_FALSE(view->IsCaretLit());
}

TEST_F(ViewCaretTipTest, AMissingPictureNamesItsFileAfterTheDelayEachTimeThePointerComes) {
    const std::string missing = "/no/such/folder/stone.tga";
    auto* picture = new CImageObject(&Page(), CPoint(100, 100));
    Page().InsertObject(picture);
    picture->SetFile(missing);
    picture->SetFrame(CRect(0, 0, 200, 150));
    picture->RecalcBounds();
    ASSERT_FALSE(picture->FileExists());
    const CObjectTip& tip = view->GetObjectTip();
    for (int round = 0; round < 2; ++round) {
        Hover(CPoint(150, 150));
        EXPECT_FALSE(tip.IsShown()) << round;
        EXPECT_TRUE(tip.DelayTimer().isActive()) << round;
        EXPECT_EQ(tip.DelayTimer().interval(), 100);
        // Moving on over the same picture does not start the wait again.
        Hover(CPoint(160, 150));
        ASSERT_TRUE(QTest::qWaitFor([&] { return tip.IsShown(); }, 20000)) << round;
        EXPECT_EQ(tip.Label()->text(), QString::fromStdString(missing));
        const QImage shown = tip.Label()->grab().toImage();
        EXPECT_EQ(shown.pixelColor(2, shown.height() / 2), QColor(255, 232, 152));
        // Off the picture: gone, and coming back shows it again (the next round).
        Hover(CPoint(600, 500));
        EXPECT_FALSE(tip.IsShown()) << round;
        EXPECT_FALSE(tip.DelayTimer().isActive()) << round;
    }
}

TEST(WheelScroll, LinesPerNotchAtMostAPageOrAPageWhenTheDesktopSaysSo) {
    struct Case {
        int delta, lines, lineSize, page, distance;
    };
    for (const Case c : {Case{-120, 3, 27, 486, 81},
                         {120, 3, 27, 486, -81},
                         {-240, 3, 27, 486, 162},
                         {-120, 1, 27, 486, 27},
                         {-120, 0, 27, 486, 0},
                         {-120, 50, 27, 486, 486},
                         {360, 50, 27, 486, -486},
                         {-120, -1, 27, 486, 486},
                         {120, -1, 27, 486, -486},
                         {0, 3, 27, 486, 0},
                         {-60, 4, 27, 486, 54}})
        EXPECT_EQ(WheelScrollDistance(c.delta, c.lines, c.lineSize, c.page), c.distance)
            << c.delta << " " << c.lines;
}

TEST_F(ViewCaretTipTest, TheWheelScrollsTheDesktopsLinesAndNothingWithShiftOrCtrl) {
    Page().SetEffectType(PAGE_ROLL);
    view->SyncPageEffect();
    ASSERT_GT(view->verticalScrollBar()->maximum(), 0);
    const int top = view->GetScrollOrigin().y;
    auto wheel = [&](int delta, Qt::KeyboardModifiers mods) {
        const QPointF at(300, 300);
        QWheelEvent e(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                      Qt::NoButton, mods, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &e);
        return e.isAccepted();
    };
    QApplication::setWheelScrollLines(2);
    wheel(-120, Qt::NoModifier);
    EXPECT_EQ(view->GetScrollOrigin().y - top, 2 * 27);
    for (Qt::KeyboardModifier held : {Qt::ShiftModifier, Qt::ControlModifier}) {
        EXPECT_TRUE(wheel(-120, held));
        EXPECT_EQ(view->GetScrollOrigin().y - top, 2 * 27);
    }
    wheel(120, Qt::NoModifier);
    EXPECT_EQ(view->GetScrollOrigin().y, top);
}

}  // namespace
