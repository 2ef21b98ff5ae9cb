/*
 * Tests text objects in several areas. Layout: baselines, alignment offsets and frames. Scaling
 * through tracking rectangles applied by page commands. Text replacement, and archive records of
 * version 13, including refusal of bad counts and indices and repair of a missing end cell.
 * Reading through block readers, where shared attributes must end with one reference per holding
 * cell. Attribute commands, whose undo steps are merged or dropped according to a replaceable
 * clock. Each test gets a text scope and a bare page from TextObjectTest; TextCommandTest also
 * attaches a fake view and pins the edit clock to its own `now` counter.
 */
#include "model/text_object.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>

#include "model/attr_edit_clock.h"
#include "model/page.h"
#include "model/vexal_doc.h"
#include "model_fakes.h"
#include "platform/block_reader.h"
#include "platform/byte_stream.h"
#include "platform/fw_archive.h"
#include "text_test_support.h"

namespace {

using platform::FwArchive;
using texttest::Codes;
using texttest::Look;
using texttest::MakeAttr;
using texttest::MakeFill;
using texttest::MakeText;

// Each test gets a text scope and a page for its objects to belong to; the page is not part of a
// document.
class TextObjectTest : public ::testing::Test {
protected:
    texttest::TextScope scope;
    CPage page;
};

// Ascent and Descent read an attribute's text metrics; tests use them to predict baseline offsets
// and frame edges.
int Ascent(const CCharAttr& a) {
    TEXTMETRICA tm;
    a.GetTextMetrics(tm);
    return tm.tmAscent;
}

int Descent(const CCharAttr& a) {
    TEXTMETRICA tm;
    a.GetTextMetrics(tm);
    return tm.tmDescent;
}

// Pointers in list order, including line-end and end cells, so an index matches a position in the
// codes.
std::vector<const CCharCell*> Cells(const CTextObject& t) {
    std::vector<const CCharCell*> v;
    for (const auto& c : t.GetCells()) v.push_back(&c);
    return v;
}

// The first line is drawn in a 30-high look with line spacing 5, and the second line in a 50-high
// look; the line-end cell belongs to the first look.
TEST_F(TextObjectTest, BaselineGapIsDescentSpacingAndNextAscent) {
    Look small, big;
    small.height = 30;
    small.lineSpacing = 5;
    big.height = 50;
    CCharAttr* first = MakeAttr(small);
    CCharAttr* second = MakeAttr(big);
    CColorAttr* fill = MakeFill();
    auto text = std::make_unique<CTextObject>(&page);
    CellList& cells = text->GetCells();
    for (uint16_t c : {uint16_t('a'), uint16_t('b'), CELL_LINE_END})
        cells.push_back(std::make_unique<CCharCell>(c, first, fill));
    for (uint16_t c : {uint16_t('C'), CELL_END})
        cells.push_back(std::make_unique<CCharCell>(c, second, fill));
    text->Remeasure();
    const auto v = Cells(*text);
    EXPECT_EQ(v[0]->GetOffset().y, 0);
    EXPECT_EQ(v[2]->GetOffset().y, 0);
    // The second baseline lies below the first by the first look's descent, the 5 of line spacing,
    // and the second look's ascent.
    EXPECT_EQ(v[3]->GetOffset().y, Descent(*first) + 5 + Ascent(*second));
    // The line end sits after the last character of its line.
    EXPECT_EQ(v[2]->GetOffset().x, v[0]->GetAdvance() + v[1]->GetAdvance());
    // The frame spans the layout boxes and the origin.
    EXPECT_EQ(text->GetFrame().top, 1 - Ascent(*first));
    EXPECT_EQ(text->GetFrame().bottom, v[3]->GetOffset().y + Descent(*second));
}

// A left line starts at x = 0. A right line is shifted so it ends at the origin: first cell at
// -width, end cell (index 4) at 0. A centred line starts at -(width / 2), using integer division.
TEST_F(TextObjectTest, AlignmentPlacesTheLineStart) {
    CCharAttr* attr = MakeAttr({});
    CColorAttr* fill = MakeFill();
    auto left = MakeText(&page, {}, Codes("Wide"), attr, fill);
    const auto lv = Cells(*left);
    // The last letter's offset plus its advance.
    const int width = lv[3]->GetOffset().x + lv[3]->GetAdvance();  // union of the boxes
    auto right = MakeText(&page, {}, Codes("Wide"), attr, fill, TEXT_RIGHT);
    auto centre = MakeText(&page, {}, Codes("Wide"), attr, fill, TEXT_CENTER);
    EXPECT_EQ(Cells(*right)[0]->GetOffset().x, -width);
    EXPECT_EQ(Cells(*right)[4]->GetOffset().x, 0);
    EXPECT_EQ(Cells(*centre)[0]->GetOffset().x, -(width / 2));
}

// Each change of alignment moves the position so the frame stays put. Right puts the position on
// the old right edge, centre puts it at left + width / 2, and returning to left restores the
// original frame exactly.
TEST_F(TextObjectTest, ChangingAlignmentKeepsTheAlignedEdge) {
    auto text = MakeText(&page, {100, 200}, Codes("Edge"), MakeAttr({}), MakeFill());
    const CRect before = text->PageFrame();
    text->SetAlignment(TEXT_RIGHT);
    EXPECT_EQ(text->PageFrame().right, before.right);
    EXPECT_EQ(text->GetPosition().x, before.right);
    text->SetAlignment(TEXT_CENTER);
    EXPECT_EQ(text->GetPosition().x, before.left + before.Width() / 2);
    text->SetAlignment(TEXT_LEFT);
    EXPECT_EQ(text->PageFrame(), before);
    // After the unknown value 9, the alignment reads as left.
    text->SetAlignment(9);  // no such alignment
    EXPECT_EQ(text->GetAlignment(), TEXT_LEFT);
}

// The tracking rectangle is the frame scaled by w1/w2 across and h1/h2 down. The other fields are
// the attribute values expected after scaling, plus the width the look starts with.
struct ScaleCase {
    int w1, w2;  // tracking width = frame width * w1 / w2
    int h1, h2;
    int height, width, letterSpacing, lineSpacing;  // after scaling from 40, 100 or 101, 4, 6
    int startWidth;
};

class TextScaleTest : public TextObjectTest, public ::testing::WithParamInterface<ScaleCase> {};

// Worked cases: doubling the width takes width 100 to 200 and letter spacing 4 to 8, while height
// 40 and line spacing 6 stay. Tripling the height gives height 120 and line spacing 18, and width
// 100 becomes 33. In the last case, -50 scaled thirty times would be -1500 but ends at -1000,
// while letter spacing becomes 120.
TEST_P(TextScaleTest, ScalesEachDistinctAttributeOnce) {
    const ScaleCase& c = GetParam();
    Look look;
    look.width = c.startWidth;
    look.letterSpacing = 4;
    look.lineSpacing = 6;
    CCharAttr* attr = MakeAttr(look);
    auto* text = static_cast<CTextObject*>(
        page.InsertObject(MakeText(&page, {50, 80}, Codes("Ab"), attr, MakeFill()).release()));
    text->SetFlags(OBJ_SELECTED | OBJ_PLACED);
    const CRect f = text->PageFrame();
    // The tracking rectangle starts 3 right and 7 down from the frame and has the scaled size.
    const CRect t(f.left + 3, f.top + 7, f.left + 3 + f.Width() * c.w1 / c.w2,
                  f.top + 7 + f.Height() * c.h1 / c.h2);
    text->SetTracking(t);
    page.DoObjectCommand(CMD_APPLY_TRACK);
    // The three cells share one attribute, scaled once.
    EXPECT_EQ(attr->m_nHeight, c.height);
    EXPECT_EQ(attr->m_nWidth, c.width);
    EXPECT_EQ(attr->m_nLetterSpacing, c.letterSpacing);
    EXPECT_EQ(attr->m_nLineSpacing, c.lineSpacing);
    // The gap between the position and the frame's left edge is kept: the position was 50 when the
    // frame started at f.left.
    EXPECT_EQ(text->GetPosition().x, t.left - (f.left - 50));
    // The baseline moves to the tracking top plus the new ascent.
    EXPECT_EQ(text->GetPosition().y, t.top + Ascent(*attr));
    // After the command, the stored tracking equals the new frame.
    EXPECT_EQ(text->GetTracking(), text->PageFrame());
}

INSTANTIATE_TEST_SUITE_P(Sizes, TextScaleTest,
                         ::testing::Values(ScaleCase{2, 1, 1, 1, 40, 200, 8, 6, 100},
                                           ScaleCase{1, 1, 2, 1, 80, 50, 4, 12, 100},
                                           ScaleCase{1, 1, 3, 1, 120, 33, 4, 18, 100},
                                           ScaleCase{2, 1, 3, 1, 120, 67, 8, 18, 100},
                                           // 101 / 2 = 50.5: an exact half goes down.
                                           ScaleCase{1, 1, 2, 1, 80, 50, 4, 12, 101},
                                           // Widths of 0 and below keep their sign, bounded.
                                           ScaleCase{2, 1, 1, 1, 40, -100, 8, 6, -50},
                                           ScaleCase{1, 1, 2, 1, 80, 0, 4, 12, 0},
                                           ScaleCase{30, 1, 1, 1, 40, -1000, 120, 6, -50}));

// A same-size rectangle offset by (10, 20) moves the text from (50, 80) to (60, 100) and leaves
// the height at 40. A zero-width rectangle changes nothing.
TEST_F(TextObjectTest, SameSizeTrackingOnlyMovesAndBadSizesDoNothing) {
    CCharAttr* attr = MakeAttr({});
    auto* text = static_cast<CTextObject*>(
        page.InsertObject(MakeText(&page, {50, 80}, Codes("Ab"), attr, MakeFill()).release()));
    text->SetFlags(OBJ_SELECTED | OBJ_PLACED);
    CRect t = text->PageFrame();
    t.OffsetRect(10, 20);
    text->SetTracking(t);
    page.DoObjectCommand(CMD_APPLY_TRACK);
    EXPECT_EQ(text->GetPosition(), CPoint(60, 100));
    EXPECT_EQ(attr->m_nHeight, 40);
    text->SetTracking(CRect(t.left, t.top, t.left, t.bottom + 10));
    page.DoObjectCommand(CMD_APPLY_TRACK);
    EXPECT_EQ(text->GetPosition(), CPoint(60, 100));
    EXPECT_EQ(attr->m_nHeight, 40);
    // Same size from the other helpers: never for text.
    page.DoObjectCommand(CMD_SAME_SIZE, SAME_WIDTH | SAME_HEIGHT);
    EXPECT_EQ(text->PageFrame(), t);
}

// The '\r' and the 0x01 byte are dropped, and the two high bytes join into one cell with code
// 0xB0A1. That leaves five cells: a, b, c, that cell, and the end cell. All of them sit on
// baseline 0 and use the end cell's attribute.
TEST_F(TextObjectTest, SetTextMakesOneLineInTheEndCellsAttributes) {
    auto text = MakeText(&page, {}, Codes("old"), MakeAttr({}), MakeFill());
    text->SetText("ab\rc\x01\xB0\xA1");
    const auto v = Cells(*text);
    ASSERT_EQ(v.size(), 5u);
    EXPECT_EQ(v[2]->GetCode(), 'c');
    EXPECT_EQ(v[3]->GetCode(), 0xB0A1);
    for (const CCharCell* c : v) {
        EXPECT_EQ(c->GetOffset().y, 0);
        EXPECT_EQ(c->GetCharAttr(), v.back()->GetCharAttr());
    }
    // GetText writes the two-byte code back as its two bytes and ends with a NUL.
    EXPECT_EQ(text->GetText(), std::string("abc\xB0\xA1", 5) + '\0');
}

// A new text holds only its end cell, and it counts as empty.
TEST_F(TextObjectTest, NewTextHasOnlyItsEndCell) {
    CTextObject text(&page, CPoint(5, 5));
    EXPECT_EQ(text.CountCells(), 1);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_TRUE(text.GetCells().back().IsEndCell());
}

// Write stores the object into memory with archive version 13 and returns the bytes; Read loads
// such bytes into the given object with the same version.
std::vector<uint8_t> Write(CTextObject& text) {
    platform::MemoryStream out;
    FwArchive ar(out, FwArchive::store);
    ar.SetVersion(13);
    text.Serialize(ar);
    ar.Flush();
    return out.TakeBytes();
}

void Read(CTextObject& text, const std::vector<uint8_t>& bytes) {
    platform::MemoryView in(bytes.data(), bytes.size());
    FwArchive ar(in, FwArchive::load);
    ar.SetVersion(13);
    text.Serialize(ar);
}

// A round trip keeps the alignment, the text and the shared attribute, and writing the copy gives
// the same bytes.
TEST_F(TextObjectTest, RecordRoundTripsAndBadCountsAreRefused) {
    auto text = MakeText(&page, {7, 9}, Codes("Hi\rX"), MakeAttr({}), MakeFill(), TEXT_CENTER);
    const std::vector<uint8_t> bytes = Write(*text);
    CTextObject back(nullptr);
    Read(back, bytes);
    EXPECT_EQ(back.GetAlignment(), TEXT_CENTER);
    EXPECT_EQ(back.GetText(), text->GetText());
    EXPECT_EQ(back.GetCells().front().GetCharAttr(), back.GetCells().back().GetCharAttr());
    EXPECT_EQ(Write(back), bytes);

    // The cell count is the 4 bytes at offset 28, just after the alignment field at 24.
    const size_t countAt = 24 + 4;
    // Counts of 0, -1, 6 and 100000 each make reading throw and leave the object with no cells at
    // all.
    for (int32_t count : {0, -1, 6, 100000}) {
        std::vector<uint8_t> bad = bytes;
        std::memcpy(bad.data() + countAt, &count, 4);
        CTextObject t(nullptr);
        EXPECT_THROW(Read(t, bad), platform::ArchiveException) << count;
        EXPECT_EQ(t.CountCells(), 0);
    }
    std::vector<uint8_t> odd = bytes;
    const int32_t alignment = 7;
    // An alignment value of 7 is read as left instead of being refused.
    std::memcpy(odd.data() + 24, &alignment, 4);
    CTextObject t(nullptr);
    Read(t, odd);
    EXPECT_EQ(t.GetAlignment(), TEXT_LEFT);
}

// A crawl page holding one text of 40000 letters is written to a file and opened again into a new
// document; the whole text has to come back.
TEST_F(TextObjectTest, ALongCrawlTextSavesAndOpensAgain) {
    const std::string letters(40000, 'x');
    CVexalDoc doc;
    doc.GetPages().InsertNewPage(0);
    CPage* page = doc.GetPage(0);
    page->SetEffectType(PAGE_CRAWL);
    page->InsertObject(MakeText(page, {0, 0}, Codes(letters), MakeAttr({}), MakeFill()).release());

    char tmpl[] = "/tmp/tovik_crawl_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    const std::filesystem::path file = std::filesystem::path(tmpl) / "crawl.kvd";
    doc.WriteFile(file);
    CVexalDoc again;
    const bool opened = again.OnOpenDocument(file);
    // The folder is removed before any assertion can return, so it is gone on failure too.
    std::filesystem::remove_all(tmpl);
    ASSERT_TRUE(opened);
    ASSERT_EQ(again.GetPageCount(), 1);
    std::vector<const CPageObject*> objects;
    // Gathers objects from every layer, so the test does not depend on which layer the reader puts
    // the text in.
    for (int l = 0; l < kLayerCount; ++l)
        for (const CPageObject* o : again.GetPage(0)->GetLayer(l)) objects.push_back(o);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]->GetText(), letters + '\0');
}

