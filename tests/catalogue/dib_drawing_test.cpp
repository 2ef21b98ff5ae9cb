// Drawing a packed image into a device surface, and mapping it onto a parallelogram, on
// small images whose every pixel is checked.
#include <gtest/gtest.h>

#include "catalogue/dib.h"

using namespace catalogue;

namespace {

// When the bitmap cannot be made, EXPECT_TRUE fails the calling test, but the empty CDib is still
// returned.
CDib Image(int w, int h, std::vector<uint32_t> pixels, int bits = 24) {
    CDib dib;
    EXPECT_TRUE(dib.CreateFromBitmap(RawBitmap{w, h, std::move(pixels)}, bits));
    return dib;
}

// Reads the image back as 32-bit pixels in the form of the k colour constants. An empty vector
// stands for an image DevicePixels could not give.
std::vector<uint32_t> Pixels(const CDib& dib) {
    std::optional<RawBitmap> raw = dib.DevicePixels(false);
    return raw ? raw->pixels : std::vector<uint32_t>{};
}

constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF,
                   kBlack = 0xFF000000, kGrey = 0xFF808080, kMagenta = 0xFFFF00FF,
                   kYellow = 0xFFFFFF00;

struct MapCase {
    const char* what;
    // The places where the source's top-left, top-right, bottom-left and bottom-right pixels land,
    // as x, y pairs.
    int points[8];
    int w, h;
    std::vector<uint32_t> image;  // 0: not covered
};

// A 3 x 2 picture: red green blue over white black grey.
TEST(DibMap, PointsPlaceTheCornersAndEveryPixelComesFromTheSource) {
    const CDib source = Image(3, 2, {kRed, kGreen, kBlue, kWhite, kBlack, kGrey});
    // Points are inclusive pixel positions: the box is max minus min plus one, and the origin is
    // the smallest x and y. For "turned", x 10..11 and y 20..22 give 2 x 3 at (10, 20). The
    // bottom-left pixel lands at (10, 20), so white opens the first row and red sits at (11, 20).
    // For "sheared", (3, 0) and (0, 1) fall outside.
    const MapCase cases[] = {
        {"as it is", {0, 0, 2, 0, 0, 1, 2, 1}, 3, 2, {kRed, kGreen, kBlue, kWhite, kBlack, kGrey}},
        {"mirrored", {2, 0, 0, 0, 2, 1, 0, 1}, 3, 2, {kBlue, kGreen, kRed, kGrey, kBlack, kWhite}},
        {"upside down",
         {0, 1, 2, 1, 0, 0, 2, 0},
         3,
         2,
         {kWhite, kBlack, kGrey, kRed, kGreen, kBlue}},
        // A quarter turn: the top row runs down the right column.
        {"turned",
         {11, 20, 11, 22, 10, 20, 10, 22},
         2,
         3,
         {kWhite, kRed, kBlack, kGreen, kGrey, kBlue}},
        // Sheared: the corners of the box outside the parallelogram stay uncovered.
        {"sheared",
         {0, 0, 2, 0, 1, 1, 3, 1},
         4,
         2,
         {kRed, kGreen, kBlue, 0, 0, kWhite, kBlack, kGrey}},
    };
    for (const MapCase& c : cases) {
        const auto& p = c.points;
        CDib image, mask;
        DibPoint origin;
        ASSERT_TRUE(source.MapToParallelogram(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], image,
                                              mask, origin))
            << c.what;
        EXPECT_EQ(origin.x, std::min({p[0], p[2], p[4], p[6]})) << c.what;
        EXPECT_EQ(origin.y, std::min({p[1], p[3], p[5], p[7]})) << c.what;
        EXPECT_EQ(image.GetWidth(), c.w) << c.what;
        EXPECT_EQ(image.GetHeight(), c.h) << c.what;
        EXPECT_EQ(image.GetBitCount(), 24);
        EXPECT_EQ(mask.GetBitCount(), 1);
        const std::vector<uint32_t> got = Pixels(image), covered = Pixels(mask);
        ASSERT_EQ(got.size(), c.image.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) {
            // An uncovered pixel is black in both image and mask; a covered one is white in the
            // mask.
            EXPECT_EQ(covered[i], c.image[i] ? kWhite : kBlack) << c.what << " pixel " << i;
            EXPECT_EQ(got[i], c.image[i] ? c.image[i] : kBlack) << c.what << " pixel " << i;
        }
    }
}

// Pixels of less than a byte replace only their own bits, across byte edges.
TEST(DibMap, SubBytePixelsKeepTheirNeighbours) {
    std::vector<uint32_t> row;
    // Every third pixel is white across 11 pixels, so at 1 and 4 bits the row crosses byte edges.
    for (int x = 0; x < 11; ++x) row.push_back(x % 3 == 0 ? kWhite : kBlack);
    for (int bits : {1, 4, 8}) {
        const CDib source = Image(11, 1, row, bits);
        CDib image, mask;
        DibPoint origin;
        ASSERT_TRUE(source.MapToParallelogram(10, 0, 0, 0, 10, 1, 0, 1, image, mask, origin))
            << bits;
        EXPECT_EQ(image.GetBitCount(), bits);
        const std::vector<uint32_t> got = Pixels(image);
        ASSERT_EQ(got.size(), 11u * 2);
        for (int x = 0; x < 11; ++x) {
            EXPECT_EQ(got[x], row[10 - x]) << bits << " bits, x " << x;
            EXPECT_EQ(got[11 + x], row[10 - x]) << bits << " bits, second line, x " << x;
        }
    }
}

