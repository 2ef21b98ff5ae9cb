// The shared-attribute protocol of a page stream: each instance written once, referred to
// by index afterwards, and every corrupt index refused.
#include <gtest/gtest.h>

#include <vector>

#include "render/char_attr.h"
#include "render/color_attr.h"
#include "render/shared_attr_table.h"
#include "render/unique_values.h"
#include "tests/render/attr_test_util.h"

using attrtest::Bytes;
using attrtest::Load;
using attrtest::Store;
using platform::ArchiveException;
using platform::FwArchive;

namespace {

// A cell as the page stream carries it: both indices, then the records that are new.
struct Cell {
    AttrRef<CCharAttr> chr;
    AttrRef<CColorAttr> color;

    // Both indices go out before either record, char before colour, and a reader must resolve them
    // in that same order because char and colour records share one index sequence.
    void Write(FwArchive& ar, SharedAttrTable& table) const {
        bool newChar = false, newColor = false;
        ar.WriteInt(table.MarkForWrite(*chr, newChar));
        ar.WriteInt(table.MarkForWrite(*color, newColor));
        if (newChar) chr->Serialize(ar);
        if (newColor) color->Serialize(ar);
    }
    // Both ints are read first; each Resolve then takes the next record from the archive when its
    // index is the next unused one, and otherwise returns the instance already read.
    void Read(FwArchive& ar, SharedAttrTable& table) {
        const int32_t charIndex = ar.ReadInt();
        const int32_t colorIndex = ar.ReadInt();
        chr.reset(table.Resolve<CCharAttr>(charIndex, ar));
        color.reset(table.Resolve<CColorAttr>(colorIndex, ar));
    }
};

// A stream written over whatever marks earlier streams left.
std::vector<uint8_t> WriteOverMarks(const std::vector<Cell>& cells) {
    SharedAttrTable table;
    table.BeginWrite();
    return Store([&](FwArchive& ar) {
        for (const Cell& c : cells) c.Write(ar, table);
    });
}

std::vector<uint8_t> WriteStream(const std::vector<Cell>& cells) {
    for (const Cell& c : cells) {
        // Clearing the marks first makes the stream the same as if these instances had never been
        // written.
        c.chr->ResetSaveMark();
        c.color->ResetSaveMark();
    }
    SharedAttrTable table;
    table.BeginWrite();
    return Store([&](FwArchive& ar) {
        for (const Cell& c : cells) c.Write(ar, table);
    });
}

std::vector<Cell> ReadStream(const std::vector<uint8_t>& bytes, size_t n) {
    SharedAttrTable table;
    table.BeginRead();
    std::vector<Cell> cells(n);
    Load(bytes, [&](FwArchive& ar) {
        for (Cell& c : cells) c.Read(ar, table);
    });
    // After EndRead the table holds nothing, so the cells' holders are the only references left.
    table.EndRead();
    EXPECT_EQ(table.GetCount(), 0);
    return cells;
}

CCharAttr* NewChar(int height) {
    auto* a = new CCharAttr;
    // Only the height varies between the attributes these tests make.
    a->Set(0x24419ED4, 0, 0, 0, height, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    return a;
}

CColorAttr* NewColor(uint32_t face) {
    auto* a = new CColorAttr;
    ColorSet f;
    // The same colour fills both colours of all three sets.
    f.color1 = f.color2 = face;
    a->SetAll(f, f, f);
    return a;
}

// The bytes one attribute serializes to on its own, used to build expected streams.
std::vector<uint8_t> Record(CSharedAttr& a) {
    return Store([&](FwArchive& ar) { a.Serialize(ar); });
}

TEST(SharedAttrTableTest, SharedAttributesAreWrittenOnceAndReadBackShared) {
    AttrRef<CCharAttr> chr(NewChar(40));
    AttrRef<CColorAttr> red(NewColor(0xFFFF0000)), blue(NewColor(0xFF0000FF));
    const std::vector<Cell> cells = {{chr, red}, {chr, red}, {chr, blue}};
    const auto bytes = WriteStream(cells);

    // Indices share one counter across both kinds: chr takes 0 and red 1, the repeated cell writes
    // only 0 and 1, and blue, new in the third cell, takes 2 with its record.
    const Bytes expected = Bytes()
                               .i32(0)
                               .i32(1)
                               .append(Record(*chr))
                               .append(Record(*red))
                               .i32(0)
                               .i32(1)
                               .i32(0)
                               .i32(2)
                               .append(Record(*blue));
    EXPECT_EQ(bytes, expected.get());

    const std::vector<Cell> back = ReadStream(bytes, 3);
    EXPECT_EQ(back[0].chr.get(), back[1].chr.get());
    EXPECT_EQ(back[0].chr.get(), back[2].chr.get());
    EXPECT_EQ(back[0].color.get(), back[1].color.get());
    EXPECT_NE(back[0].color.get(), back[2].color.get());
    // Each read instance is held once by every cell referring to it: the char by 3 cells, red by
    // 2, blue by 1.
    EXPECT_EQ(back[0].chr->GetRefCount(), 3);
    EXPECT_EQ(back[0].color->GetRefCount(), 2);
    EXPECT_EQ(back[2].color->GetRefCount(), 1);
    EXPECT_TRUE(back[0].chr->IsEqual(*chr));
    EXPECT_TRUE(back[2].color->IsEqual(*blue));
}

TEST(SharedAttrTableTest, ColourIndexIsComparedAfterANewCharAttr) {
    // Cell 1: new char (index 0) and new colour (index 1); a later reader sees count 1
    // after the char attribute, so index 1 for the colour is the next new record.
    AttrRef<CCharAttr> a(NewChar(30)), b(NewChar(60));
    AttrRef<CColorAttr> k(NewColor(0xFF00FF00));
    const auto bytes = WriteStream({{a, k}, {b, k}});
    // b is new and takes 2, while k repeats as 1 with no record.
    EXPECT_EQ(bytes, (Bytes()
                          .i32(0)
                          .i32(1)
                          .append(Record(*a))
                          .append(Record(*k))
                          .i32(2)
                          .i32(1)
                          .append(Record(*b))
                          .get()));
    const auto back = ReadStream(bytes, 2);
    EXPECT_EQ(back[0].color.get(), back[1].color.get());
    EXPECT_EQ(back[1].chr->m_nHeight, 60);
}

TEST(SharedAttrTableTest, EachStreamStartsFromIndexZero) {
    AttrRef<CCharAttr> a(NewChar(30));
    AttrRef<CColorAttr> k(NewColor(1));
    const auto first = WriteStream({{a, k}});
    // Indices restart in each stream, so the same cells give the same bytes twice, and two read
    // tables make two separate instances.
    EXPECT_EQ(WriteStream({{a, k}}), first);
    const auto c1 = ReadStream(first, 1);
    const auto c2 = ReadStream(first, 1);
    EXPECT_NE(c1[0].chr.get(), c2[0].chr.get());
}

TEST(SharedAttrTableTest, MarksOfEarlierStreamsDoNotCount) {
    AttrRef<CCharAttr> a(NewChar(30)), b(NewChar(60));
    AttrRef<CColorAttr> k(NewColor(1)), m(NewColor(2));
    const std::vector<Cell> cells = {{b, m}, {a, k}, {b, k}};
    const auto fresh = WriteStream(cells);
    // Streams in turn, one of them left half-way and one in another order, none resetting.
    SharedAttrTable abandoned;
    abandoned.BeginWrite();
    // The abandoned table leaves marks on a and k that the following streams do not clear.
    Store([&](FwArchive& ar) { Cell{a, k}.Write(ar, abandoned); });
    EXPECT_EQ(WriteOverMarks({{a, k}, {b, m}}), WriteStream({{a, k}, {b, m}}));
    EXPECT_EQ(WriteOverMarks(cells), fresh);
    EXPECT_EQ(WriteOverMarks(cells), fresh);
    const auto back = ReadStream(fresh, 3);
    // The second and third cells share k, written as index 3 after b 0, m 1 and a 2.
    EXPECT_EQ(back[1].color.get(), back[2].color.get());
}

// Every case must stop with an ArchiveException: an index below 0, past the next new one, or
// naming an attribute of the other kind, or a record that ends early.
TEST(SharedAttrTableTest, CorruptIndicesAreRefused) {
    AttrRef<CCharAttr> a(NewChar(30));
    AttrRef<CColorAttr> k(NewColor(1));
    const auto charRec = Record(*a), colorRec = Record(*k);
    const auto first = Bytes().i32(0).i32(1).append(charRec).append(colorRec);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"negative char index", Bytes().i32(-1).i32(0).append(charRec).append(colorRec)},
        {"char index past count", Bytes().i32(1).i32(0).append(charRec).append(colorRec)},
        {"huge index", Bytes().i32(0x7FFFFFFF).i32(0).append(charRec)},
        {"colour index names a char attr", Bytes().i32(0).i32(0).append(charRec)},
        {"char index names a colour", Bytes(first).i32(1).i32(1)},
        {"colour index past count", Bytes(first).i32(0).i32(3).append(colorRec)},
        {"negative colour index", Bytes(first).i32(0).i32(-2)},
        {"record cut short", Bytes().i32(0).i32(1).append(charRec).u8(1)},
    };
    for (const Case& c : cases) {
        SharedAttrTable table;
        table.BeginRead();
        std::vector<Cell> cells(2);
        // Two cells are read, so cases that break only in the second cell get there.
        EXPECT_THROW(Load(c.bytes,
                          [&](FwArchive& ar) {
                              for (Cell& cell : cells) cell.Read(ar, table);
                          }),
                     ArchiveException)
            << c.what;
    }
}