TEST_F(TextObjectTest, ATextWithoutItsEndCellIsRepaired) {
    auto text = MakeText(&page, {}, Codes("AB"), MakeAttr({}), MakeFill());
    // Turn the end cell into a letter and the first cell into an end cell.
    std::vector<uint8_t> bytes = Write(*text);
    const int32_t count = 3;
    // "AB" is written with a count of 3: the two letters and the end cell.
    ASSERT_EQ(std::memcmp(bytes.data() + 28, &count, 4), 0);
    const size_t firstCell = 32;
    // Offset 32 is the first cell's code; setting it to 0 turns 'A' into an end cell.
    bytes[firstCell] = 0;
    // The last cell's code lies 10 bytes before the end of the record, and it is 0 there.
    const size_t lastCell = bytes.size() - 10;
    ASSERT_EQ(bytes[lastCell], 0);
    bytes[lastCell] = 'Z';
    CTextObject back(nullptr);
    Read(back, bytes);
    // The misplaced end cell drops out, 'Z' is kept, and a new end cell closes the text again.
    EXPECT_EQ(back.GetText(), std::string("BZ") + '\0');
    EXPECT_TRUE(back.GetCells().back().IsEndCell());
}

// Reads the text through blocks of `blockSize` bytes (0: straight from memory).
void ReadInBlocks(CTextObject& text, const std::vector<uint8_t>& bytes, size_t blockSize) {
    // With size 0 the archive reads the view directly. Otherwise it reads through a BlockReader of
    // that size, so records are split across block edges.
    platform::MemoryView view(bytes.data(), bytes.size());
    std::optional<platform::BlockReader> blocks;
    if (blockSize > 0) blocks.emplace(view, blockSize);
    FwArchive ar(blocks ? static_cast<platform::ByteStream&>(*blocks) : view, FwArchive::load);
    ar.SetVersion(13);
    text.Serialize(ar);
}

