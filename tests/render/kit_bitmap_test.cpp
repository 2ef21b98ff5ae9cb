// The kit bitmap: creation limits, row access and our resize.
#include "render/kit_bitmap.h"

#include <gtest/gtest.h>

#include <cstring>

#include "render/kit_pixel_format.h"

namespace {

TEST(KitBitmap, CreateRefusesDepthsAndSizesItCannotHold) {
    KitBitmap b;
    EXPECT_TRUE(b.Create(3, 2, 24));
    // Each row holds 3 pixels × 3 bytes = 9 bytes, with no padding.
    EXPECT_EQ(b.RowBytes(), 9u);
    for (auto [w, h, bpp] :
         {std::tuple{3, 2, 8}, {0, 2, 32}, {2, -1, 32}, {20000, 1, 32}, {16384, 16384, 32}}) {
        // Each refusal must leave the bitmap empty, even though the first Create succeeded.
        EXPECT_FALSE(b.Create(w, h, bpp)) << w << " x " << h << " x " << bpp;
        EXPECT_TRUE(b.IsEmpty());
    }
}

// A 2 × 2 bitmap at 16 bits has 4-byte rows. Reads and writes copy at most one row and return the
// number of bytes copied, or 0 for a row out of range.
TEST(KitBitmap, RowsAreCheckedAndCutToTheRow) {
    KitBitmap b;
    ASSERT_TRUE(b.Create(2, 2, 16));
    const uint8_t in[6] = {1, 2, 3, 4, 5, 6};
    // Six bytes are offered, but only the row's 4 are taken.
    EXPECT_EQ(b.WriteRow(1, in, sizeof in), 4u);
    EXPECT_EQ(b.WriteRow(2, in, 4), 0u);
    EXPECT_EQ(b.WriteRow(-1, in, 4), 0u);
    uint8_t out[6] = {9, 9, 9, 9, 9, 9};
    EXPECT_EQ(b.ReadRow(1, out, sizeof out), 4u);
    EXPECT_EQ(std::memcmp(out, in, 4), 0);
    // The read also stops after 4 bytes, so out[4] keeps its 9.
    EXPECT_EQ(out[4], 9);
    EXPECT_EQ(b.ReadRow(0, out, 2), 2u);
    // Row 0 was never written, so it reads back as zero after Create.
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(b.ReadRow(5, out, 4), 0u);
}

// Fills a bitmap of any depth with one 0xAARRGGBB colour, as the depth holds it.
void Fill(KitBitmap& b, uint32_t colour) {
    // One row of the colour is packed into every row at the bitmap's depth. At 16 or 24 bits this
    // reduces the colour.
    std::vector<uint32_t> row(b.Width(), colour);
    for (int y = 0; y < b.Height(); ++y)
        PackKitRow(row.data(), b.BitsPerPixel(), b.Width(), b.Row(y));
}

// UnpackKitRow widens one stored row back to 0xAARRGGBB, one value per pixel.
std::vector<uint32_t> RowOf(const KitBitmap& b, int y) {
    std::vector<uint32_t> row(b.Width());
    UnpackKitRow(b.Row(y), b.BitsPerPixel(), b.Width(), row.data());
    return row;
}

// A one-colour bitmap must stay exactly that colour after any resize: up, down, from 1 × 1, or
// along one axis only, at each depth and with full, partial and zero alpha.
TEST(KitBitmapResize, FlatPicturesStayExactlyFlat) {
    for (int bpp : {16, 24, 32})
        for (auto [w, h, nw, nh] : {std::tuple{64, 64, 120, 90},
                                    {7, 5, 3, 2},
                                    {1, 1, 9, 4},
                                    {100, 3, 33, 7},
                                    {5, 5, 5, 12}})
            for (uint32_t colour : {0xFF000000u, 0xFFFFFFFFu, 0x80FF7F01u, 0x00123456u}) {
                KitBitmap b;
                ASSERT_TRUE(b.Create(w, h, bpp));
                Fill(b, colour);
                // The expected value is the colour as stored after packing, not the colour passed
                // in, since 16 and 24 bits drop part of it.
                const uint32_t want = RowOf(b, 0)[0];
                ASSERT_TRUE(b.Resize(nw, nh));
                ASSERT_EQ(b.Width(), nw);
                ASSERT_EQ(b.Height(), nh);
                ASSERT_EQ(b.BitsPerPixel(), bpp);
                for (int y = 0; y < nh; ++y)
                    for (uint32_t c : RowOf(b, y)) ASSERT_EQ(c, want) << bpp << " bpp";
            }
}

TEST(KitBitmapResize, KeepsRowOrderAndSidesAndBlendsBetween) {
    // Top half red, bottom half blue; left column white.
    KitBitmap b;
    // The fourth argument builds a bottom-up bitmap, so row 0 is the bottom row.
    ASSERT_TRUE(b.Create(8, 8, 32, true));
    for (int y = 0; y < 8; ++y) {
        std::vector<uint32_t> row(8, y < 4 ? 0xFF0000FFu : 0xFFFF0000u);  // bottom-up rows
        row[0] = 0xFFFFFFFF;
        PackKitRow(row.data(), 32, 8, b.Row(y));
    }
    ASSERT_TRUE(b.Resize(20, 12));
    EXPECT_TRUE(b.IsBottomUp());
    // Rows 0 and 11 of the 12-row result keep the pure colours of their ends, so the resize keeps
    // the row order.
    EXPECT_EQ(RowOf(b, 0)[10], 0xFF0000FFu);
    EXPECT_EQ(RowOf(b, 11)[10], 0xFFFF0000u);
    EXPECT_EQ(RowOf(b, 0)[0], 0xFFFFFFFFu);
    // Row 6 lies across the change between the halves, so it must mix some red and some blue.
    const uint32_t mid = RowOf(b, 6)[10];
    EXPECT_GT((mid >> 16) & 0xFF, 0u);
    EXPECT_GT(mid & 0xFF, 0u);
    // Reducing averages: a one-pixel checkerboard becomes mid grey away from the edges.
    KitBitmap c;
    ASSERT_TRUE(c.Create(16, 16, 24));
    for (int y = 0; y < 16; ++y) {
        std::vector<uint32_t> row(16);
        for (int x = 0; x < 16; ++x) row[x] = (x + y) % 2 ? 0xFFFFFFFF : 0xFF000000;
        PackKitRow(row.data(), 24, 16, c.Row(y));
    }
    ASSERT_TRUE(c.Resize(4, 4));
    // Only the inner 2 × 2 of the 4 × 4 result is checked, and 128 is the mean of 0 and 255.
    for (int y = 1; y < 3; ++y)
        for (int x = 1; x < 3; ++x) EXPECT_NEAR(int(RowOf(c, y)[x] & 0xFF), 128, 1);
}

TEST(KitBitmapResize, RefusesSizesOutOfLimitsAndKeepsThePicture) {
    KitBitmap b;
    ASSERT_TRUE(b.Create(4, 4, 32));
    EXPECT_FALSE(b.Resize(0, 4));
    EXPECT_FALSE(b.Resize(4, 70000));
    EXPECT_EQ(b.Width(), 4);
    // A bitmap that was never created cannot be resized.
    EXPECT_FALSE(KitBitmap().Resize(4, 4));
}

TEST(KitPixelFormat, FiveBitChannelsWidenAndNarrowExactly) {
    // Every 15-bit value must survive the trip through ARGB. The top bit of 0x8000 is ignored,
    // which gives opaque black.
    for (uint32_t v = 0; v < 0x8000; ++v) ASSERT_EQ(ArgbToX555(X555ToArgb(uint16_t(v))), v);
    EXPECT_EQ(X555ToArgb(0x7FFF), 0xFFFFFFFFu);
    EXPECT_EQ(X555ToArgb(0x8000), 0xFF000000u);
}

}  // namespace
