// The 272-byte fill record as the clipboard and drag and drop carry it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "render/color_attr.h"
#include "tests/render/attr_test_util.h"

namespace {

// color1 is at byte 0 and color2 at byte 4, each lowest byte first; the path starts at byte 8 and
// the angle takes the last four bytes, from 268. -90 is 0xFFFFFFA6, so those bytes are A6 FF FF
// FF, and every other byte must be zero.
TEST(ColorSetTest, RecordLayoutIsLittleEndianAt0_4_8_268) {
    ColorSet f;
    f.color1 = 0x11223344;
    f.color2 = 0xAABBCCDD;
    f.angle = -90;
    ASSERT_TRUE(f.SetPath("a\\b.tga"));
    const auto bytes = f.ToBytes();
    ASSERT_EQ(bytes.size(), 272u);
    std::vector<uint8_t> expected(272, 0);
    const uint8_t head[] = {0x44, 0x33, 0x22, 0x11, 0xDD, 0xCC, 0xBB, 0xAA,
                            'a',  '\\', 'b',  '.',  't',  'g',  'a'};
    std::memcpy(expected.data(), head, sizeof head);
    const uint8_t angle[] = {0xA6, 0xFF, 0xFF, 0xFF};
    std::memcpy(expected.data() + 268, angle, 4);
    EXPECT_EQ(bytes, expected);

    ColorSet g;
    ASSERT_TRUE(g.FromBytes(bytes));
    EXPECT_TRUE(g.IsEqual(f));
}

TEST(ColorSetTest, UnterminatedOrShortRecords) {
    // With no NUL anywhere in the 260 path bytes, the record still loads, and its path is cut to
    // 259 characters.
    std::vector<uint8_t> bytes(272, 'z');
    ColorSet f;
    ASSERT_TRUE(f.FromBytes(bytes));
    EXPECT_EQ(f.GetPath(), std::string(259, 'z'));
    bytes.resize(300, 0);  // clipboard blocks may be rounded up
    EXPECT_TRUE(f.FromBytes(bytes));
    const ColorSet before = f;
    // A record one byte short is rejected, and f keeps its previous contents.
    bytes.resize(271);
    EXPECT_FALSE(f.FromBytes(bytes));
    EXPECT_TRUE(f.IsEqual(before));
}

TEST(ColorSetTest, Kinds) {
    ColorSet f;
    // Equal colours count as flat; colours that differ only in alpha (FF against FE) already make
    // a gradient; a path makes a texture, which then no longer counts as a gradient.
    f.color1 = f.color2 = 0xFF123456;
    EXPECT_TRUE(f.IsFlat());
    f.color2 = 0xFE123456;
    EXPECT_TRUE(f.IsGradient());
    EXPECT_FALSE(f.IsFlat());
    ASSERT_TRUE(f.SetPath("t.bmp"));
    EXPECT_TRUE(f.HasTexture());
    EXPECT_FALSE(f.IsGradient());
    // A 260-character path does not fit, so SetPath fails and the previous path stays.
    EXPECT_FALSE(f.SetPath(std::string(260, 'q')));
    EXPECT_EQ(f.GetPath(), "t.bmp");
}

TEST(ColorSetTest, EqualityIgnoresBytesAfterTheTerminator) {
    auto bytes = std::vector<uint8_t>(272, 0);
    // The path is "x" with its NUL at byte 9, so the later change at byte 20 must not affect
    // equality.
    bytes[8] = 'x';
    ColorSet a, b;
    ASSERT_TRUE(a.FromBytes(bytes));
    bytes[20] = 'g';  // garbage after the NUL
    ASSERT_TRUE(b.FromBytes(bytes));
    EXPECT_TRUE(a.IsEqual(b));

    CColorAttr ca, cb;
    ca.SetAll(a, a, a);
    cb.SetAll(a, a, a);
    EXPECT_TRUE(ca.IsEqual(cb));
    // Changing any one of the four fields of any fill set must make IsDifferent true, and Assign
    // must restore equality.
    for (int i = 0; i < CColorAttr::kFillCount; ++i) {
        for (int field = 0; field < 4; ++field) {
            CColorAttr d = ca;
            ColorSet& f = d.GetColorSet(i);
            if (field == 0) f.color1 ^= 1;
            if (field == 1) f.color2 ^= 1;
            if (field == 2) f.angle += 1;
            if (field == 3) f.SetPath("y");
            EXPECT_TRUE(d.IsDifferent(ca)) << i << "," << field;
            d.Assign(ca);
            EXPECT_TRUE(d.IsEqual(ca));
        }
    }
}

}  // namespace
