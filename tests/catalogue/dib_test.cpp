/*
 * Checks CDib's conversion between packed bitmaps (info header, colour table, rows) and its stored
 * block, which carries a 14-byte file header in front. The tests also cover archive serialisation,
 * file reading, depth handling and key colour picking. PackedHeader writes just the info-header
 * fields the tests vary. Each test builds bytes by hand and compares sizes, offsets or pixel
 * bytes, and refused input must leave the image empty.
 */
#include <gtest/gtest.h>

#include "catalogue/byte_order.h"
#include "catalogue/dib.h"
#include "platform/byte_stream.h"

using namespace catalogue;

namespace {

std::vector<uint8_t> PackedHeader(int width, int height, int bits, uint32_t clrUsed,
                                  uint32_t sizeImage = 0, uint32_t biSize = 40,
                                  uint32_t compression = BI_RGB) {
    // Fields sit at the standard info-header offsets: size, width, height, one plane, bit count,
    // compression, image size, and colours used at 32. The rest stay zero.
    std::vector<uint8_t> h(biSize, 0);
    PutU32(h.data(), biSize);
    PutU32(h.data() + 4, static_cast<uint32_t>(width));
    PutU32(h.data() + 8, static_cast<uint32_t>(height));
    PutU16(h.data() + 12, 1);
    PutU16(h.data() + 14, static_cast<uint16_t>(bits));
    PutU32(h.data() + 16, compression);
    PutU32(h.data() + 20, sizeImage);
    PutU32(h.data() + 32, clrUsed);
    return h;
}

}  // namespace

TEST(Dib, PackedDibOf24BitsPadsRowsToWords) {
    std::vector<uint8_t> packed = PackedHeader(3, 5, 24, 0);
    // Three 24-bit pixels take 9 bytes, padded to 12 per row, for five rows.
    packed.resize(packed.size() + 12 * 5, 0x5A);
    CDib dib;
    ASSERT_TRUE(dib.CreateFromPackedDib(packed));
    // 54 is the 14-byte file header plus the 40-byte info header.
    EXPECT_EQ(dib.GetSize(), 54u + 12 * 5);
    EXPECT_EQ(dib.GetBitCount(), 24);
    EXPECT_EQ(GetU16(dib.Block().data()), 0x4D42);
    EXPECT_EQ(GetU32(dib.Block().data() + 2), dib.GetSize());
    EXPECT_EQ(GetU32(dib.Block().data() + 10), 54u);
    EXPECT_EQ(dib.CopyToPackedDib(), packed);
}

TEST(Dib, PackedDibColourTableFollowsClrUsed) {
    // A clrUsed of 0 at 8 bits means all 256 entries, while 20 means 20. Each entry is 4 bytes
    // when packed and 3 in GetPalette's output. The 8 extra bytes are two rows of four pixels.
    for (const auto& [used, entries] : {std::pair{0u, 256u}, std::pair{20u, 20u}}) {
        std::vector<uint8_t> packed = PackedHeader(4, 2, 8, used);
        packed.resize(packed.size() + entries * 4 + 8, 1);
        CDib dib;
        ASSERT_TRUE(dib.CreateFromPackedDib(packed)) << used;
        EXPECT_EQ(dib.GetSize(), 54u + entries * 4 + 8);
        std::vector<uint8_t> palette;
        ASSERT_TRUE(dib.GetPalette(palette));
        EXPECT_EQ(palette.size(), entries * 3);
    }
}

TEST(Dib, PackedDibWithBitFieldsAndLargerHeaderKeepsRowsInPlace) {
    // A version-5 header (124 bytes) holding its masks inside, 2 x 1 at 32 bits.
    std::vector<uint8_t> packed = PackedHeader(2, 1, 32, 0, 0, 124, BI_BITFIELDS);
    PutU32(packed.data() + 40, 0xFF0000);
    PutU32(packed.data() + 44, 0x00FF00);
    PutU32(packed.data() + 48, 0x0000FF);
    const std::vector<uint8_t> rows = {1, 2, 3, 4, 5, 6, 7, 8};
    packed.insert(packed.end(), rows.begin(), rows.end());
    CDib dib;
    ASSERT_TRUE(dib.CreateFromPackedDib(packed));
    // The 124-byte header is stored cut to 40 bytes, with the three masks moved right after it at
    // offset 54, so the block is 54 + 12 + 8.
    EXPECT_EQ(dib.GetInfoHeader().biSize, 40u);
    EXPECT_EQ(GetU32(dib.Block().data() + 54), 0xFF0000u);
    ASSERT_EQ(dib.GetSize(), 54u + 12 + 8);
    EXPECT_TRUE(std::equal(rows.begin(), rows.end(), dib.GetBits()));
}

