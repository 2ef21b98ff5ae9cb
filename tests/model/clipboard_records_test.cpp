/*
 * Tests the clipboard records: selected page objects, the selected characters of a text, and a
 * colour set, each written to bytes and read back, plus pasted and copied text converted between
 * CP949 and UTF-8. Object and character records start with a 4-byte version of 13. Writing again
 * after reading must give the same bytes, and any damaged record must leave the target as it was.
 */
#include "model/clipboard_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/edit_keys.h"
#include "model/page.h"
#include "model/shape_object.h"
#include "model/text_object.h"
#include "model_fakes.h"
#include "text_test_support.h"

namespace {

// attr and fill are made once per test and handed to every text the test builds.
class ClipboardRecordTest : public ::testing::Test {
protected:
    ClipboardRecordTest() {
        attr = texttest::MakeAttr({});
        fill = texttest::MakeFill();
    }
    // Two selected objects and one that is not.
    void Compose(CPage& page) {
        CPageObject* shape = page.InsertShape(CPoint(10, 20));
        shape->SetFrame(CRect(0, 0, 50, 40));
        shape->SetFlags(OBJ_PLACED | OBJ_SELECTED);
        CTextObject* text =
            texttest::MakeText(&page, CPoint(100, 100), texttest::Codes("Ab\rc"), attr, fill)
                .release();
        text->SetFlags(OBJ_PLACED | OBJ_SELECTED);
        page.InsertObject(text);
        CPageObject* other = page.InsertShape(CPoint(300, 300));
        other->SetFrame(CRect(0, 0, 5, 5));
        other->SetFlags(OBJ_PLACED);
    }
    // Sums the objects over all kLayerCount layers.
    static int Count(const CPage& page) {
        int n = 0;
        for (int l = 0; l < kLayerCount; ++l) n += static_cast<int>(page.GetLayer(l).size());
        return n;
    }

