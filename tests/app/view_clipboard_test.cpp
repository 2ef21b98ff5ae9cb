/*
 * Drives copy, cut, paste and drop through a live view and checks what lands on the system
 * clipboard and what comes back onto the page. Each test builds content with the fixture's mouse
 * and key helpers, runs a view command, then compares raw clipboard bytes with the records
 * WriteObjectsRecord and WriteCharsRecord produce for the page. The later tests hand the view
 * damaged records and fills and require that the page, the text and the undo count stay as they
 * were.
 */
#include <QClipboard>
#include <QMimeData>
#include <cstring>

#include "app/common/clipboard_formats.h"
#include "model/clipboard_records.h"
#include "view_fixture.h"

namespace {

// Returns an empty array when the clipboard holds no MIME data at all, so callers can test isEmpty
// without a null check.
QByteArray ClipboardBytes(const std::string& format) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data ? data->data(QString::fromStdString(format)) : QByteArray();
}

class ViewClipboardTest : public ViewTest {
protected:
    // Formats are registered before the clipboard is cleared, so each test starts with nothing
    // left over from an earlier one.
    void SetUp() override {
        ViewTest::SetUp();
        RegisterClipboardFormats();
        QGuiApplication::clipboard()->clear();
    }
    // Text mode plus a click gives a current text object at the point, and the typed keys go into
    // it; the result is null if the click left no text object current.
    CTextObject* TypeText(CPoint at, const char* typed) {
        view->DoCommand(viewcmd::kTextMode);
        Click(at);
        QTest::keyClicks(view.get(), typed);
        return CurrentText();
    }
    // The selected objects of the page as a record.
    std::vector<uint8_t> Selected() { return WriteObjectsRecord(Page()); }
};

TEST_F(ViewClipboardTest, ObjectsRoundTripByteExactWithinAndBetweenDocuments) {
    AddShape(CRect(100, 100, 200, 200));
    TypeText(CPoint(300, 300), "Tovik");
    view->DoCommand(viewcmd::kSelectMode);
    // The drag from (50, 50) to (700, 500) spans both the shape at 100..200 and the text typed at
    // (300, 300).
    Drag(CPoint(50, 50), CPoint(700, 500));  // both selected
    ASSERT_EQ(Page().CountSelected(), 2);
    ASSERT_TRUE(view->DoCommand(viewcmd::kCopy));
    const QByteArray copied = ClipboardBytes(cfObjects);
    ASSERT_FALSE(copied.isEmpty());
    EXPECT_EQ(copied[0], 13);
    // The clipboard bytes must equal, byte for byte, the record written for the current selection.
    EXPECT_EQ(std::vector<uint8_t>(copied.begin(), copied.end()), Selected());

    ASSERT_TRUE(view->DoCommand(viewcmd::kPaste));
    // Paste adds copies of both selected objects, so the page grows from 2 to 4.
    EXPECT_EQ(CountObjects(), 4);
    EXPECT_EQ(Page().CountSelected(), 2);  // the pasted ones
    EXPECT_EQ(std::vector<uint8_t>(copied.begin(), copied.end()), Selected());
    EXPECT_EQ(doc->GetUndoCount(), 2);  // typing and the paste

    // Another document's view takes the same clipboard.
    CVexalDoc other;
    other.GetPages().InsertNewPage(0);
    auto otherView = MakeView(other);
    ASSERT_TRUE(otherView->DoCommand(viewcmd::kPaste));
    // The second document receives exactly the copied bytes, so the record carries nothing tied to
    // its source document.
    EXPECT_EQ(WriteObjectsRecord(*otherView->GetCurrentPage()),
              std::vector<uint8_t>(copied.begin(), copied.end()));
    otherView.reset();
    // The other view is destroyed first, then the first view is made active again so the cut below
    // acts on it.
    g_appContext.SetActiveView(view.get());

    // Cut takes them off the page.
    ASSERT_TRUE(view->DoCommand(viewcmd::kCut));
    // Cut removes the two selected pasted objects, leaving the 2 originals.
    EXPECT_EQ(CountObjects(), 2);
}