// Cells that repeat their attributes are read in runs: across the edges of the blocks a text
// is read through, with its look and its fill changing inside it and an end cell inside it,
// each cell holds its own attributes by one reference, and the text writes back as it was.
TEST_F(TextObjectTest, CellsReadInRunsKeepTheirAttributesAndReferences) {
    for (const bool innerEnd : {false, true}) {
        std::vector<uint16_t> codes = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
        // The inner variant puts an end cell after 'c', inside the run of letters.
        if (innerEnd) codes.insert(codes.begin() + 3, CELL_END);
        auto text = MakeText(&page, {}, codes, MakeAttr({}), MakeFill());
        CCharAttr* tall = MakeAttr({.height = 60});
        CColorAttr* green = MakeFill(0xFF00FF00u);
        auto letter = [&](char c) -> CCharCell& {
            for (CCharCell& cell : text->GetCells())
                if (cell.GetCode() == static_cast<uint8_t>(c)) return cell;
            throw std::logic_error("no such letter");
        };
        int whole = 0;
        // c, d and e get the 60-high look, and d and g the green fill, so both look and fill
        // change inside the text at different cells.
        for (char c : {'c', 'd', 'e'}) letter(c).ApplyAttrField(tall, ATTR_WHOLE, whole);
        for (char c : {'d', 'g'}) letter(c).SetColorAttr(green);
        const std::vector<uint8_t> bytes = Write(*text);

        // Sizes include 1 and sizes near a record's length, so record edges fall at many points
        // inside blocks; 0 and 65536 read without splitting.
        for (const size_t blockSize : {size_t{0}, size_t{1}, size_t{3}, size_t{10}, size_t{11},
                                       size_t{64}, size_t{1} << 16}) {
            SCOPED_TRACE(testing::Message()
                         << "inner end " << innerEnd << ", blocks of " << blockSize);
            CTextObject back(nullptr);
            ReadInBlocks(back, bytes, blockSize);
            // In both variants the text reads as "abcdefgh", so the inner end cell does not
            // survive reading.
            ASSERT_EQ(back.GetText(), std::string("abcdefgh") + '\0');
            // Counts cells per attribute object. There must be four: the default look, the tall
            // look, the default fill and the green fill. Each one's reference count must equal its
            // cell count, so reading in runs leaves no extra or missing references.
            std::map<const CSharedAttr*, int> holders;
            for (const CCharCell& cell : back.GetCells()) {
                const auto code = static_cast<char>(cell.GetCode());
                const bool isTall = code == 'c' || code == 'd' || code == 'e';
                const bool isGreen = code == 'd' || code == 'g';
                EXPECT_EQ(cell.GetCharAttr()->m_nHeight, isTall ? 60 : 40) << code;
                EXPECT_EQ(cell.GetColorAttr()->GetColorSet(CColorAttr::kFace).color1,
                          isGreen ? 0xFF00FF00u : 0xFFFFFFFFu)
                    << code;
                ++holders[cell.GetCharAttr()];
                ++holders[cell.GetColorAttr()];
            }
            EXPECT_EQ(holders.size(), 4u) << "cells of one look share one attribute";
            for (const auto& [attr, cells] : holders) EXPECT_EQ(attr->GetRefCount(), cells);
            // Only the variant without an inner end cell can write back to identical bytes, since
            // reading drops that cell.
            if (!innerEnd) EXPECT_EQ(Write(back), bytes);
        }
    }
}

