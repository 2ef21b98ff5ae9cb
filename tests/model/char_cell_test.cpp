/*
 * Tests a character cell's byte form, its attribute edits, its measuring and its clones.
 * WriteCells and ReadCells pair one archive with one SharedAttrTable for a run of cells, so a
 * character or colour attribute used by several cells is written once and later cells carry only
 * its index; reading resolves those indices back to one shared object. Around that, the tests
 * check old-version records, refusal of bad indices, bounds on values read from a file,
 * copy-on-write when one field is applied to a shared attribute, spacing and boxes from Measure,
 * and clones that share copies only among themselves.
 */
#include "model/char_cell.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "platform/byte_stream.h"
#include "platform/fw_archive.h"
#include "render/shared_attr_table.h"
#include "text_test_support.h"

namespace {

using platform::FwArchive;
using texttest::Look;
using texttest::MakeAttr;
using texttest::MakeFill;

// Every test runs while the fixture's texttest::TextScope is alive.
class CharCellTest : public ::testing::Test {
protected:
    texttest::TextScope scope;
};

// Save marks are reset before BeginWrite, so marks left by earlier writes or clones in the same
// test do not carry into this table; Flush comes before TakeBytes so the archive's buffered bytes
// are included.
std::vector<uint8_t> WriteCells(const std::vector<CCharCell*>& cells, int version = 13) {
    for (CCharCell* c : cells) {
        c->GetCharAttr()->ResetSaveMark();
        c->GetColorAttr()->ResetSaveMark();
    }
    platform::MemoryStream out;
    FwArchive ar(out, FwArchive::store);
    ar.SetVersion(version);
    SharedAttrTable table;
    table.BeginWrite();
    for (CCharCell* c : cells) c->Serialize(ar, table);
    ar.Flush();
    return out.TakeBytes();
}

// All cells go through one table, so an index in a later cell resolves to an attribute that an
// earlier cell read in full; EndRead closes the table after the last cell.
std::vector<std::unique_ptr<CCharCell>> ReadCells(const std::vector<uint8_t>& bytes, int count,
                                                  int version = 13) {
    platform::MemoryView in(bytes.data(), bytes.size());
    FwArchive ar(in, FwArchive::load);
    ar.SetVersion(version);
    SharedAttrTable table;
    table.BeginRead();
    std::vector<std::unique_ptr<CCharCell>> cells;
    for (int i = 0; i < count; ++i) {
        cells.push_back(std::make_unique<CCharCell>());
        cells.back()->Serialize(ar, table);
    }
    table.EndRead();
    return cells;
}

TEST_F(CharCellTest, SharedAttributesAreWrittenOnceAndReadBackShared) {
    CCharAttr* attr = MakeAttr({});
    CColorAttr* fill = MakeFill();
    CCharCell a('A', attr, fill), b('B', attr, fill);
    const std::vector<uint8_t> bytes = WriteCells({&a, &b});
    // First cell: code, indices 0 and 1, both records; second: code and the same indices.
    const size_t fillRecord = 3 * (4 + 4 + 1 + 4);
    // Worked: a 2-byte code, 8 bytes of indices, a 30-byte character record and a 39-byte fill
    // record, then 2 + 8 for the second cell, make 89 bytes.
    ASSERT_EQ(bytes.size(), 2 + 8 + 30 + fillRecord + 2 + 8);
    // The second cell's last 10 bytes are the code 'B' in two little-endian bytes, then index 0
    // and index 1 in four bytes each.
    const uint8_t second[] = {'B', 0, 0, 0, 0, 0, 1, 0, 0, 0};
    EXPECT_TRUE(std::equal(std::begin(second), std::end(second), bytes.end() - 10));

    auto cells = ReadCells(bytes, 2);
    EXPECT_EQ(cells[0]->GetCharAttr(), cells[1]->GetCharAttr());
    EXPECT_EQ(cells[0]->GetColorAttr(), cells[1]->GetColorAttr());
    // A count of 2 is the two cells alone, so the table keeps no reference once EndRead has run.
    EXPECT_EQ(cells[0]->GetCharAttr()->GetRefCount(), 2);
    EXPECT_TRUE(cells[0]->GetCharAttr()->IsEqual(*attr));
    EXPECT_EQ(cells[1]->GetCode(), 'B');
}

TEST_F(CharCellTest, OldRecordsCarryFortyBytesOfMeasuringData) {
    CCharCell a('A', MakeAttr({}), MakeFill());
    std::vector<uint8_t> bytes = WriteCells({&a});
    // Forty 0xEE bytes go after the 2-byte code, where a version-6 reader skips them; a version-7
    // reader takes them as indices and throws.
    bytes.insert(bytes.begin() + 2, 40, 0xEE);
    auto cells = ReadCells(bytes, 1, 6);
    EXPECT_EQ(cells[0]->GetCode(), 'A');
    EXPECT_TRUE(cells[0]->GetCharAttr()->IsEqual(*a.GetCharAttr()));
    // The same bytes are no version-7 record.
    EXPECT_THROW(ReadCells(bytes, 1, 7), platform::ArchiveException);
}

TEST_F(CharCellTest, CorruptIndicesAreRefused) {
    CCharCell a('A', MakeAttr({}), MakeFill());
    const std::vector<uint8_t> good = WriteCells({&a});
    // The character index at offset 2 is overwritten with each value: -1 and INT32_MIN are
    // negative, and 1 and 5 name no attribute read before it.
    for (int32_t bad : {-1, 1, 5, INT32_MIN}) {
        std::vector<uint8_t> bytes = good;
        std::memcpy(bytes.data() + 2, &bad, 4);
        EXPECT_THROW(ReadCells(bytes, 1), platform::ArchiveException) << bad;
    }
    // A fill index that names the character attribute is the wrong kind.
    std::vector<uint8_t> bytes(good.begin(), good.begin() + 2 + 8 + 30);
    const int32_t zero = 0;
    std::memcpy(bytes.data() + 6, &zero, 4);
    EXPECT_THROW(ReadCells(bytes, 1), platform::ArchiveException);
}

TEST_F(CharCellTest, ValuesFromAFileAreBounded) {
    Look huge;
    huge.height = 1 << 30;
    // Height 1 << 30 and letter spacing INT32_MIN are written as they are; reading must bring them
    // within 2000 and -2000.
    huge.letterSpacing = INT32_MIN;
    CCharCell a('A', MakeAttr(huge), MakeFill());
    auto cells = ReadCells(WriteCells({&a}), 1);
    const CCharAttr& read = *cells[0]->GetCharAttr();
    EXPECT_LE(read.m_nHeight, 2000);
    EXPECT_GE(read.m_nLetterSpacing, -2000);
    cells[0]->Measure();  // measurable without a huge glyph
}

// Widths of 0 and below draw characters without width: they are read as written, as far as
// scaling can take them; only widths past that are brought back.
TEST_F(CharCellTest, WidthsAreReadAsWrittenWithinTheScalingRange) {
    struct Case {
        int written, read;
    };
    // Worked from the cases: reading keeps widths within -1000..1000 and clamps anything outside,
    // so -5000 and INT32_MIN read as -1000 and 5000 reads as 1000.
    for (const Case c :
         {Case{100, 100}, Case{0, 0}, Case{-50, -50}, Case{-200, -200}, Case{-1000, -1000},
          Case{1000, 1000}, Case{-5000, -1000}, Case{INT32_MIN, -1000}, Case{5000, 1000}}) {
        Look look;
        look.width = c.written;
        CCharCell a('A', MakeAttr(look), MakeFill());
        auto cells = ReadCells(WriteCells({&a}), 1);
        EXPECT_EQ(cells[0]->GetCharAttr()->m_nWidth, c.read) << c.written;
        cells[0]->Measure();
        // Any width of 0 or below must measure to a zero advance.
        if (c.read <= 0) EXPECT_EQ(cells[0]->GetAdvance(), 0) << c.written;
    }
}

TEST_F(CharCellTest, ChangingOneValueCopiesTheAttribute) {
    CCharAttr* shared = MakeAttr({});
    CColorAttr* fill = MakeFill();
    CCharCell a('A', shared, fill), b('B', shared, fill), c('C', shared, fill);
    Look taller;
    taller.height = 60;
    const AttrRef<CCharAttr> request(MakeAttr(taller));
    // Starting at -1 shows that ApplyAttrField writes whole: 1 after a single field below, 0 after
    // ATTR_WHOLE.
    int whole = -1;
    // b shares its attribute with a and c, so changing the height gives b a fresh copy with height
    // 60; the shared one keeps 40 and drops to two references.
    EXPECT_EQ(b.ApplyAttrField(request.get(), ATTR_HEIGHT, whole), 1);
    EXPECT_EQ(whole, 1);
    EXPECT_NE(b.GetCharAttr(), shared);
    EXPECT_EQ(b.GetCharAttr()->m_nHeight, 60);
    EXPECT_EQ(a.GetCharAttr(), shared);
    EXPECT_EQ(c.GetCharAttr(), shared);
    EXPECT_EQ(shared->GetRefCount(), 2);
    EXPECT_EQ(shared->m_nHeight, 40);

    // The value it already has changes nothing, also for an unshared attribute.
    CCharAttr* own = b.GetCharAttr();
    // After the copy, b holds the only reference, and an equal value still returns 0 without
    // replacing the attribute.
    EXPECT_EQ(b.ApplyAttrField(request.get(), ATTR_HEIGHT, whole), 0);
    EXPECT_EQ(b.GetCharAttr(), own);
    // 40013 names nothing.
    EXPECT_EQ(a.ApplyAttrField(request.get(), 40013, whole), 0);
    // Field 0 takes the attribute itself.
    EXPECT_EQ(a.ApplyAttrField(request.get(), ATTR_WHOLE, whole), 1);
    EXPECT_EQ(whole, 0);
    // ATTR_WHOLE puts the request object itself into a, not a copy.
    EXPECT_EQ(a.GetCharAttr(), request.get());
}

// An attribute made from its fifteen values in the order Set takes them: face, bold,
// italic, hollow, height, width, thickness, line and letter spacing, border width and kind,
// shadow density, kind, direction and distance.
using AttrValues = std::array<int32_t, 15>;
// Returns a new heap attribute; the caller hands it on to a cell or an AttrRef.
CCharAttr* MadeAttr(const AttrValues& v) {
    auto* a = new CCharAttr();
    a->Set(static_cast<uint32_t>(v[0]), v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10],
           v[11], v[12], v[13], v[14]);
    return a;
}