TEST(SharedAttrTableTest, ReleaseOfTheLastReferenceDeletes) {
    struct Probe : CSharedAttr {
        explicit Probe(bool* gone) : m_gone(gone) {}
        ~Probe() override { *m_gone = true; }
        bool* m_gone;
    };
    bool gone = false;
    auto* p = new Probe(&gone);
    // Two AddRefs and one Release leave a count of 1 and the instance alive; the second Release
    // deletes it, which the destructor records.
    p->AddRef();
    p->AddRef();
    p->Release();
    EXPECT_FALSE(gone);
    EXPECT_EQ(p->GetRefCount(), 1);
    p->Release();
    EXPECT_TRUE(gone);
}

TEST(SharedAttrTableTest, CopiesAreNewUnmarkedInstances) {
    CCharAttr a;
    a.AddRef();
    a.SetSaveMark(4);
    a.SetCloneCopy(&a);
    // A copy starts with no references, no save mark and no clone copy, whatever the source had;
    // ResetSaveMark clears both mark and clone copy on the original.
    CCharAttr b = a;
    EXPECT_EQ(b.GetRefCount(), 0);
    EXPECT_EQ(b.GetSaveMark(), 0);
    EXPECT_EQ(b.GetCloneCopy(), nullptr);
    a.ResetSaveMark();
    EXPECT_EQ(a.GetSaveMark(), 0);
    EXPECT_EQ(a.GetCloneCopy(), nullptr);
}

TEST(SharedAttrTableTest, UniqueValuesKeepsFirstOccurrences) {
    const int values[] = {5, 7, 5, 9, 7};
    int out[5] = {};
    // Distinct values come out in first-occurrence order with their count returned; no input gives
    // 0.
    EXPECT_EQ(UniqueValues(values, 5, out), 3);
    EXPECT_EQ(std::vector<int>(out, out + 3), (std::vector<int>{5, 7, 9}));
    EXPECT_EQ(UniqueValues(values, 0, out), 0);
}

}  // namespace