// A record that names no attribute, after cells that were made from the run before it,
// refuses the text and leaves it empty; every cell and attribute made is freed.
TEST_F(TextObjectTest, ABadIndexInsideARunRefusesTheText) {
    auto text = MakeText(&page, {}, Codes("abcdef"), MakeAttr({}), MakeFill());
    std::vector<uint8_t> bytes = Write(*text);
    // The first record carries both attribute records (30 and 39 bytes); 'd' is the fourth.
    const size_t fourth = 32 + 10 + 30 + 39 + 2 * 10;
    ASSERT_EQ(bytes[fourth], 'd');
    const int32_t unknown = 5;
    // The unknown index 5 is written at two positions inside the record for 'd'.
    for (const size_t field : {size_t{2}, size_t{6}}) {
        std::vector<uint8_t> bad = bytes;
        std::memcpy(bad.data() + fourth + field, &unknown, 4);
        // Every block size has to throw and leave no cells, whether or not the record is split.
        for (const size_t blockSize : {size_t{0}, size_t{7}, size_t{1} << 16}) {
            CTextObject back(nullptr);
            EXPECT_THROW(ReadInBlocks(back, bad, blockSize), platform::ArchiveException);
            EXPECT_EQ(back.CountCells(), 0);
        }
    }
}

// The edit clock returns `now`, and the last edit time starts at -100000, so the first command
// always opens a new undo step. The view's attribute and fill are what the commands apply. The
// text "abc" at (10, 50) is selected and placed.
class TextCommandTest : public TextObjectTest {
protected:
    void SetUp() override {
        SetAttrEditClock([this] { return now; });
        SetLastAttrEditTime(-100000);
        page.SetView(&view);
        viewAttr.Set(texttest::TestFace(), 0, 0, 0, 40, 100, 0, 0, 0, 0, 0, 0, 0, 3, 0);
        view.charAttr = &viewAttr;
        view.textFill = &viewFill;
        text = static_cast<CTextObject*>(page.InsertObject(
            MakeText(&page, {10, 50}, Codes("abc"), MakeAttr({}), MakeFill()).release()));
        text->SetFlags(OBJ_SELECTED | OBJ_PLACED);
    }
    void TearDown() override {
        // Restores the default clock and detaches the fake view so later tests see neither.
        SetAttrEditClock({});
        page.SetView(nullptr);
    }
    // At(3) is the end cell of "abc".
    CellPos At(int i) { return std::next(text->GetCells().begin(), i); }

