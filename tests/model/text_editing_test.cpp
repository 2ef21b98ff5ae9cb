/*
 * Drives a text object as a user would, checking the resulting cell codes, caret index and
 * selection. Input comes from typed bytes, input-method composition, edit keys with Shift or Ctrl
 * held, string insertion and the serializing of selected cells. The fixture puts the page on an
 * EditView and an EditContext. Their flags let a test set how far composition has got and which
 * modifier keys are held. AddText inserts a placed text and makes it current, and Key holds
 * modifiers for exactly one key-down.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/edit_keys.h"
#include "model/page.h"
#include "model/text_object.h"
#include "model_fakes.h"
#include "platform/byte_stream.h"
#include "platform/fw_archive.h"
#include "support/text_cells.h"
#include "text_test_support.h"

namespace {

using platform::FwArchive;
using texttest::Codes;

// Alt is never held; Key sets Shift and Ctrl.
class HeldKeys : public IKeyState {
public:
    bool AltDown() const override { return false; }
    bool ShiftDown() const override { return shift; }
    bool CtrlDown() const override { return ctrl; }
    bool shift = false;
    bool ctrl = false;
};

// Lets a test state whether composition has finished and whether the input method has already
// inserted its result, two things OnChar consults.
class EditView : public FakeView {
public:
    bool IsCompositionDone() const override { return compositionDone; }
    bool IsResultInserted() const override { return resultInserted; }
    void ClearResultInserted() override { resultInserted = false; }
    bool compositionDone = true;
    bool resultInserted = false;
};

class EditContext : public FakeContext {
public:
    IKeyState* Keys() override { return &keys; }
    HeldKeys keys;
};

class TextEditingTest : public ::testing::Test {
protected:
    // The view gets the fixture's character attributes and fill, so typed cells carry the same
    // attributes the tests compare against.
    TextEditingTest() {
        attr = texttest::MakeAttr({});
        fill = texttest::MakeFill();
        view.charAttr = attr;
        view.textFill = fill;
        page.SetView(&view);
        context.activeView = &view;
    }
    // Leaves the page with no current object and no view before the members are destroyed.
    ~TextEditingTest() override {
        page.SetCurrentObject(nullptr);
        page.SetView(nullptr);
    }

    // A current text of the codes at (x, y).
    CTextObject* AddText(const std::vector<uint16_t>& codes, CPoint at = CPoint(100, 100)) {
        // The text is released from its unique_ptr before insertion, so the fixture does not
        // delete it.
        CTextObject* text = texttest::MakeText(&page, at, codes, attr, fill).release();
        text->SetFlags(OBJ_PLACED);
        page.InsertObject(text);
        page.SetCurrentObject(text);
        return text;
    }
    static std::vector<uint16_t> CodesOf(const CTextObject& text) { return CellCodes(text); }
    // Both modifiers are cleared after the key, so every call starts with nothing held.
    void Key(CTextObject& text, unsigned key, bool shift = false, bool ctrl = false) {
        context.keys.shift = shift;
        context.keys.ctrl = ctrl;
        text.OnKeyDown(key, 1, 0);
        context.keys.shift = context.keys.ctrl = false;
    }

    texttest::TextScope scope;
    EditContext context;
    EditView view;
    CPage page;
    CCharAttr* attr;
    CColorAttr* fill;
};

TEST_F(TextEditingTest, TypedBytesBecomeCells) {
    struct Case {
        std::vector<unsigned> bytes;
        std::vector<uint16_t> cells;
    };
    const Case cases[] = {
        {{'A', 'b'}, {'A', 'b'}},
        {{0xC7}, {}},              // a lead byte alone is no character yet
        {{0xC7, 0xD1}, {0xC7D1}},  // a CP949 pair is one cell
        {{9}, {}},                 // TAB inserts nothing
        {{13}, {13}},              // Enter ends a line
        {{10, 27, 1}, {}},         // other control codes insert nothing
        {{'x', 0xB0, 0xA1, 'y'}, {'x', 0xB0A1, 'y'}},
    };
    // Each case types into a new empty text, and the caret must end after the last cell.
    for (const Case& c : cases) {
        CTextObject* text = AddText({});
        for (unsigned b : c.bytes) text->OnChar(b, 1, 0);
        EXPECT_EQ(CodesOf(*text), c.cells);
        EXPECT_EQ(CaretIndex(*text), static_cast<int>(c.cells.size()));
        page.SetCurrentObject(nullptr);  // an empty text deletes itself
    }
}

// With the result already inserted by the input method, the byte pair is dropped and the flag is
// cleared for the next character.
TEST_F(TextEditingTest, ResultAlreadyInsertedIsNotTypedAgain) {
    CTextObject* text = AddText(Codes("a"));
    text->SetCaret(std::prev(text->GetCells().end()));
    view.resultInserted = true;
    text->OnChar(0xC7, 1, 0);
    text->OnChar(0xD1, 1, 0);
    EXPECT_EQ(CodesOf(*text), Codes("a"));
    EXPECT_FALSE(view.resultInserted);
}

// While composition is unfinished, a completed pair goes in front of the composing cell, and the
// caret ends after both.
TEST_F(TextEditingTest, PairDuringCompositionGoesInFrontOfTheComposingCell) {
    CTextObject* text = AddText({});
    view.compositionDone = false;
    text->ImeInsertChar(0xA4BE);  // the composing jamo
    text->OnChar(0xB0, 1, 0);
    text->OnChar(0xA1, 1, 0);
    EXPECT_EQ(CodesOf(*text), std::vector<uint16_t>({0xB0A1, 0xA4BE}));
    EXPECT_EQ(CaretIndex(*text), 2);
}

// Composing replaces the one cell opened by ImeInsertChar. Composing code 0 removes it and puts
// the caret back where insertion began.
TEST_F(TextEditingTest, InputMethodComposesOneCell) {
    CTextObject* text = AddText(Codes("ab"));
    text->SetCaret(std::next(text->GetCells().begin()));
    text->ImeInsertChar(0xA4BE);   // ㅎ
    text->ImeComposeChar(0xC7CF);  // 하
    text->ImeComposeChar(0xC7D1);  // 한
    EXPECT_EQ(CodesOf(*text), std::vector<uint16_t>({'a', 0xC7D1, 'b'}));
    EXPECT_EQ(CaretIndex(*text), 2);
    text->ImeComposeChar(0);
    EXPECT_EQ(CodesOf(*text), Codes("ab"));
    EXPECT_EQ(CaretIndex(*text), 1);
}

// Composing with the caret on the first cell inserts nothing and only moves the caret, here to
// index 2.
TEST_F(TextEditingTest, ComposingAtTheFirstCellOnlyMovesTheCaretToTheEnd) {
    CTextObject* text = AddText(Codes("ab"));
    text->SetCaret(text->GetCells().begin());
    text->ImeComposeChar(0xC7D1);
    EXPECT_EQ(CodesOf(*text), Codes("ab"));
    EXPECT_EQ(CaretIndex(*text), 2);
}

// Backspace at the start does nothing, and Delete there removes 'a'. Delete at the end does
// nothing, and Backspace there removes 'c'.
TEST_F(TextEditingTest, BackspaceAndDeleteAtTheEndsDoNothing) {
    CTextObject* text = AddText(Codes("abc"));
    text->SetCaret(text->GetCells().begin());
    Key(*text, EDIT_KEY_BACK);
    EXPECT_EQ(CodesOf(*text), Codes("abc"));
    Key(*text, EDIT_KEY_DELETE);
    EXPECT_EQ(CodesOf(*text), Codes("bc"));
    EXPECT_EQ(CaretIndex(*text), 0);
    Key(*text, EDIT_KEY_END);
    Key(*text, EDIT_KEY_DELETE);
    EXPECT_EQ(CodesOf(*text), Codes("bc"));
    Key(*text, EDIT_KEY_BACK);
    EXPECT_EQ(CodesOf(*text), Codes("b"));
    EXPECT_EQ(CaretIndex(*text), 1);
}

// Three Shift-Rights select "abc" and a Shift-Left shrinks it to "ab". A plain Right collapses the
// selection with the caret at 3, and Shift-Home then selects cells 0 to 2 again.
TEST_F(TextEditingTest, ShiftArrowsSelectAndDeleteTakesTheSelection) {
    CTextObject* text = AddText(Codes("abcdef"));
    text->SetCaret(text->GetCells().begin());
    for (int i = 0; i < 3; ++i) Key(*text, EDIT_KEY_RIGHT, true);
    EXPECT_EQ(text->CountSelectedCells(), 3);
    Key(*text, EDIT_KEY_LEFT, true);
    EXPECT_EQ(text->CountSelectedCells(), 2);
    std::string selected;
    ASSERT_TRUE(text->GetSelectedText(selected));
    EXPECT_EQ(selected, "ab");
    Key(*text, EDIT_KEY_RIGHT);  // without Shift the selection collapses
    EXPECT_EQ(text->CountSelectedCells(), 0);
    Key(*text, EDIT_KEY_HOME, true);
    EXPECT_EQ(text->CountSelectedCells(), 3);
    Key(*text, EDIT_KEY_DELETE);
    EXPECT_EQ(CodesOf(*text), Codes("def"));
    EXPECT_EQ(CaretIndex(*text), 0);
}

TEST_F(TextEditingTest, LinesForHomeEndUpAndDown) {
    // "abc" CR "de" CR "fghi": cells 0-2, CR 3, 4-5, CR 6, 7-10.
    CTextObject* text = AddText(Codes("abc\rde\rfghi"));
    auto at = [&](int i) { return std::next(text->GetCells().begin(), i); };
    text->SetCaret(at(5));
    Key(*text, EDIT_KEY_HOME);
    EXPECT_EQ(CaretIndex(*text), 4);
    Key(*text, EDIT_KEY_END);
    EXPECT_EQ(CaretIndex(*text), 6);  // stops in front of the line end
    text->SetCaret(at(9));
    Key(*text, EDIT_KEY_UP);
    EXPECT_EQ(CaretIndex(*text), 6);  // the shorter line: its end
    text->SetCaret(at(1));
    Key(*text, EDIT_KEY_DOWN);
    EXPECT_EQ(CaretIndex(*text), 5);
    Key(*text, EDIT_KEY_DOWN);
    EXPECT_EQ(CaretIndex(*text), 8);
    Key(*text, EDIT_KEY_DOWN);  // no next line and no text below: stays
    EXPECT_EQ(CaretIndex(*text), 8);
    std::string all;
    text->SetCaret(at(0));
    text->SetSelection(nullptr, at(0));
    Key(*text, EDIT_KEY_DOWN, true);
    Key(*text, EDIT_KEY_DOWN, true);
    Key(*text, EDIT_KEY_END, true);
    ASSERT_TRUE(text->GetSelectedText(all));
    // Line ends come out of the selected text as CR LF.
    EXPECT_EQ(all, "abc\r\nde\r\nfghi");
}

// With Shift or Ctrl held, Up on the first line stays in the current text. A plain Up makes the
// text above current.
TEST_F(TextEditingTest, UpOnTheFirstLineGoesToTheTextAbove) {
    CTextObject* above = AddText(Codes("top"), CPoint(100, 50));
    CTextObject* below = AddText(Codes("bottom"), CPoint(100, 200));
    below->SetCaret(std::next(below->GetCells().begin()));
    Key(*below, EDIT_KEY_UP, true);
    EXPECT_EQ(page.GetCurrentObject(), below);
    Key(*below, EDIT_KEY_UP, false, true);
    EXPECT_EQ(page.GetCurrentObject(), below);
    Key(*below, EDIT_KEY_UP);
    EXPECT_EQ(page.GetCurrentObject(), above);
}

TEST_F(TextEditingTest, InsertStringDropsLineFeedsAndAHalfCharacter) {
    CTextObject* text = AddText({});
    // "\r\n" becomes one 13 and the tab is dropped. The string is split so that "\xD1" and "c"
    // stay two characters instead of one longer hex escape. The lone trailing 0xC7 is dropped as
    // half a character.
    text->InsertString(
        "a\r\nb\t\xC7\xD1"
        "c\xC7");
    EXPECT_EQ(CodesOf(*text), std::vector<uint16_t>({'a', 13, 'b', 0xC7D1, 'c'}));
    EXPECT_EQ(CaretIndex(*text), 5);
}

// Five selected cells are written, then read back into a second text between 'X' and 'Y'. Each
// inserted cell must get attributes equal to the fixture's but of its own, never shared with
// another cell.
TEST_F(TextEditingTest, CharacterRecordsCarryTheirAttributesAndReadBackUnshared) {
    CTextObject* text = AddText(Codes("hello!"));
    text->SetCaret(text->GetCells().begin());
    for (int i = 0; i < 5; ++i) Key(*text, EDIT_KEY_RIGHT, true);
    platform::MemoryStream bytes;
    {
        FwArchive ar(bytes, FwArchive::store);
        text->SerializeSelection(ar, 0);
        ar.Flush();
    }
    // Reading the same cells twice: both records of every cell are complete.
    CTextObject* target = AddText(Codes("XY"));
    target->SetCaret(std::next(target->GetCells().begin()));
    bytes.Seek(0);
    {
        FwArchive ar(bytes, FwArchive::load);
        ar.SetVersion(13);
        target->SerializeSelection(ar, 5);
        // No bytes left means the read consumed exactly one record per cell.
        EXPECT_EQ(ar.BytesLeft(), 0u);
    }
    EXPECT_EQ(CodesOf(*target), Codes("XhelloY"));
    std::vector<const CCharAttr*> attrs;
    for (const auto& c : target->GetCells()) attrs.push_back(c.GetCharAttr());
    for (int i = 1; i <= 5; ++i) {
        EXPECT_TRUE(attrs[i]->IsEqual(*attr));
        for (int j = i + 1; j <= 5; ++j) EXPECT_NE(attrs[i], attrs[j]);
    }
    EXPECT_EQ(CaretIndex(*target), 6);
}

// Cases: the record cut by one byte, a count of 0x7FFFFFFF, a negative count, one cell more than
// was written, and only the first five bytes. Each must throw and leave the target's "Z"
// untouched.
TEST_F(TextEditingTest, DamagedCellListsInsertNothing) {
    CTextObject* source = AddText(Codes("abc"));
    source->SetCaret(source->GetCells().begin());
    for (int i = 0; i < 3; ++i) Key(*source, EDIT_KEY_RIGHT, true);
    platform::MemoryStream good;
    {
        FwArchive ar(good, FwArchive::store);
        source->SerializeSelection(ar, 0);
        ar.Flush();
    }
    const std::vector<uint8_t> record = good.Bytes();
    struct Case {
        size_t keep;
        int32_t count;
    };
    const Case cases[] = {{record.size() - 1, 3},
                          {record.size(), 0x7FFFFFFF},
                          {record.size(), -1},
                          {record.size(), 4},
                          {5, 3}};
    for (const Case& c : cases) {
        CTextObject* target = AddText(Codes("Z"));
        platform::MemoryStream in(std::vector<uint8_t>(record.begin(), record.begin() + c.keep));
        FwArchive ar(in, FwArchive::load);
        ar.SetVersion(13);
        EXPECT_THROW(target->SerializeSelection(ar, c.count), platform::ArchiveException);
        EXPECT_EQ(CodesOf(*target), Codes("Z")) << c.keep << " " << c.count;
    }
}

// Selecting from caret 1 takes "b", the CR and "c", which spans two lines, so two outlines are
// drawn.
TEST_F(TextEditingTest, SelectedRunIsOutlinedPerLine) {
    CTextObject* text = AddText(Codes("ab\rcd"));
    text->SetFlags(OBJ_SELECTED);
    text->SetCaret(std::next(text->GetCells().begin()));
    for (int i = 0; i < 3; ++i) Key(*text, EDIT_KEY_RIGHT, true);
    RecordingPainter painter;
    text->DrawSelection(painter);
    EXPECT_EQ(painter.trackers.size(), 2u);
}

}  // namespace
