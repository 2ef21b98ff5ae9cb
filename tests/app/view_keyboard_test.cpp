/*
 * Types into a text object through key presses and input-method events, then checks the resulting
 * cell codes, caret index, selection and undo steps. Korean composition is fed as preedit updates
 * followed by a commit, the way an input method sends it. The last test moves a selected shape
 * with arrow keys under different modifiers and checks each move and its undo.
 */
#include "view_fixture.h"

namespace {

class ViewKeyboardTest : public ViewTest {
protected:
    // Text mode plus a click at the point gives a current text object to type into.
    CTextObject* NewText(CPoint at = CPoint(200, 300)) {
        view->DoCommand(viewcmd::kTextMode);
        Click(at);
        return CurrentText();
    }
};

TEST_F(ViewKeyboardTest, InputMethodComposesOneKoreanCell) {
    CTextObject* text = NewText();
    ASSERT_NE(text, nullptr);
    QTest::keyClicks(view.get(), "a");
    // While composing, the preedit consonant already occupies a cell after 'a'.
    Ime(QString::fromUtf8("ㅎ"));
    EXPECT_FALSE(view->IsCompositionDone());
    ASSERT_EQ(Codes(*text), std::vector<uint16_t>({'a', 0xA4BE}));
    Ime(QString::fromUtf8("하"));
    // Each new preedit replaces the composing cell instead of adding another.
    Ime(QString::fromUtf8("한"));
    EXPECT_EQ(Codes(*text), std::vector<uint16_t>({'a', 0xC7D1}));
    Ime(QString(), QString::fromUtf8("한"));
    EXPECT_TRUE(view->IsCompositionDone());
    EXPECT_EQ(Codes(*text), std::vector<uint16_t>({'a', 0xC7D1}));
    // After the commit the caret sits after both cells, at index 2.
    EXPECT_EQ(CaretIndex(*text), 2);
    // The candidate window goes where the caret is.
    const QRect caret =
        static_cast<QWidget*>(view.get())->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    EXPECT_EQ(caret.height(), view->GetCaretRect().Height());
    EXPECT_GT(caret.height(), 0);
}

TEST_F(ViewKeyboardTest, CommitWithTheNextSyllableComposing) {
    CTextObject* text = NewText();
    Ime(QString::fromUtf8("가"));
    QInputMethodEvent next(QString::fromUtf8("ㄴ"), {});
    next.setCommitString(QString::fromUtf8("간"));
    QApplication::sendEvent(view.get(), &next);
    // The committed syllable and the new preedit each take a cell.
    EXPECT_EQ(Codes(*text), std::vector<uint16_t>({0xB0A3, 0xA4A4}));
    Ime(QString());  // the composition is dropped
    EXPECT_EQ(Codes(*text), std::vector<uint16_t>({0xB0A3}));
    EXPECT_TRUE(view->IsCompositionDone());
}

TEST_F(ViewKeyboardTest, CharactersCodePage949CannotHoldAreRefused) {
    CTextObject* text = NewText();
    // The emoji inside the commit is dropped while x and y around it are kept.
    Ime(QString(), QString::fromUtf8("x😀y"));
    QKeyEvent accented(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("é"));
    QApplication::sendEvent(view.get(), &accented);  // not in CP949 either
    EXPECT_EQ(Codes(*text), std::vector<uint16_t>({'x', 'y'}));
}

TEST_F(ViewKeyboardTest, TypedLatinTextAndEditingKeys) {
    CTextObject* text = NewText();
    QTest::keyClicks(view.get(), "Hello");
    QTest::keyClick(view.get(), Qt::Key_Return);
    QTest::keyClicks(view.get(), "you");
    EXPECT_EQ(Codes(*text), std::vector<uint16_t>({'H', 'e', 'l', 'l', 'o', 13, 'y', 'o', 'u'}));
    QTest::keyClick(view.get(), Qt::Key_Backspace);
    QTest::keyClick(view.get(), Qt::Key_Home);
    // Backspace removed 'u'; Home then goes to the start of the second line, index 6, just past
    // the 13 at index 5.
    EXPECT_EQ(CaretIndex(*text), 6);
    QTest::keyClick(view.get(), Qt::Key_Up);
    EXPECT_EQ(CaretIndex(*text), 0);
    QTest::keyClick(view.get(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(view.get(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(view.get(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(text->CountSelectedCells(), 3);
    QTest::keyClick(view.get(), Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(text->CountSelectedCells(), 2);
    QTest::keyClick(view.get(), Qt::Key_Delete);
    // The two selected cells, 'H' and 'e', are deleted.
    EXPECT_EQ(Codes(*text), std::vector<uint16_t>({'l', 'l', 'o', 13, 'y', 'o'}));
    QTest::keyClick(view.get(), Qt::Key_Tab);
    // Tab adds one cell, giving 7.
    EXPECT_EQ(text->CountCells(), 7);
}

TEST_F(ViewKeyboardTest, TypingAfterAClickOnEmptyRecordsOneStep) {
    CTextObject* text = NewText();
    EXPECT_FALSE(doc->CanUndo());
    QTest::keyClick(view.get(), Qt::Key_Left);  // moving the caret records nothing
    EXPECT_FALSE(doc->CanUndo());
    QTest::keyClicks(view.get(), "ab");
    // The two typed characters form one undo step, not two.
    EXPECT_EQ(doc->GetUndoCount(), 1);
    EXPECT_EQ(Codes(*text).size(), 2u);
}

TEST_F(ViewKeyboardTest, ArrowMovesOfTheSelection) {
    CPageObject* shape = AddShape(CRect(100, 100, 200, 200));
    view->DoCommand(viewcmd::kSelectMode);
    Click(CPoint(150, 150));
    struct Case {
        Qt::KeyboardModifiers mods;
        int key;
        CPoint moved;
    };
    // Control moves by 10 and Alt by 100; Control+Shift and no modifier leave the shape where it
    // is.
    const Case cases[] = {
        {Qt::ControlModifier, Qt::Key_Right, {10, 0}},
        {Qt::ControlModifier, Qt::Key_Up, {0, -10}},
        {Qt::AltModifier, Qt::Key_Right, {100, 0}},
        {Qt::AltModifier, Qt::Key_Down, {0, 100}},
        {Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Right, {0, 0}},
        {Qt::NoModifier, Qt::Key_Right, {0, 0}},
    };
    for (const Case& c : cases) {
        const CPoint before = shape->GetPosition();
        QTest::keyClick(view.get(), static_cast<Qt::Key>(c.key), c.mods);
        EXPECT_EQ(shape->GetPosition() - before, c.moved) << c.key << " " << int(c.mods);
    }
    // Each move is one step back.
    EXPECT_EQ(doc->GetUndoCount(), 4);
    view->DoCommand(viewcmd::kUndo);
    // The four moves take the shape to (210, 190); undoing the last, Alt+Down by 100, leaves it at
    // (210, 90), so (215, 95) falls inside it.
    const CPageObject* back = Page().ObjectFromPoint(CPoint(215, 95));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetPosition(), CPoint(210, 90));
}

}  // namespace
