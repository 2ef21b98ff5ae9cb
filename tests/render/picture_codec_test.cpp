// Targa, BMP and JPEG reading and writing: files from another tool, our own round trips,
// hand-made variants and damaged files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "render/imaging_kit.h"
#include "render/jpeg_codec.h"
#include "tests/render/picture_test_support.h"

using namespace picture_test;

namespace {

// Little-endian byte builder for hand-made files.
struct Bytes {
    std::vector<uint8_t> v;
    // u8 keeps only the low byte of x. u16 and u32 chain it low byte first, so u16(0x0421) appends
    // 0x21 then 0x04.
    Bytes& u8(uint32_t x) {
        v.push_back(static_cast<uint8_t>(x));
        return *this;
    }
    Bytes& u16(uint32_t x) { return u8(x).u8(x >> 8); }
    Bytes& u32(uint32_t x) { return u16(x).u16(x >> 16); }
    Bytes& raw(std::initializer_list<uint8_t> b) {
        v.insert(v.end(), b);
        return *this;
    }
};

// Builds the 18-byte Targa header in order: an empty id field, and a colour map flagged only when
// mapLength is non-zero. Then come the image type and the map's first index, length and entry
// bits. A zero origin follows, then size, depth and descriptor.
Bytes TgaHeader(int type, int w, int h, int depth, int descriptor, int mapLength = 0,
                int mapBits = 0, int mapFirst = 0) {
    Bytes b;
    b.u8(0).u8(mapLength ? 1 : 0).u8(type).u16(mapFirst).u16(mapLength).u8(mapBits);
    b.u16(0).u16(0).u16(w).u16(h).u8(depth).u8(descriptor);
    return b;
}

// File header and a 40-byte info header; `extra` bytes (masks, palette) follow.
Bytes BmpHeader(int w, int h, int bpp, int compression, uint32_t pixelOffset, int colours = 0) {
    // Size fields are zero, and width and height go in as raw 32-bit values, so negative numbers
    // are stored as two's complement. One plane follows, then compression and colours used. The
    // two headers total 14 + 40 = 54 bytes, the pixel offset the cases use when no palette or
    // masks follow.
    Bytes b;
    b.raw({'B', 'M'}).u32(0).u32(0).u32(pixelOffset);
    b.u32(40).u32(static_cast<uint32_t>(w)).u32(static_cast<uint32_t>(h)).u16(1).u16(bpp);
    b.u32(compression).u32(0).u32(0).u32(0).u32(colours).u32(0);
    return b;
}

// Uses EXPECT rather than ASSERT, so a failed decode is reported and the pixels of whatever b
// holds are still returned for comparison.
std::vector<uint32_t> Decode(const std::vector<uint8_t>& file) {
    KitBitmap b;
    EXPECT_TRUE(DecodePicture(file, b));
    return TopDownPixels(b);
}

// Takes the largest absolute difference over all four bytes, alpha included. Example: 0xFF102030
// against 0xFF12202E gives 2.
int MaxChannelDifference(uint32_t a, uint32_t b) {
    int most = 0;
    for (int k = 0; k < 32; k += 8)
        most = std::max(most, std::abs(int((a >> k) & 0xFF) - int((b >> k) & 0xFF)));
    return most;
}

struct FixtureCase {
    const char* name;
    const char* ext;
    PictureFormat format;
    int bitsPerPixel;
    bool bottomUp;
    int tolerance;  // lossy formats: largest channel difference to the other tool's decoding
};

class OtherToolFixture : public testing::TestWithParam<FixtureCase> {};

TEST_P(OtherToolFixture, DecodesLikeTheToolThatWroteIt) {
    const auto& c = GetParam();
    // Each fixture has a raw .rgba twin holding 7 x 5 pixels of four bytes each, in red, green,
    // blue, alpha order. These are repacked into ARGB below.
    const auto file = ReadBytes(FixturePath(std::string(c.name) + c.ext));
    const auto rgba = ReadBytes(FixturePath(std::string(c.name) + ".rgba"));
    ASSERT_EQ(rgba.size(), 7u * 5 * 4);

    const auto info = ProbePicture(file);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->format, c.format);
    EXPECT_EQ(info->width, 7);
    EXPECT_EQ(info->height, 5);
    EXPECT_EQ(info->bitsPerPixel, c.bitsPerPixel);
    EXPECT_EQ(info->bottomUp, c.bottomUp);