TEST_F(ViewClipboardTest, CharactersRoundTripWithTheirAttributes) {
    CTextObject* source = TypeText(CPoint(100, 200), "abcd");
    QTest::keyClick(view.get(), Qt::Key_Home);
    QTest::keyClick(view.get(), Qt::Key_Right);
    Ime(QString(), QString::fromUtf8("한"));
    // The caret was after 'a', so the committed character gives a, 한, b, c, d; Home then three
    // Shift+Right select a, 한 and b.
    QTest::keyClick(view.get(), Qt::Key_Home);
    for (int i = 0; i < 3; ++i) QTest::keyClick(view.get(), Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_EQ(source->CountSelectedCells(), 3);
    ASSERT_TRUE(view->DoCommand(viewcmd::kCopy));
    const QByteArray chars = ClipboardBytes(cfChars);
    // Copy also places the plain text of the three selected cells.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("a한b"));
    ASSERT_GE(chars.size(), 8);
    // The value at offset 4 matches the three copied cells; the malformed cases below patch this
    // same offset with 0 and 0x7FFFFFFF.
    EXPECT_EQ(chars[4], 3);

    CTextObject* target = TypeText(CPoint(100, 400), "XY");
    // Left puts the caret between X and Y, so the paste lands there.
    QTest::keyClick(view.get(), Qt::Key_Left);
    ASSERT_TRUE(view->DoCommand(viewcmd::kPaste));
    // The pasted 한 keeps the same cell code the input method produced in the source object.
    EXPECT_EQ(Codes(*target), std::vector<uint16_t>({'X', 'a', 0xC7D1, 'b', 'Y'}));
    QTest::keyClick(view.get(), Qt::Key_Home);
    QTest::keyClick(view.get(), Qt::Key_Right);
    for (int i = 0; i < 3; ++i) QTest::keyClick(view.get(), Qt::Key_Right, Qt::ShiftModifier);
    // Reselecting the three pasted cells and writing them must give the copied bytes again, so the
    // attributes come through the paste as well as the codes.
    EXPECT_EQ(WriteCharsRecord(*target), std::vector<uint8_t>(chars.begin(), chars.end()));
}

TEST_F(ViewClipboardTest, TextOfOtherProgramsIsTyped) {
    CTextObject* text = TypeText(CPoint(100, 200), "");
    QGuiApplication::clipboard()->setText(QString::fromUtf8("한 a\r\nb😀"));
    ASSERT_TRUE(view->CanPaste());
    const int steps = doc->GetUndoCount();
    ASSERT_TRUE(view->DoCommand(viewcmd::kPaste));
    // Five code points become five cells: the CR LF pair turns into one cell 13 and the emoji
    // yields none.
    EXPECT_EQ(Codes(*text), std::vector<uint16_t>({0xC7D1, ' ', 'a', 13, 'b'}));
    // The whole pasted string counts as a single undo step.
    EXPECT_EQ(doc->GetUndoCount(), steps + 1);
}

TEST_F(ViewClipboardTest, MalformedRecordsPasteNothingAndLeaveNoStep) {
    AddShape(CRect(100, 100, 200, 200));
    view->DoCommand(viewcmd::kSelectMode);
    Click(CPoint(150, 150));
    view->DoCommand(viewcmd::kCopy);
    const QByteArray objects = ClipboardBytes(cfObjects);
    TypeText(CPoint(300, 300), "abc");
    // Shift+Home selects the three typed cells for copying; the End below collapses the selection
    // so a paste would insert instead of replacing.
    QTest::keyClick(view.get(), Qt::Key_Home, Qt::ShiftModifier);
    view->DoCommand(viewcmd::kCopy);
    const QByteArray chars = ClipboardBytes(cfChars);
    QTest::keyClick(view.get(), Qt::Key_End);

    // Returns a copy of the array with the four bytes at the offset overwritten by v in the
    // machine's byte order.
    auto patched = [](QByteArray a, int at, uint32_t v) {
        std::memcpy(a.data() + at, &v, 4);
        return a;
    };
    QByteArray unterminated = objects;
    // A shape's fill path runs to the end of its field: patch every byte of the record
    // after the header so no terminator is left.
    for (int i = 8; i < unterminated.size(); ++i) unterminated[i] = 'a';
    struct Case {
        std::string format;
        QByteArray bytes;
    };
    const Case cases[] = {
        {cfObjects, objects.left(objects.size() - 1)},
        {cfObjects, objects.left(3)},
        {cfObjects, patched(objects, 0, 99)},
        {cfObjects, unterminated},
        {cfObjects, QByteArray()},
        {cfChars, chars.left(chars.size() - 2)},
        {cfChars, patched(chars, 4, 0x7FFFFFFF)},
        {cfChars, patched(chars, 0, 99)},
        {cfChars, patched(chars, 4, 0)},
    };
    CTextObject* text = CurrentText();
    ASSERT_NE(text, nullptr);
    const std::vector<uint16_t> before = Codes(*text);
    const int objectCount = CountObjects();
    const int steps = doc->GetUndoCount();
    for (const Case& c : cases) {
        auto* data = new QMimeData;
        data->setData(QString::fromStdString(c.format), c.bytes);
        // Character cases also carry the plain text "abc"; because the codes must stay unchanged,
        // a rejected record must not fall back to typing that text. Object cases carry empty text
        // instead.
        data->setText(QStringLiteral("abc"));
        if (c.format == cfObjects) data->setText(QString());
        // The clipboard takes ownership of the new QMimeData, so it is not deleted here.
        QGuiApplication::clipboard()->setMimeData(data);
        // The handler is called directly; only its effects on the page, the text and the undo
        // count are judged.
        view->OnEditPaste();
        EXPECT_EQ(CountObjects(), objectCount) << c.format << " " << c.bytes.size();
        EXPECT_EQ(Codes(*text), before) << c.format << " " << c.bytes.size();
        EXPECT_EQ(doc->GetUndoCount(), steps) << c.format << " " << c.bytes.size();
    }
}

TEST_F(ViewClipboardTest, DroppedFillsAreChecked) {
    CPageObject* shape = AddShape(CRect(100, 100, 200, 200));
    ColorSet red;
    red.color1 = red.color2 = 0xFFFF0000u;
    const std::vector<uint8_t> good = red.ToBytes();
    // Builds a stack QMimeData holding only the fill format and hands it to DropData at a frame
    // point; the result reports whether the drop was taken.
    auto drop = [&](const QByteArray& bytes, CPoint at) {
        QMimeData data;
        data.setData(QString::fromStdString(cfColorSet), bytes);
        return view->DropData(QPoint(at.x, at.y), &data);
    };
    const QByteArray goodBytes(reinterpret_cast<const char*>(good.data()), int(good.size()));
    QByteArray unterminated = goodBytes;
    // Overwriting bytes 8 to 267 with 'x' leaves no zero byte in that span.
    for (int i = 8; i < 268; ++i) unterminated[i] = 'x';
    EXPECT_FALSE(drop(goodBytes, CPoint(500, 500)));  // no object there
    drop(goodBytes.left(271), CPoint(150, 150));
    drop(unterminated, CPoint(150, 150));
    drop(goodBytes + QByteArray(1, 0), CPoint(150, 150));
    // Neither the drop on empty space nor any of the three damaged drops on the shape records a
    // step.
    EXPECT_FALSE(doc->CanUndo());
    drop(goodBytes, CPoint(150, 150));
    // A valid fill dropped on the shape gives exactly one step.
    EXPECT_EQ(doc->GetUndoCount(), 1);
    // The same fill again changes nothing and leaves no step.
    drop(goodBytes, CPoint(150, 150));
    EXPECT_EQ(doc->GetUndoCount(), 1);
    (void)shape;
}

}  // namespace
