/*
 * Checks the ARGB pixel helpers against fixed tables. It covers two over operators that round
 * differently, full-coverage and image compositing, opacity-weighted blending, packing, and a
 * gradient lookup. SetGradientTable stores a table and span that later GradientAt calls read, so
 * each table must be set before it is looked up.
 */
#include "render/argb_color.h"

#include <gtest/gtest.h>

namespace {

struct Over {
    DWORD src, dst;
    int op;
    DWORD expected;
};

// The first row traces as red 128*255/255 = 0x80 and blue 255*127/255 = 0x7F over opaque blue; the
// second mixes two partly transparent colors.
TEST(ArgbColor, AlphaOverTable) {
    const Over cases[] = {
        {0x80FF0000, 0xFF0000FF, 255, 0xFF80007F}, {0x44FF0000, 0x99FFFFBA, 255, 0xB4FF9E73},
        {0xFF123456, 0xFF0000FF, 255, 0xFF123456},  // opaque at full opacity: the source
        {0xC8102030, 0x00FFFFFF, 100, 0x4E102030},  // empty destination: alpha 200*100/255
        {0x80FF0000, 0xFF0000FF, 0, 0xFF0000FF},    // opacity 0 keeps the destination
        {0x00FF0000, 0xFF0000FF, 255, 0xFF0000FF},  // transparent source keeps it too
    };
    for (const Over& c : cases)
        EXPECT_EQ(AlphaOver(c.src, c.dst, c.op), c.expected) << std::hex << c.src << " " << c.dst;
}

TEST(ArgbColor, MaskOverTable) {
    const Over cases[] = {
        {0x80FF0000, 0xFF0000FF, 255, 0xFF7F007F},  // differs from AlphaOver's 0xFF80007F
        {0xFF00FF00, 0x00000000, 128, 0x7F00FF00},  // (255*128) >> 8 = 127
        {0xFF00FF00, 0xFF000000, 128, 0xFF007F00}, {0xFF00FF00, 0x12345678, 0, 0x12345678},
        {0xFF00FF00, 0x12345678, 255, 0xFF00FF00},
    };
    for (const Over& c : cases)
        EXPECT_EQ(MaskOverArgb(c.src, c.dst, c.op), c.expected)
            << std::hex << c.src << " " << c.dst;
}

TEST(ArgbColor, TwoOverOperatorsDiffer) {
    EXPECT_NE(AlphaOver(0x80FF0000, 0xFF0000FF, 255), MaskOverArgb(0x80FF0000, 0xFF0000FF, 255));
}

TEST(ArgbColor, FullCoverageAndImageOver) {
    // FullCoverageOver gives the same 0xBFAA0054 as ImageOverArgb below; an empty destination
    // returns the source and an opaque source hides the destination.
    EXPECT_EQ(FullCoverageOver(0x80FF0000, 0x800000FF), 0xBFAA0054u);
    EXPECT_EQ(FullCoverageOver(0x80FF0000, 0x000000FF), 0x80FF0000u);
    EXPECT_EQ(FullCoverageOver(0xFF010203, 0x800000FF), 0xFF010203u);
    // ws = 128, wd = 127*128/255 = 63; red = 255*128/191, blue = 255*63/191.
    EXPECT_EQ(ImageOverArgb(0x80FF0000, 0x800000FF), 0xBFAA0054u);
    EXPECT_EQ(ImageOverArgb(0x80FF0000, 0xFF0000FF), 0xFF80007Fu);
    EXPECT_EQ(ImageOverArgb(0x00FF0000, 0xFF0000FF), 0xFF0000FFu);
    EXPECT_EQ(ImageOverArgb(0x40FF0000, 0x000000FF), 0x40FF0000u);
}

TEST(ArgbColor, BlendArgb) {
    // With weights ws = 128*100/255 = 50 and wd = 255*155/255 = 155, alpha is 205 = 0xCD, red
    // 255*50/205 = 62 = 0x3E and blue 255*155/205 = 192 = 0xC0.
    EXPECT_EQ(BlendArgb(0x80FF0000, 0xFF0000FF, 100), 0xCD3E00C0u);
    EXPECT_EQ(BlendArgb(0x80FF0000, 0xFF0000FF, 255), 0x80FF0000u);
    EXPECT_EQ(BlendArgb(0x80FF0000, 0xFF0000FF, 0), 0xFF0000FFu);
    // When both alphas are zero the result is 0 in every byte.
    EXPECT_EQ(BlendArgb(0x00FF0000, 0x000000FF, 100), 0u);
}

TEST(ArgbColor, PackingAndGradientLookup) {
    // MakeArgb sets alpha to 0xFF, and MakeOpaque replaces a zero alpha with 0xFF while keeping
    // the color bytes.
    EXPECT_EQ(MakeArgb(0x12, 0x34, 0x56), 0xFF123456u);
    EXPECT_EQ(MakeOpaque(0x00ABCDEF), 0xFFABCDEFu);
    const DWORD table[3] = {0x00000000, 0xFFFFFFFF, 0x00000000};
    SetGradientTable(table, 3, 200);
    // Before the span, at its start and at its end the lookup gives 0, the value of both end
    // entries.
    EXPECT_EQ(GradientAt(-5), 0u);
    EXPECT_EQ(GradientAt(0), 0u);
    EXPECT_EQ(GradientAt(200), 0u);
    // p = 100: t = 255, i = 0, f = 255 -> 254: the second entry is never reached exactly.
    EXPECT_EQ(GradientAt(100), 0xFEFEFEFEu);
    // scale = (2 << 24) / 200 = 167772; p = 50: t = 127, i = 0, f = 127 -> 255*127 >> 8 = 126.
    EXPECT_EQ(GradientAt(50), 0x7E7E7E7Eu);
    // p = 150: t = 383, i = 1, f = 127 -> 255*129 >> 8 = 128.
    EXPECT_EQ(GradientAt(150), 0x80808080u);
    // A one-entry table returns that entry at any position.
    const DWORD single = 0x11223344;
    SetGradientTable(&single, 1, 255);
    EXPECT_EQ(GradientAt(77), single);
}

}  // namespace