    KitBitmap b;
    ASSERT_TRUE(DecodePicture(file, b));
    EXPECT_EQ(b.BitsPerPixel(), 32);
    EXPECT_EQ(b.IsBottomUp(), c.bottomUp);
    const auto got = TopDownPixels(b);
    for (size_t i = 0; i < got.size(); ++i) {
        const uint8_t* p = rgba.data() + 4 * i;
        const uint32_t want =
            uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
        EXPECT_LE(MaxChannelDifference(got[i], want), c.tolerance)
            << "pixel " << i << std::hex << " got " << got[i] << " want " << want;
        // Files without an alpha channel must load fully opaque.
        if (c.bitsPerPixel < 32) {
            EXPECT_EQ(got[i] >> 24, 255u);
        }
    }
}

// Targa and BMP fixtures must match exactly and read as bottom-up. JPEG fixtures read top-down and
// may differ by up to 4 per channel.
INSTANTIATE_TEST_SUITE_P(
    Files, OtherToolFixture,
    testing::Values(FixtureCase{"tga_rgb24", ".tga", PictureFormat::Targa, 24, true, 0},
                    FixtureCase{"tga_rle32", ".tga", PictureFormat::Targa, 32, true, 0},
                    FixtureCase{"tga_grey8", ".tga", PictureFormat::Targa, 8, true, 0},
                    FixtureCase{"tga_mapped_rle", ".tga", PictureFormat::Targa, 8, true, 0},
                    FixtureCase{"bmp_rgb24", ".bmp", PictureFormat::Bmp, 24, true, 0},
                    FixtureCase{"bmp_pal4", ".bmp", PictureFormat::Bmp, 4, true, 0},
                    FixtureCase{"bmp_pal1", ".bmp", PictureFormat::Bmp, 1, true, 0},
                    FixtureCase{"bmp_rle8", ".bmp", PictureFormat::Bmp, 8, true, 0},
                    FixtureCase{"bmp_555", ".bmp", PictureFormat::Bmp, 16, true, 0},
                    FixtureCase{"bmp_argb32", ".bmp", PictureFormat::Bmp, 32, true, 0},
                    FixtureCase{"jpg_rgb", ".jpg", PictureFormat::Jpeg, 24, false, 4},
                    FixtureCase{"jpg_grey", ".jpg", PictureFormat::Jpeg, 8, false, 4},
                    FixtureCase{"jpg_progressive", ".jpg", PictureFormat::Jpeg, 24, false, 4},
                    FixtureCase{"jpg_cmyk", ".jpg", PictureFormat::Jpeg, 24, false, 4}),
    [](const auto& info) { return std::string(info.param.name); });

struct RoundTripCase {
    PictureFormat format;
    int bitsPerPixel;
    bool bottomUp;
    int w, h;
};

class LosslessRoundTrip : public testing::TestWithParam<RoundTripCase> {};

// Encodes a pattern at the given depth and orientation, checks the header fields ProbePicture
// reports, then compares every pixel.
TEST_P(LosslessRoundTrip, GivesBackThePixels) {
    const auto& c = GetParam();
    const auto src = Pattern(c.w, c.h);
    const auto file = EncodePicture(BitmapOf(src, c.w, c.h, c.bottomUp), c.format, c.bitsPerPixel);
    ASSERT_FALSE(file.empty());
    const auto info = ProbePicture(file);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->format, c.format);
    EXPECT_EQ(info->bitsPerPixel, c.bitsPerPixel);
    EXPECT_EQ(info->width, c.w);
    EXPECT_EQ(info->height, c.h);
    const auto got = Decode(file);
    ASSERT_EQ(got.size(), src.size());
    for (size_t i = 0; i < src.size(); ++i) {
        // 24 bits keep the colour and lose the alpha, which loads as opaque.
        const uint32_t want = c.bitsPerPixel == 32 ? src[i] : (src[i] | 0xFF000000u);
        ASSERT_EQ(got[i], want) << "pixel " << i;
    }
}