TEST(Dib, PackedDibRefusesSizesThatDoNotAgree) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> shortRows = PackedHeader(3, 5, 24, 0);
    shortRows.resize(shortRows.size() + 12 * 5 - 1);
    std::vector<uint8_t> hugeImage = PackedHeader(3, 5, 24, 0, 0xFFFFFFF0);
    hugeImage.resize(hugeImage.size() + 60);
    std::vector<uint8_t> tooManyColours = PackedHeader(1, 1, 4, 17);
    tooManyColours.resize(tooManyColours.size() + 17 * 4 + 4);
    std::vector<uint8_t> badDepth = PackedHeader(1, 1, 7, 0);
    badDepth.resize(200);
    std::vector<uint8_t> hugeHeader = PackedHeader(1, 1, 24, 0);
    PutU32(hugeHeader.data(), 0x7FFFFFFF);
    hugeHeader.resize(100);
    // Each case breaks one size rule: rows one byte short, an image size far past the data, 17
    // colours where 4 bits allow 16, a depth of 7, and a header size past the block.
    const Case cases[] = {{"empty", {}},
                          {"short rows", shortRows},
                          {"huge image size", hugeImage},
                          {"colours past the depth", tooManyColours},
                          {"unknown depth", badDepth},
                          {"header past the block", hugeHeader}};
    for (const Case& c : cases) {
        CDib dib;
        EXPECT_FALSE(dib.CreateFromPackedDib(c.bytes)) << c.what;
        EXPECT_TRUE(dib.IsEmpty()) << c.what;
    }
}

TEST(Dib, SerializeEmptyAndFull) {
    CDib empty;
    platform::MemoryStream out;
    {
        platform::FwArchive ar(out, platform::FwArchive::store);
        empty.Serialize(ar);
    }
    // An empty image stores the tag and a zero byte count.
    EXPECT_EQ(out.Bytes(), (std::vector<uint8_t>{0x42, 0x41, 0, 0, 0, 0}));

    CDib dib;
    ASSERT_TRUE(dib.CreateFromBitmap({1, 1, {0xFF102030}}, 24));
    platform::MemoryStream full;
    {
        platform::FwArchive ar(full, platform::FwArchive::store);
        dib.Serialize(ar);
    }
    ASSERT_EQ(full.Bytes().size(), 6 + dib.GetSize());
    EXPECT_EQ(GetU32(full.Bytes().data() + 2), dib.GetSize());
    EXPECT_TRUE(std::equal(dib.Block().begin(), dib.Block().end(), full.Bytes().begin() + 6));
    // Pixel bytes are blue, green, red.
    EXPECT_EQ(dib.GetBits()[0], 0x30);
    EXPECT_EQ(dib.GetBits()[2], 0x10);

    platform::MemoryView in(full.Bytes());
    platform::FwArchive ar(in, platform::FwArchive::load);
    CDib back;
    back.Serialize(ar);
    EXPECT_EQ(back.Block(), dib.Block());
}

TEST(Dib, UnknownTagIsSkippedWhole) {
    // "BZ" with three bytes, then a DWORD that must be read from its own place.
    const std::vector<uint8_t> bytes = {0x42, 0x5A, 3, 0, 0, 0, 9, 9, 9, 0x78, 0x56, 0x34, 0x12};
    platform::MemoryView in(bytes);
    platform::FwArchive ar(in, platform::FwArchive::load);
    CDib dib;
    dib.Serialize(ar);
    EXPECT_TRUE(dib.IsEmpty());
    EXPECT_EQ(ar.ReadDword(), 0x12345678u);
}

