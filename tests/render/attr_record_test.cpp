// Byte-exact records of the attribute values and the refusal of corrupt ones.
#include <gtest/gtest.h>

#include <string>

#include "render/char_attr.h"
#include "render/color_attr.h"
#include "render/shape_attr.h"
#include "support/color_sets.h"
#include "tests/render/attr_test_util.h"

using attrtest::Bytes;
using attrtest::Load;
using attrtest::Store;
using platform::ArchiveException;
using platform::FwArchive;

namespace {

// Set's arguments map one-to-one, in order, onto the fields of the 30-byte record below.
CCharAttr SampleCharAttr() {
    CCharAttr a;
    a.Set(0x9F06279Bu, 1, 0, 1, 300, 120, 2, -5, 7, 4, 1, 3, 2, 5, 12);
    return a;
}

// Only the third fill has a path, and the test below reads it back as kShadow.
CColorAttr SampleColorAttr() {
    CColorAttr a;
    a.SetAll(Fill(0xFFFF0000, 0xFFFF0000, 0, ""), Fill(0x80102030, 0xFF405060, -45, ""),
             Fill(0, 0, 90, "C:\\Textures\\wood.tga"));
    return a;
}

// Widths add up to 4 + 3 + 4 + 4 + 1 + 4 + 4 + 6 = 30 bytes, written in Set's argument order.
TEST(AttrRecordTest, CharAttrIsThirtyBytesInFieldOrder) {
    CCharAttr a = SampleCharAttr();
    const Bytes expected = Bytes()
                               .i32(0x9F06279B)
                               .raw({1, 0, 1})
                               .i32(300)
                               .i32(120)
                               .u8(2)
                               .i32(-5)
                               .i32(7)
                               .raw({4, 1, 3, 2, 5, 12});
    const auto bytes = Store([&](FwArchive& ar) { a.Serialize(ar); });
    EXPECT_EQ(bytes, expected.get());
    EXPECT_EQ(bytes.size(), 30u);

    CCharAttr b;
    Load(bytes, [&](FwArchive& ar) { b.Serialize(ar); });
    EXPECT_TRUE(b.IsEqual(a));
    // Equality holds even though the loaded attribute reports no valid metrics.
    EXPECT_FALSE(b.HasValidMetrics());
}

// Eight single bytes in Set's argument order; kHollowEllipse is written as 3.
TEST(AttrRecordTest, ShapeAttrIsEightBytes) {
    CShapeAttr a;
    a.Set(CShapeAttr::kHollowEllipse, 200, 10, 0, 0, 1, 7, 50);
    const auto bytes = Store([&](FwArchive& ar) { a.Serialize(ar); });
    EXPECT_EQ(bytes, (Bytes().raw({3, 200, 10, 0, 0, 1, 7, 50}).get()));
    CShapeAttr b;
    Load(bytes, [&](FwArchive& ar) { b.Serialize(ar); });
    EXPECT_TRUE(b.IsEqual(a));
}

// Each field keeps only its low byte: 0x1FF becomes 0xFF, 0x102 becomes 2, and 300 = 256 + 44
// becomes 44.
TEST(AttrRecordTest, EdgeFieldsKeepOnlyTheirLowByte) {
    CShapeAttr a;
    a.Set(0, 1, 0x1FF, 0, 0, 0x102, 3, 300);
    const auto bytes = Store([&](FwArchive& ar) { a.Serialize(ar); });
    EXPECT_EQ(bytes, (Bytes().raw({0, 1, 0xFF, 0, 0, 2, 3, 44}).get()));
}

// Each fill is written as two colors, its path as a framework string, then its angle.
TEST(AttrRecordTest, ColorAttrWritesThreeFillsWithFrameworkStrings) {
    CColorAttr a = SampleColorAttr();
    const Bytes expected = Bytes()
                               .i32(0xFFFF0000)
                               .i32(0xFFFF0000)
                               .str("")
                               .i32(0)
                               .i32(0x80102030)
                               .i32(0xFF405060)
                               .str("")
                               .i32(-45)
                               .i32(0)
                               .i32(0)
                               .str("C:\\Textures\\wood.tga")
                               .i32(90);
    const auto bytes = Store([&](FwArchive& ar) { a.Serialize(ar); });
    EXPECT_EQ(bytes, expected.get());
    CColorAttr b;
    Load(bytes, [&](FwArchive& ar) { b.Serialize(ar); });
    EXPECT_TRUE(b.IsEqual(a));
    EXPECT_EQ(b.GetColorSet(CColorAttr::kShadow).GetPath(), "C:\\Textures\\wood.tga");
}

// Lengths 254, 255 and 259 all round-trip, the last using the 0xFF-plus-WORD length prefix.
TEST(AttrRecordTest, LongestPathFitsAndLongerIsRefused) {
    for (size_t len : {254u, 255u, 259u}) {
        CColorAttr a = SampleColorAttr();
        ASSERT_TRUE(a.GetColorSet(0).SetPath(std::string(len, 'p')));
        const auto bytes = Store([&](FwArchive& ar) { a.Serialize(ar); });
        CColorAttr b;
        Load(bytes, [&](FwArchive& ar) { b.Serialize(ar); });
        EXPECT_TRUE(b.IsEqual(a)) << len;
    }
    // A record that claims a 260-byte path (0xFF, WORD length) is corrupt and changes nothing.
    for (uint16_t len : {260, 1000, 0xFFFD}) {
        Bytes bad;
        bad.i32(1).i32(2).u8(0xFF).u8(len & 0xFF).u8(len >> 8);
        for (int i = 0; i < len; ++i) bad.u8('x');
        bad.i32(0);
        CColorAttr b = SampleColorAttr();
        EXPECT_THROW(Load(bad, [&](FwArchive& ar) { b.Serialize(ar); }), ArchiveException);
        EXPECT_TRUE(b.IsEqual(SampleColorAttr())) << len;
    }
}

// A direction of 8 or more is refused in the shape record's seventh byte and in the same field of
// the character record, and neither object changes.
TEST(AttrRecordTest, ShadowDirectionOutsideTheEightIsRefused) {
    for (uint8_t dir : {8, 9, 0x80, 0xFF}) {
        const Bytes shape = Bytes().raw({0, 1, 2, 0, 3, 0, dir, 9});
        CShapeAttr s;
        s.Set(1, 2, 3, 0, 0, 0, 4, 5);
        const CShapeAttr before = s;
        EXPECT_THROW(Load(shape, [&](FwArchive& ar) { s.Serialize(ar); }), ArchiveException);
        EXPECT_TRUE(s.IsEqual(before));

        // Id, three flag bytes, height 40, width 100, a byte and two ints, then six bytes with the
        // direction fifth.
        Bytes chr = Bytes().i32(1).raw({0, 0, 0}).i32(40).i32(100).u8(0).i32(0).i32(0);
        chr.raw({0, 0, 0, 0, dir, 9});
        CCharAttr c = SampleCharAttr();
        EXPECT_THROW(Load(chr, [&](FwArchive& ar) { c.Serialize(ar); }), ArchiveException);
        EXPECT_TRUE(c.IsEqual(SampleCharAttr()));
    }
}

// Every strict prefix, including the empty one, must throw rather than yield a partial attribute.
TEST(AttrRecordTest, TruncatedRecordsAreRefused) {
    CCharAttr c = SampleCharAttr();
    CColorAttr k = SampleColorAttr();
    const auto charBytes = Store([&](FwArchive& ar) { c.Serialize(ar); });
    const auto colorBytes = Store([&](FwArchive& ar) { k.Serialize(ar); });
    for (size_t cut = 0; cut < charBytes.size(); ++cut) {
        CCharAttr r;
        EXPECT_THROW(Load({charBytes.begin(), charBytes.begin() + cut},
                          [&](FwArchive& ar) { r.Serialize(ar); }),
                     ArchiveException);
    }
    for (size_t cut = 0; cut < colorBytes.size(); ++cut) {
        CColorAttr r;
        EXPECT_THROW(Load({colorBytes.begin(), colorBytes.begin() + cut},
                          [&](FwArchive& ar) { r.Serialize(ar); }),
                     ArchiveException);
    }
}

}  // namespace