// 2 formats x 2 depths x 2 orientations x 4 sizes make 32 cases. Widths 7 and 130 give 24-bit rows
// of 21 and 390 bytes, which BMP pads to 24 and 392.
std::vector<RoundTripCase> RoundTripCases() {
    std::vector<RoundTripCase> cases;
    for (auto f : {PictureFormat::Targa, PictureFormat::Bmp})
        for (int bpp : {32, 24})
            for (bool up : {false, true})
                for (auto [w, h] : {std::pair{1, 1}, {7, 5}, {3, 4}, {130, 2}})
                    cases.push_back({f, bpp, up, w, h});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Formats, LosslessRoundTrip, testing::ValuesIn(RoundTripCases()));

TEST(JpegRoundTrip, StaysWithinTheCodecsTolerance) {
    const int w = 64, h = 48;
    std::vector<uint32_t> src(w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            src[y * w + x] = 0x40000000u | uint32_t(x * 4) << 16 | uint32_t(y * 5) << 8 | 0x80;
    for (bool up : {false, true}) {
        const auto file = EncodePicture(BitmapOf(src, w, h, up), PictureFormat::Jpeg, 24);
        ASSERT_FALSE(file.empty());
        const auto info = ProbePicture(file);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->bitsPerPixel, 24);
        // JPEG files are top-down whichever orientation the source bitmap has.
        EXPECT_FALSE(info->bottomUp);
        const auto got = Decode(file);
        for (int i = 0; i < w * h; ++i) {
            EXPECT_EQ(got[i] >> 24, 255u);
            // Alpha is forced opaque on both sides because the file drops it, so only colour drift
            // up to 3 is allowed.
            ASSERT_LE(MaxChannelDifference(got[i] | 0xFF000000u, src[i] | 0xFF000000u), 3)
                << "pixel " << i;
        }
    }
    // The JPEG encoder here gives an empty result for a 32-bit request.
    EXPECT_TRUE(EncodePicture(BitmapOf(src, w, h, false), PictureFormat::Jpeg, 32).empty());
}

TEST(Export, SixteenBitBitmapSavesAtTwentyFourBits) {
    KitBitmap b;
    ASSERT_TRUE(b.Create(2, 1, 16));
    const uint16_t row[2] = {0x7C00, 0x001F};  // red, blue
    b.WriteRow(0, row, sizeof row);
    for (auto f : {PictureFormat::Targa, PictureFormat::Bmp})
        EXPECT_EQ(Decode(EncodePicture(b, f, 24)), (std::vector<uint32_t>{0xFFFF0000, 0xFF0000FF}));
}

TEST(Export, TwentyFourBitFilesAreCompositedOverBlack) {
    std::vector<uint32_t> row{0x80FFFFFF, 0x00FF8040, 0xFF102030, 0x40804020};
    // Each channel is scaled by alpha / 255, so 0x80 x 0x40 / 255 = 32 = 0x20, and a zero alpha
    // clears the pixel.
    PremultiplyRowForExport(row.data(), 4);
    EXPECT_EQ(row, (std::vector<uint32_t>{0x80808080, 0x00000000, 0xFF102030, 0x40201008}));
    ScratchDir dir;
    ASSERT_TRUE(SavePicture(dir / "w.bmp", BitmapOf(row, 4, 1, false), PictureFormat::Bmp, 24));
    KitBitmap b;
    ASSERT_TRUE(LoadPicture(dir / "w.bmp", b));
    // Saved at 24 bits, the premultiplied first pixel keeps its channels and loads with alpha 255.
    EXPECT_EQ(TopDownPixels(b)[0], 0xFF808080u);
}