    int now = 0;
    FakeContext context;
    FakeView view;
    CCharAttr viewAttr;
    CColorAttr viewFill;
    CTextObject* text = nullptr;
};

// A selection from b up to the end cell gives the new height to b, c and the end cell, but not to
// a.
TEST_F(TextCommandTest, CharAttributeOfASelectionReachingTheEndIncludesTheEndCell) {
    viewAttr.m_nHeight = 60;
    text->SetSelectionRange(At(1), At(3));
    page.DoObjectCommand(CMD_CHAR_ATTR, ATTR_HEIGHT);
    const auto v = Cells(*text);
    EXPECT_EQ(v[0]->GetCharAttr()->m_nHeight, 40);
    EXPECT_EQ(v[1]->GetCharAttr()->m_nHeight, 60);
    EXPECT_EQ(v[3]->GetCharAttr()->m_nHeight, 60);
    EXPECT_EQ(context.undo.steps.size(), 1u);
    // A fill for the same selection leaves the end cell.
    viewFill.GetColorSet(0).color1 = 0xFF123456u;
    // A jump of 1000 ms makes the fill command its own undo step.
    now += 1000;
    page.DoObjectCommand(CMD_TEXT_FILL);
    EXPECT_EQ(v[2]->GetColorAttr()->GetColorSet(0).color1, 0xFF123456u);
    EXPECT_NE(v[3]->GetColorAttr()->GetColorSet(0).color1, 0xFF123456u);
    // b and c end up sharing one fill attribute rather than holding one each.
    EXPECT_EQ(v[1]->GetColorAttr(), v[2]->GetColorAttr());
    EXPECT_EQ(context.undo.steps.size(), 2u);
}