    texttest::TextScope scope;
    CCharAttr* attr;
    CColorAttr* fill;
};

TEST_F(ClipboardRecordTest, ObjectsRoundTripByteExact) {
    CPage source;
    Compose(source);
    const std::vector<uint8_t> record = WriteObjectsRecord(source);
    ASSERT_GE(record.size(), 5u);
    // The first four bytes hold the version 13, low byte first; the fifth byte is the first
    // object's type.
    EXPECT_EQ(record[0], 13);
    EXPECT_EQ(record[1] | record[2] | record[3], 0);
    EXPECT_EQ(record.back(), 0);  // the stream's end
    EXPECT_EQ(record[4], OBJ_TEXT);  // the top layer first

    CPage target;
    CPageObject* kept = target.InsertShape(CPoint(1, 1));
    kept->SetFrame(CRect(0, 0, 3, 3));
    ASSERT_TRUE(ReadObjectsRecord(target, record));
    // Worked: one kept shape plus the two selected objects makes 3; the unselected shape is not in
    // the record.
    EXPECT_EQ(Count(target), 3);
    EXPECT_FALSE(kept->TestFlags(OBJ_SELECTED));
    // The pasted ones are selected and above what the page held.
    EXPECT_NE(target.GetLayer(CPage::LayerOfType(OBJ_SHAPE)).front(), kept);
    // Only the pasted objects are selected, so writing the target again yields the record
    // unchanged.
    EXPECT_EQ(WriteObjectsRecord(target), record);
}

TEST_F(ClipboardRecordTest, CharactersRoundTripByteExactBetweenTexts) {
    CPage page;
    auto text = texttest::MakeText(&page, CPoint(0, 50), {'x', 0xC7D1, 'z'}, attr,
                                   fill);
    auto& cells = text->GetCells();
    // A text holds one cell past its codes (an empty text has one, "Z" has two), and the range
    // stops before it.
    text->SetSelectionRange(cells.begin(), std::prev(cells.end()));
    const std::vector<uint8_t> record = WriteCharsRecord(*text);
    EXPECT_EQ(record[0], 13);
    EXPECT_EQ(record[4], 3);  // three cells, CP949 pair being one
    std::string selected;
    ASSERT_TRUE(text->GetSelectedText(selected));
    // The double-byte code 0xC7D1 comes out as a three-byte UTF-8 sequence.
    EXPECT_EQ(CopiedTextToUtf8(selected), "x\xED\x95\x9Cz");

    // The target has a different height and fill, yet writes back the same record, so the pasted
    // cells keep the record's attributes.
    auto other = texttest::MakeText(&page, CPoint(0, 150), {}, texttest::MakeAttr({.height = 60}),
                                    texttest::MakeFill(0xFF00FF00u));
    ASSERT_TRUE(ReadCharsRecord(*other, record));
    auto& got = other->GetCells();
    ASSERT_EQ(got.size(), 4u);
    other->SetSelectionRange(got.begin(), std::prev(got.end()));
    EXPECT_EQ(WriteCharsRecord(*other), record);
}

TEST_F(ClipboardRecordTest, DamagedRecordsPasteNothing) {
    CPage source;
    Compose(source);
    const std::vector<uint8_t> objects = WriteObjectsRecord(source);
    auto text = texttest::MakeText(&source, CPoint(0, 50), texttest::Codes("abc"), attr, fill);
    text->SetSelectionRange(text->GetCells().begin(), std::prev(text->GetCells().end()));
    const std::vector<uint8_t> chars = WriteCharsRecord(*text);

    // Overwrites the four bytes at `at` with v, in host byte order.
    auto patched = [](std::vector<uint8_t> r, size_t at, uint32_t v) {
        std::memcpy(r.data() + at, &v, 4);
        return r;
    };
    // Keeps the first n bytes, or all of them if n is larger.
    auto cut = [](const std::vector<uint8_t>& r, size_t n) {
        return std::vector<uint8_t>(r.begin(), r.begin() + std::min(n, r.size()));
    };
    // The cases are an empty record, one cut inside the header, one missing the final 0, one cut
    // in half, and versions 99, 1 and 0xFFFFFFFF.
    const std::vector<std::vector<uint8_t>> badObjects = {
        {},
        cut(objects, 3),
        cut(objects, objects.size() - 1),
        cut(objects, objects.size() / 2),
        patched(objects, 0, 99),
        patched(objects, 0, 1),
        patched(objects, 0, 0xFFFFFFFF),
    };
    for (const auto& r : badObjects) {
        CPage target;
        EXPECT_FALSE(ReadObjectsRecord(target, r)) << r.size();
        EXPECT_EQ(Count(target), 0);
    }
    // The cases are a record cut within the count, one missing its last byte, counts of
    // 0x7FFFFFFF, 0xFFFFFFFF and 4 against the three cells present, and version 99.
    const std::vector<std::vector<uint8_t>> badChars = {
        {},
        cut(chars, 6),
        cut(chars, chars.size() - 1),
        patched(chars, 4, 0x7FFFFFFF),
        patched(chars, 4, 0xFFFFFFFF),
        patched(chars, 4, 4),
        patched(chars, 0, 99),
    };
    for (const auto& r : badChars) {
        auto target = texttest::MakeText(&source, CPoint(0, 50), texttest::Codes("Z"), attr, fill);
        EXPECT_FALSE(ReadCharsRecord(*target, r)) << r.size();
        // The target still holds only "Z" and its trailing cell.
        EXPECT_EQ(target->GetCells().size(), 2u);
    }
}

TEST(ColorSetRecord, OnlyWholeTerminatedRecordsAreTaken) {
    ColorSet fill;
    fill.color1 = 0xFF102030;
    fill.color2 = 0xFF405060;
    fill.angle = 45;
    ASSERT_TRUE(fill.SetPath("C:\\Textures\\wood.bmp"));
    const std::vector<uint8_t> good = fill.ToBytes();
    const auto read = ReadColorSetRecord(good);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->IsEqual(fill));

    std::vector<uint8_t> unterminated = good;
    // Filling the whole path field from offset 8 with 'a' leaves it without a terminator.
    std::memset(unterminated.data() + 8, 'a', ColorSet::kPathSize);
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    // The length must be exact: a record one byte longer or shorter is refused.
    const std::vector<uint8_t> shorter(good.begin(), good.end() - 1);
    EXPECT_FALSE(ReadColorSetRecord(unterminated));
    EXPECT_FALSE(ReadColorSetRecord(longer));
    EXPECT_FALSE(ReadColorSetRecord(shorter));
    EXPECT_FALSE(ReadColorSetRecord({}));
}

TEST(PastedText, KeepsWhatCodePage949HoldsAndCutsAtACharacter) {
    EXPECT_EQ(PastedTextToCp949("a\r\n\xED\x95\x9C"), "a\r\n\xC7\xD1");
    EXPECT_EQ(PastedTextToCp949("x\xF0\x9F\x98\x80y"), "xy");  // no emoji in CP949
    std::string longText(kMaxPastedText - 1, 'a');
    longText += "\xED\x95\x9C";
    const std::string cut = PastedTextToCp949(longText);
    // Worked: kMaxPastedText - 1 letters plus a 2-byte character would need kMaxPastedText + 1
    // bytes, so the character is dropped whole.
    EXPECT_EQ(cut.size(), kMaxPastedText - 1);  // the double-byte character does not fit
    // Single-byte text is cut at exactly kMaxPastedText.
    EXPECT_EQ(PastedTextToCp949(std::string(kMaxPastedText + 10, 'b')).size(), kMaxPastedText);
}

}  // namespace