// For each field id, a fresh cell starts from `own`, takes that one field from `other`, and must
// then equal `own` with just that value swapped; the second border-kind id and the second and
// third shadow-kind ids map to the same value as the first id of their kind.
TEST_F(CharCellTest, EveryFieldIdCopiesItsOwnValueAndNoOther) {
    const int32_t face = static_cast<int32_t>(texttest::TestFace());
    const AttrValues own = {face, 0, 0, 0, 40, 100, 1, 8, 0, 2, 0, 3, 0, 3, 5};
    // Differs from `own` in every value.
    const AttrValues other = {face ^ 1, 1, 1, 1, 52, 120, 4, 12, 6, 5, 1, 7, 2, 6, 9};
    const struct {
        int id;
        size_t value;  // index into AttrValues
    } cases[] = {{ATTR_FONT, 0},
                 {ATTR_BOLD, 1},
                 {ATTR_ITALIC, 2},
                 {ATTR_HOLLOW, 3},
                 {ATTR_HEIGHT, 4},
                 {ATTR_WIDTH, 5},
                 {ATTR_THICKNESS, 6},
                 {ATTR_LINE_SPACING, 7},
                 {ATTR_LETTER_SPACING, 8},
                 {ATTR_BORDER_WIDTH, 9},
                 {ATTR_BORDER_KIND, 10},
                 {ATTR_BORDER_KIND_2, 10},
                 {ATTR_SHADOW_DENSITY, 11},
                 {ATTR_SHADOW_KIND, 12},
                 {ATTR_SHADOW_KIND_2, 12},
                 {ATTR_SHADOW_KIND_3, 12},
                 {ATTR_SHADOW_DIRECTION, 13},
                 {ATTR_SHADOW_DISTANCE, 14}};
    const AttrRef<CCharAttr> request(MadeAttr(other));
    for (const auto& c : cases) {
        CCharCell cell('A', MadeAttr(own), MakeFill());
        int whole = 0;
        EXPECT_EQ(cell.ApplyAttrField(request.get(), c.id, whole), 1) << c.id;
        EXPECT_EQ(whole, 1) << c.id;
        AttrValues expected = own;
        expected[c.value] = other[c.value];
        const AttrRef<CCharAttr> want(MadeAttr(expected));
        EXPECT_TRUE(cell.GetCharAttr()->IsEqual(*want)) << c.id;
        // The value is there now: applying it again changes nothing.
        const CCharAttr* applied = cell.GetCharAttr();
        EXPECT_EQ(cell.ApplyAttrField(request.get(), c.id, whole), 0) << c.id;
        EXPECT_EQ(cell.GetCharAttr(), applied) << c.id;
    }
}