// At 300 ms the second edit joins the first step. At 900 ms, 600 ms after the previous edit, a
// second step begins. With no selection every cell, the end cell included, ends at 60.
TEST_F(TextCommandTest, EditsWithinHalfASecondShareOneUndoStep) {
    viewAttr.m_nHeight = 50;
    page.DoObjectCommand(CMD_CHAR_ATTR, ATTR_HEIGHT);
    now += 300;
    viewAttr.m_nHeight = 55;
    page.DoObjectCommand(CMD_CHAR_ATTR, ATTR_HEIGHT);
    EXPECT_EQ(context.undo.steps.size(), 1u);
    now += 600;
    viewAttr.m_nHeight = 60;
    page.DoObjectCommand(CMD_CHAR_ATTR, ATTR_HEIGHT);
    EXPECT_EQ(context.undo.steps.size(), 2u);
    const auto v = Cells(*text);
    EXPECT_EQ(v[0]->GetCharAttr()->m_nHeight, 60);
    EXPECT_EQ(v[3]->GetCharAttr()->m_nHeight, 60);
}

TEST_F(TextCommandTest, AnEditThatChangesOnlyTheEndCellDropsItsUndoStep) {
    text->SetSelectionRange(At(3), At(3));
    // No selection: everything changes.
    viewAttr.m_nHeight = 40;
    // Height 40 is what the letters already have, so the command changes no letter.
    page.DoObjectCommand(CMD_CHAR_ATTR, ATTR_HEIGHT);
    EXPECT_EQ(context.undo.steps.size(), 0u);
    // The empty step is dropped rather than recorded, and the last edit time stays at -100000, so
    // the next edit still opens a new step.
    EXPECT_EQ(context.undo.drops, 1);
    EXPECT_EQ(GetLastAttrEditTime(), -100000);
}