TEST(DibMap, RefusesWhatHasNoParallelogramOrCannotBeRead) {
    const CDib source = Image(2, 2, {kRed, kGreen, kBlue, kWhite});
    CDib image, mask;
    DibPoint origin{7, 7};
    // Refused in turn: an empty source, four points on one line, one repeated point, and a width
    // of 1 << 30. None of these calls moves origin from 7, 7 or fills the image.
    EXPECT_FALSE(CDib().MapToParallelogram(0, 0, 1, 0, 0, 1, 1, 1, image, mask, origin));
    EXPECT_FALSE(source.MapToParallelogram(0, 0, 5, 5, 2, 2, 7, 7, image, mask, origin))
        << "on one line";
    EXPECT_FALSE(source.MapToParallelogram(0, 0, 0, 0, 0, 0, 0, 0, image, mask, origin))
        << "one point";
    EXPECT_FALSE(source.MapToParallelogram(0, 0, 1 << 30, 0, 0, 1, 1 << 30, 1, image, mask, origin))
        << "too large";
    EXPECT_EQ(origin.x, 7);
    EXPECT_TRUE(image.IsEmpty());
}

TEST(DibSelect, TheImageBecomesTheSelectedBitmap) {
    RawBitmap dc{1, 1, {kGrey}};
    int w = -1, h = -1;
    // With no image, both sizes are set to 0 and the surface is left alone.
    EXPECT_FALSE(CDib().SelectInto(dc, &w, &h));
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(dc.pixels, std::vector<uint32_t>{kGrey}) << "nothing selected";
    // A 1-bit image converts through black and white whatever its two colours are.
    CDib mono = Image(3, 1, {kBlack, kWhite, kBlack}, 1);
    mono.SetMonoColors(0x0000FF, 0xFF0000);  // the entries as stored: blue, red
    EXPECT_EQ(Pixels(mono), (std::vector<uint32_t>{kBlue, kRed, kBlue}));
    // SelectInto puts the image's pixels into dc and returns what dc held before. The 1-bit image
    // lands as black and white, not as its stored blue and red.
    std::optional<RawBitmap> previous = mono.SelectInto(dc, &w, &h);
    ASSERT_TRUE(previous);
    EXPECT_EQ(previous->pixels, std::vector<uint32_t>{kGrey});
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(dc.pixels, (std::vector<uint32_t>{kBlack, kWhite, kBlack}));
    uint32_t c0 = 0, c1 = 0;
    ASSERT_TRUE(mono.GetMonoColors(c0, c1));
    EXPECT_EQ(c0, 0x0000FFu) << "the image's own colours stay";
    EXPECT_EQ(c1, 0xFF0000u);
    const CDib palette = Image(2, 2, {kRed, kGreen, kBlue, kYellow}, 8);
    // What comes back is the 3 x 1 image selected before.
    previous = palette.SelectInto(dc, &w, &h);
    ASSERT_TRUE(previous);
    EXPECT_EQ(previous->width, 3);
    EXPECT_EQ(dc.pixels, (std::vector<uint32_t>{kRed, kGreen, kBlue, kYellow}));
}

// The transparent colour leaves the surface as it was; the rest is stretched into the
// rectangle without blending.
TEST(DibDrawTransparent, SkipsTheTransparentColourAndStretches) {
    const CDib image = Image(2, 2, {kRed, kMagenta, kBlue, kGreen});
    RawBitmap dc{6, 5, std::vector<uint32_t>(30, kGrey)};
    // Each source pixel fills 2 x 2 of the 4 x 4 rectangle at (1, 1). The magenta one matches the
    // key 0xFF00FF, so its square stays grey.
    ASSERT_TRUE(image.DrawTransparent(dc, 1, 1, 4, 4, 0xFF00FF));
    const uint32_t g = kGrey;
    const std::vector<uint32_t> want = {g, g,     g,     g,      g,      g,  //
                                        g, kRed,  kRed,  g,      g,      g,  //
                                        g, kRed,  kRed,  g,      g,      g,  //
                                        g, kBlue, kBlue, kGreen, kGreen, g,  //
                                        g, kBlue, kBlue, kGreen, kGreen, g};
    EXPECT_EQ(dc.pixels, want);
    // Past the surface's edges only what lies on it is drawn.
    EXPECT_TRUE(image.DrawTransparent(dc, -3, -3, 4, 4, 0xFF00FF));
    EXPECT_EQ(dc.pixels[0], kGreen);
    EXPECT_FALSE(CDib().DrawTransparent(dc, 0, 0, 2, 2, 0));
}

}  // namespace