// Worked: letter spacing 3 is a letter's spacing and line spacing 7 is a line end's; the layout
// box runs from 1 - ascent down to descent and across the advance.
TEST_F(CharCellTest, MeasuresSpacingAndBoxes) {
    Look look;
    look.lineSpacing = 7;
    look.letterSpacing = 3;
    look.thickness = 2;
    CCharAttr* attr = MakeAttr(look);
    CColorAttr* fill = MakeFill();
    CCharCell letter('H', attr, fill), lineEnd(CELL_LINE_END, attr, fill);
    letter.Measure();
    lineEnd.Measure();
    EXPECT_EQ(letter.GetSpacing(), 3);
    EXPECT_EQ(lineEnd.GetSpacing(), 7);
    EXPECT_GT(letter.GetAdvance(), 0);
    TEXTMETRICA tm;
    attr->GetTextMetrics(tm);
    EXPECT_EQ(letter.GetLayoutBox(), CRect(0, 1 - tm.tmAscent, letter.GetAdvance(), tm.tmDescent));
    const CRect thick = letter.GetGlyphBox();

    // With SoftenFont set, measuring again widens the glyph box by one at right and bottom and
    // leaves left and top unchanged.
    g_options.SoftenFont = 1;
    letter.Measure();
    const CRect soft = letter.GetGlyphBox();
    EXPECT_EQ(soft, CRect(thick.left, thick.top, thick.right + 1, thick.bottom + 1));
}