// Without OBJ_SELECTED the command leaves the cells' height at 40.
TEST_F(TextCommandTest, UnselectedTextIgnoresAttributeCommands) {
    text->ClearFlags(OBJ_SELECTED);
    viewAttr.m_nHeight = 70;
    page.DoObjectCommand(CMD_CHAR_ATTR, ATTR_HEIGHT);
    EXPECT_EQ(Cells(*text)[0]->GetCharAttr()->m_nHeight, 40);
}

}  // namespace

namespace {

// Runs against the real clock. An edit 60000 ms after the last one starts a step, and one 400 ms
// after does not.
TEST(AttrEditClock, StepsFollowTheMonotonicClock) {
    const int now = AttrEditNow();
    // A minute apart is no longer "the same time within the minute".
    SetLastAttrEditTime(now - 60000);
    EXPECT_TRUE(AttrEditStartsNewStep(AttrEditNow()));
    SetLastAttrEditTime(now);
    EXPECT_FALSE(AttrEditStartsNewStep(now + 400));
    // Across the wrap of the millisecond counter.
    SetLastAttrEditTime(INT32_MAX - 100);
    // From INT32_MAX - 100 to INT32_MIN + 100 is 201 ms across the wrap, so the step continues;
    // INT32_MIN + 500 is 601 ms later and starts a new step.
    EXPECT_FALSE(AttrEditStartsNewStep(INT32_MIN + 100));
    EXPECT_TRUE(AttrEditStartsNewStep(INT32_MIN + 500));
}

}  // namespace