TEST(Dib, StoredBlockThatIsNotABitmapIsAnArchiveError) {
    std::vector<uint8_t> bytes = {0x42, 0x41, 60, 0, 0, 0};
    bytes.resize(6 + 60, 0);
    bytes[6] = 'B', bytes[7] = 'M';
    // The block holds 60 bytes yet says its bits start at 1000. Loading throws instead of leaving
    // an empty image.
    PutU32(&bytes[6 + 10], 1000);  // bits past the block
    PutU32(&bytes[6 + 14], 40);
    platform::MemoryView in(bytes);
    platform::FwArchive ar(in, platform::FwArchive::load);
    CDib dib;
    EXPECT_THROW(dib.Serialize(ar), platform::ArchiveException);
}

TEST(Dib, ReadFromFileKeepsTheBytes) {
    CDib source;
    ASSERT_TRUE(source.CreateFromBitmap({3, 2, std::vector<uint32_t>(6, 0xFF808080)}, 24));
    CDib dib;
    ASSERT_TRUE(dib.ReadFromFile(source.Block()));
    EXPECT_EQ(dib.WriteToFile(), source.Block());
    // Three bytes are too few for a bitmap file header.
    EXPECT_FALSE(dib.ReadFromFile(std::vector<uint8_t>{'B', 'M', 0}));
}

TEST(Dib, DepthsOtherThanTheFourTakeThePixelsOwn) {
    CDib dib;
    // A requested depth of 16 gives a 32-bit image.
    ASSERT_TRUE(dib.CreateFromBitmap({1, 1, {0xFF000000}}, 16));
    EXPECT_EQ(dib.GetBitCount(), 32);
    ASSERT_TRUE(dib.CreateFromBitmap({2, 1, {0xFF000000, 0xFFFFFFFF}}, 1));
    uint32_t c0 = 1, c1 = 0;
    // The two entries read back as 0 and 0xFFFFFF, without an alpha byte.
    ASSERT_TRUE(dib.GetMonoColors(c0, c1));
    EXPECT_EQ(c0, 0u);
    EXPECT_EQ(c1, 0xFFFFFFu);
    EXPECT_EQ(dib.GetBits()[0], 0x40);  // the second pixel is white: bit 1
}

TEST(Dib, PickKeyColor) {
    struct Case {
        const char* what;
        std::vector<uint8_t> triples;  // blue, green, red
        std::vector<uint8_t> mask;
        int expected;
    };
    // A mask entry of 1 marks a transparent pixel whose colour is not counted. The result indexes
    // g_keyColorCandidates, or is -1 when nothing is transparent. In these cases index 0 is not
    // returned even where no opaque pixel uses it.
    const Case cases[] = {
        {"black used, white free", {0, 0, 0, 0, 0, 0}, {0, 1}, 1},
        {"nothing transparent", {0, 0, 0, 255, 255, 255}, {0, 0}, -1},
        {"white used, grey free", {255, 255, 255, 0, 0, 0}, {0, 1}, 2},
        // 0x000080 is dark red: red is the third byte of the triple.
        {"dark red counted as candidate 4",
         {0, 0, 0x80, 255, 255, 255, 128, 128, 128, 192, 192, 192, 0, 0, 0},
         {0, 0, 0, 0, 1},
         5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PickKeyColor(c.triples, c.mask, c.mask.size()), c.expected) << c.what;

    // Every candidate used: the least used wins, black only by a strictly smaller count.
    std::vector<uint8_t> triples, mask;
    // Candidate 7 gets one opaque pixel and every other candidate gets two. One transparent pixel
    // makes a key needed, so the least-used candidate, 7, is chosen.
    for (int k = 0; k < 16; ++k) {
        const uint32_t c = g_keyColorCandidates[k];
        for (int n = 0; n < (k == 7 ? 1 : 2); ++n) {
            triples.insert(triples.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
            mask.push_back(0);
        }
    }
    triples.insert(triples.end(), {0, 0, 0});
    mask.push_back(1);
    EXPECT_EQ(PickKeyColor(triples, mask, mask.size()), 7);
}