TEST(Export, FailedSaveIsReportedAndLeavesTheOldFile) {
    ScratchDir dir;
    const auto target = dir / "old.tga";
    WriteBytes(target, {1, 2, 3});
    const auto bitmap = BitmapOf(Pattern(4, 4), 4, 4, false);
    std::string error;
    // A 32-bit JPEG save fails and fills in the error text.
    EXPECT_FALSE(SavePicture(target, bitmap, PictureFormat::Jpeg, 32, &error));
    EXPECT_FALSE(error.empty());
    // A path under a missing directory and an empty bitmap must fail as well.
    EXPECT_FALSE(SavePicture(dir / "missing" / "x.tga", bitmap, PictureFormat::Targa, 32, &error));
    EXPECT_FALSE(SavePicture(target, KitBitmap(), PictureFormat::Targa, 32));
    // None of the failures may change the old file or leave extra files in the directory.
    EXPECT_EQ(ReadBytes(target), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
    // A valid save then replaces the file.
    EXPECT_TRUE(SavePicture(target, bitmap, PictureFormat::Targa, 32, &error));
    EXPECT_EQ(ReadPictureInfo(target)->width, 4);
}

// Hand-made forms that the other tool does not write.
struct VariantCase {
    const char* name;
    // Built by a function so each case makes its bytes when the test runs.
    std::function<std::vector<uint8_t>()> file;
    std::vector<uint32_t> pixels;  // top row first
};

class Variant : public testing::TestWithParam<VariantCase> {};

TEST_P(Variant, Decodes) {
    EXPECT_EQ(Decode(GetParam().file()), GetParam().pixels);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, Variant,
    testing::Values(
        VariantCase{"TargaRunAcrossRows",
                    [] {
                        // Type 10, 2 x 2 at 24 bits with top-left origin. One run packet, 0x83,
                        // repeats blue 1, green 2, red 3 four times, so a single run covers both
                        // rows.
                        return TgaHeader(10, 2, 2, 24, 0x20).raw({0x83, 1, 2, 3}).v;
                    },
                    {0xFF030201, 0xFF030201, 0xFF030201, 0xFF030201}},
        VariantCase{
            "TargaRightToLeftTopOrigin",
            [] {
                // Descriptor 0x30 sets top origin and right-to-left order, so each stored row
                // comes out reversed.
                return TgaHeader(2, 2, 2, 24, 0x30).raw({1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0}).v;
            },
            {0xFF000002, 0xFF000001, 0xFF000004, 0xFF000003}},
        VariantCase{"Targa16Bit",
                    [] { return TgaHeader(2, 2, 1, 16, 0x21).u16(0xFFFF).u16(0x0421).v; },
                    {0xFFFFFFFF, 0xFF080808}},
        VariantCase{
            "TargaMapWithFirstIndex",
            [] {
                // A map of two 24-bit entries starting at index 10: bytes 1, 2, 3 are entry 10 and
                // 4, 5, 6 are entry 11. Pixel indices 11 and 10 therefore give the second colour,
                // then the first.
                return TgaHeader(1, 2, 1, 8, 0x20, 2, 24, 10).raw({1, 2, 3, 4, 5, 6, 11, 10}).v;
            },
            {0xFF060504, 0xFF030201}},
        VariantCase{"TargaIdFieldSkipped",
                    [] {
                        auto b = TgaHeader(3, 1, 1, 8, 0x20);
                        // An id length of 3 makes the decoder skip 'abc' before the single grey
                        // pixel 0x7F.
                        b.v[0] = 3;
                        return b.raw({'a', 'b', 'c', 0x7F}).v;
                    },
                    {0xFF7F7F7F}},
        VariantCase{"BmpTopDown",
                    [] {
                        // A negative height marks a top-down file, and each one-pixel 24-bit row
                        // is padded to 4 bytes.
                        return BmpHeader(1, -2, 24, 0, 54).raw({1, 2, 3, 0, 4, 5, 6, 0}).v;
                    },
                    {0xFF030201, 0xFF060504}},
        VariantCase{"Bmp32PlainWithUnusedAlphaIsOpaque",
                    [] {
                        // With every alpha byte zero, a plain 32-bit file reads as opaque. The
                        // next case shows that one non-zero alpha keeps them all, zeros included.
                        return BmpHeader(2, 1, 32, 0, 54).raw({1, 2, 3, 0, 4, 5, 6, 0}).v;
                    },
                    {0xFF030201, 0xFF060504}},
        VariantCase{"Bmp32PlainWithAlphaKeepsIt",
                    [] {
                        return BmpHeader(2, 1, 32, 0, 54).raw({1, 2, 3, 0, 4, 5, 6, 9}).v;
                    },
                    {0x00030201, 0x09060504}},
        VariantCase{"BmpBitFields565",
                    [] {
                        // Compression 3 reads red, green and blue masks after the 54-byte header,
                        // so pixels start at 66. 0xF800 and 0x07E0 are full red and full green in
                        // 5-6-5.
                        return BmpHeader(2, 1, 16, 3, 66)
                            .u32(0xF800)
                            .u32(0x07E0)
                            .u32(0x001F)
                            .u16(0xF800)
                            .u16(0x07E0)
                            .v;
                    },
                    {0xFFFF0000, 0xFF00FF00}},
        VariantCase{"BmpRle4WithDeltaAndAbsoluteRun",
                    [] {
                        // 4 x 2, bottom-up: row 0 = run of 3 x (1,2) then eol; delta to (1,1);
                        // absolute 3 pixels 1,0,1; end.
                        return BmpHeader(4, 2, 4, 2, 54 + 8, 2)
                            .raw({0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0})
                            .raw({3, 0x01, 0, 0, 0, 2, 1, 0, 0, 3, 0x10, 0x10, 0, 1})
                            .v;
                    },
                    {0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF,
                     0xFF000000, 0xFF000000}},
        VariantCase{"BmpRleDropsPixelsOutsideThePicture",
                    [] {
                        // 8-bit RLE over a 2 x 2 picture whose palette has black and white. The
                        // codes give a run of three on a two-pixel row, deltas of 9 right and 7
                        // up, and a later run. Only the two bottom-row pixels land; pixels nothing
                        // reaches read as opaque black.
                        return BmpHeader(2, 2, 8, 1, 54 + 8, 2)
                            .raw({0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0})
                            .raw({3, 1, 0, 2, 9, 0, 0, 2, 0, 7, 4, 1, 0, 1})
                            .v;
                    },
                    {0xFF000000, 0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF}},
        VariantCase{"BmpCoreHeaderPalette",
                    [] {
                        Bytes b;
                        // A 12-byte core header uses 16-bit size fields and 3-byte palette
                        // entries, so pixels start at 14 + 12 + 6 = 32.
                        b.raw({'B', 'M'}).u32(0).u32(0).u32(14 + 12 + 6);
                        b.u32(12).u16(2).u16(1).u16(1).u16(8);
                        return b.raw({1, 2, 3, 4, 5, 6}).raw({1, 0, 0, 0}).v;
                    },
                    {0xFF060504, 0xFF030201}}),
    [](const auto& info) { return std::string(info.param.name); });

// Damaged and hostile files: each is refused, and the bitmap given is left empty.
struct BadCase {
    const char* name;
    std::function<std::vector<uint8_t>()> file;
};

std::vector<uint8_t> ValidJpeg() {
    return EncodePicture(BitmapOf(Pattern(32, 32), 32, 32, false), PictureFormat::Jpeg, 24);
}

class BadFile : public testing::TestWithParam<BadCase> {};

TEST_P(BadFile, IsRefused) {
    const auto file = GetParam().file();
    KitBitmap b;
    // The bitmap is given content first, so the test can see that a refused decode empties it.
    b.Create(3, 3, 32);
    EXPECT_FALSE(DecodePicture(file, b));
    EXPECT_TRUE(b.IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadFile,
    testing::Values(
        BadCase{"Empty", [] { return std::vector<uint8_t>{}; }},
        BadCase{"TargaHugeSize", [] { return TgaHeader(2, 65535, 65535, 32, 0).v; }},
        BadCase{"TargaBigSizeTinyFile",
                [] {
                    // 16384 x 4096 pixels at 32 bits, but the only data is one run packet of 128
                    // pixels.
                    return TgaHeader(10, 16384, 4096, 32, 0).raw({0xFF, 1, 2, 3, 4}).v;
                }},
        BadCase{"TargaZeroWidth", [] { return TgaHeader(2, 0, 4, 24, 0).v; }},
        BadCase{"TargaTruncatedPixels",
                [] {
                    // Two 24-bit pixels need 6 bytes; only 5 follow.
                    return TgaHeader(2, 2, 1, 24, 0).raw({1, 2, 3, 4, 5}).v;
                }},
        BadCase{"TargaRunPastTheEnd",
                [] {
                    // Packet 0x81 repeats a pixel twice in a one-pixel picture.
                    return TgaHeader(10, 1, 1, 24, 0).raw({0x81, 1, 2, 3}).v;
                }},
        BadCase{"TargaRunCutShort",
                [] {
                    // A run packet whose colour has only 2 of its 3 bytes.
                    return TgaHeader(10, 2, 1, 24, 0).raw({0x81, 1, 2}).v;
                }},
        BadCase{"TargaLiteralCutShort",
                [] {
                    // Raw packet 0x01 announces two pixels, 6 bytes, but only 4 follow.
                    return TgaHeader(10, 2, 1, 24, 0).raw({0x01, 1, 2, 3, 4}).v;
                }},
        BadCase{"TargaIndexOutsideMap",
                [] {
                    // The map holds entries 0 and 1, and pixel index 2 lies past it.
                    return TgaHeader(1, 1, 1, 8, 0, 2, 24).raw({1, 2, 3, 4, 5, 6, 2}).v;
                }},
        BadCase{"TargaIndexBelowFirst",
                [] {
                    // The map starts at index 5, and pixel index 4 lies before it.
                    return TgaHeader(1, 1, 1, 8, 0, 2, 24, 5).raw({1, 2, 3, 4, 5, 6, 4}).v;
                }},
        BadCase{"TargaMapCutShort",
                [] {
                    // 256 map entries of 3 bytes need 768 bytes; only 3 follow.
                    return TgaHeader(1, 1, 1, 8, 0, 256, 24).raw({1, 2, 3}).v;
                }},
        BadCase{"TargaMappedWithoutMap", [] { return TgaHeader(1, 1, 1, 8, 0).raw({0}).v; }},
        BadCase{"TargaBadType",
                [] {
                    return TgaHeader(7, 1, 1, 24, 0).raw({1, 2, 3}).v;
                }},
        BadCase{"TargaBadDepth",
                [] {
                    return TgaHeader(2, 1, 1, 12, 0).raw({1, 2}).v;
                }},
        BadCase{"TargaInterleaved",
                [] {
                    // Descriptor 0x40 sets the interleave bits.
                    return TgaHeader(2, 1, 1, 24, 0x40).raw({1, 2, 3}).v;
                }},
        BadCase{"BmpHugeSize", [] { return BmpHeader(1 << 20, 1 << 20, 24, 0, 54).v; }},
        BadCase{"BmpNegativeWidth",
                [] {
                    return BmpHeader(-4, 1, 24, 0, 54).raw({1, 2, 3, 4, 5, 6, 7, 8}).v;
                }},
        BadCase{"BmpMostNegativeHeight",
                [] {
                    // INT32_MIN has no positive int32 counterpart, so negation cannot turn it into
                    // a row count.
                    return BmpHeader(1, INT32_MIN, 24, 0, 54).raw({1, 2, 3, 4}).v;
                }},
        BadCase{"BmpTooManyColours", [] { return BmpHeader(1, 1, 8, 0, 54 + 1200, 300).v; }},
        BadCase{"BmpPaletteOverPixels",
                [] {
                    // 256 palette entries need 1024 bytes, but the pixel offset leaves room for 8.
                    return BmpHeader(1, 1, 8, 0, 54 + 8, 256).raw({0, 0, 0, 0, 0, 0, 0, 0}).v;
                }},
        BadCase{"BmpPixelOffsetPastEnd",
                [] {
                    return BmpHeader(1, 1, 24, 0, 5000).raw({1, 2, 3, 0}).v;
                }},
        BadCase{"BmpTruncatedRows",
                [] {
                    // Two rows of two padded 24-bit pixels need 16 bytes; only 8 follow.
                    return BmpHeader(2, 2, 24, 0, 54).raw({1, 2, 3, 4, 5, 6, 0, 0}).v;
                }},
        BadCase{"BmpRleLiteralCutShort",
                [] {
                    // Escape 0, 6 starts an absolute run of 6 indices, but only 2 bytes follow.
                    return BmpHeader(8, 1, 8, 1, 54 + 4, 1).raw({0, 0, 0, 0, 0, 6, 0, 0}).v;
                }},
        BadCase{"BmpRleCodeCutShort",
                [] {
                    // A run count with no index byte after it.
                    return BmpHeader(8, 1, 8, 1, 54 + 4, 1).raw({0, 0, 0, 0, 2}).v;
                }},
        BadCase{"BmpRleWrongDepth", [] { return BmpHeader(1, 1, 4, 1, 54 + 64, 16).v; }},
        BadCase{
            "BmpGappedMask",
            [] { return BmpHeader(1, 1, 16, 3, 66).u32(0xF0F0).u32(0x0F00).u32(0x000F).u16(0).v; }},
        BadCase{"BmpZeroMask",
                [] { return BmpHeader(1, 1, 16, 3, 66).u32(0).u32(0x07E0).u32(0x001F).u16(0).v; }},
        BadCase{"BmpTwoPlanes",
                [] {
                    auto b = BmpHeader(1, 1, 24, 0, 54).raw({1, 2, 3, 0});
                    // Byte 26 is the planes field: 14 file-header bytes, then info size, width and
                    // height at 4 bytes each.
                    b.v[26] = 2;
                    return b.v;
                }},
        BadCase{"BmpOddDepth",
                [] {
                    return BmpHeader(1, 1, 7, 0, 54).raw({1, 2, 3, 0}).v;
                }},
        BadCase{"BmpEmbeddedJpeg",
                [] {
                    // Compression 4 marks embedded JPEG data, here with depth 0.
                    return BmpHeader(1, 1, 0, 4, 54).raw({1, 2, 3, 0}).v;
                }},
        BadCase{"BmpHeaderCutShort",
                [] {
                    // Stops after the info header's size and width fields.
                    return Bytes().raw({'B', 'M'}).u32(0).u32(0).u32(54).u32(40).u32(1).v;
                }},
        BadCase{"JpegCutShort",
                [] {
                    auto f = ValidJpeg();
                    f.resize(f.size() / 2);
                    return f;
                }},
        BadCase{"JpegHeaderOnly",
                [] {
                    auto f = ValidJpeg();
                    // 20 bytes keep the start of the file and drop the rest.
                    f.resize(20);
                    return f;
                }},
        BadCase{"JpegGarbageAfterSignature",
                [] {
                    // The start marker 0xFF 0xD8 followed by bytes that form no valid segment.
                    return Bytes().raw({0xFF, 0xD8, 0xFF, 0x00, 1, 2, 3, 4}).v;
                }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