// A cell keeps its boxes and spacing in 16 bits: the largest look the editor or a file can
// give still fits them whole.
TEST_F(CharCellTest, TheLargestLookKeepsItsBoxesWhole) {
    Look largest;
    largest.height = 2000;
    largest.width = 1000;
    largest.thickness = 255;
    largest.letterSpacing = -2000;
    CCharAttr* attr = MakeAttr(largest);
    CCharCell wide('W', attr, MakeFill());
    wide.Measure();
    const CRect box = wide.GetGlyphBox();
    // A width over 15000, with right and top still inside the int16 range, shows the largest look
    // fits the 16-bit boxes.
    EXPECT_GT(box.Width(), 15000);
    EXPECT_LT(box.right, INT16_MAX);
    EXPECT_GT(box.top, INT16_MIN);
    EXPECT_EQ(wide.GetSpacing(), -2000);
    TEXTMETRICA tm;
    attr->GetTextMetrics(tm);
    EXPECT_EQ(wide.GetLayoutBox(), CRect(0, 1 - tm.tmAscent, wide.GetAdvance(), tm.tmDescent));
    // Clone carries the measured boxes along without measuring again.
    std::unique_ptr<CCharCell> copy(wide.Clone());
    EXPECT_EQ(copy->GetGlyphBox(), box);
    EXPECT_EQ(copy->GetLayoutBox(), wide.GetLayoutBox());
}

TEST_F(CharCellTest, ClonesShareCopiesAmongThemselvesOnly) {
    CCharAttr* attr = MakeAttr({});
    CColorAttr* fill = MakeFill();
    CCharCell a('A', attr, fill), b('B', attr, fill);
    // With the marks cleared, cloning a and b gives both clones one new copy of each attribute.
    attr->ResetSaveMark();
    fill->ResetSaveMark();
    std::unique_ptr<CCharCell> ca(a.Clone()), cb(b.Clone());
    EXPECT_NE(ca->GetCharAttr(), attr);
    EXPECT_EQ(ca->GetCharAttr(), cb->GetCharAttr());
    EXPECT_EQ(ca->GetColorAttr(), cb->GetColorAttr());
    EXPECT_NE(ca->GetColorAttr(), fill);
    // Worked: the copy counts the two clones and the original still counts a and b, so each count
    // is 2.
    EXPECT_EQ(ca->GetCharAttr()->GetRefCount(), 2);
    EXPECT_EQ(attr->GetRefCount(), 2);
}

}  // namespace
