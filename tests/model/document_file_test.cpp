// The document file: one golden file per version difference read into the expected pages,
// objects, transitions, thumbnails, run settings and channel set; refused headers; byte-
// exact writing; crafted files that are refused or clamped without changing the document.
#include <gtest/gtest.h>

#include <array>

#include "document_bytes.h"
#include "model/page.h"
#include "model/page_object.h"
#include "model/vexal_doc.h"
#include "platform/byte_stream.h"
#include "platform/fw_archive.h"
#include "render/page_thumbnail.h"

namespace {

using docbytes::Bytes;
using Effect = std::array<int32_t, 7>;

// The top shape carries a border texture path, whose length byte the crafted string test
// overwrites.
const docbytes::Shape kTop{10, 20, 30, 40, {1, 3, 2, 1, 4, 1, 3, 5}, 0xFFFF0000, "tex\\a.bmp"};
const docbytes::Shape kBottom{-5, 7, 12, 9, {0, 0, 0, 0, 0, 0, 7, 0}, 0x7F00FF00, ""};

// Two pages: a cut page with two shapes and a roll page without objects.
docbytes::Doc GoldenDoc(int version) {
    docbytes::Doc d;
    d.version = version;
    // A font table of another machine is read past and not kept; the byte-exact test swaps in this
    // program's own.
    d.fontTable = docbytes::ForeignFontTable();
    // Only channels 0, 5 and 239 are expected back; 250 is read but not kept, and 255 closes the
    // list, as the empty set {255} later shows.
    d.channels = {0, 5, 239, 250, 255};
    d.run[0] = 3, d.run[1] = 1, d.run[2] = 1, d.run[3] = 5, d.run[4] = 20;
    // Page 0 is a cut page with thumbnail seed 3 and two shapes; page 1 is a roll page with seed 9
    // and no objects.
    d.pages = {{{0, 16, 10, 30, 30, 10, 0}, 3, {kTop, kBottom}}, {{1, 4, 5, 30, 1, 10, 0}, 9, {}}};
    return d;
}

// SerializeAt inserts the file's pages at index; on an empty document, 0 puts them at the start.
void LoadBytes(CVexalDoc& doc, const std::vector<uint8_t>& bytes, int index = 0) {
    platform::MemoryView view(bytes);
    platform::FwArchive ar(view, platform::FwArchive::load);
    doc.SerializeAt(index, ar);
}

Effect EffectOf(const CPage& page) {
    const CPageEffect& e = page.GetEffect();
    // The order matches docbytes::Page::effect, so expected arrays can be written as the file
    // holds them.
    return {e.type, e.inEffect, e.inSpeed, e.hold, e.outEffect, e.outSpeed, e.extra};
}

std::vector<uint8_t> ObjectRecord(const CPageObject& object) {
    platform::MemoryStream stream;
    platform::FwArchive ar(stream, platform::FwArchive::store);
    ar.WriteByte(static_cast<uint8_t>(object.GetType()));
    // Writes the type byte and then the record, the layout a page's object stream uses, so it can
    // be compared with ShapeRecord.
    const_cast<CPageObject&>(object).Serialize(ar);
    return stream.Bytes();
}

bool ThumbnailIs(const CPage& page, uint16_t seed) {
    const CPageThumbnail& t = page.GetThumbnail();
    // Every one of the 120 by 90 cells must equal the generator's value for the seed.
    for (int i = 0; i < docbytes::kThumbCells; ++i)
        if (t.GetPixels()[i] != docbytes::ThumbCell(seed, i)) return false;
    return true;
}

struct VersionCase {
    int version;
    Effect cutPage;   // read from 0, 16, 10, 30, 30, 10, 0
    Effect rollPage;  // read from 1, 4, 5, 30, 1, 10, 0
};

// Effect ids below version 4 gain 24 before the version-5 renumbering; roll and crawl pages
// then take their fixed in-effect; below version 6 their speed drops by 10.
const VersionCase kVersions[] = {
    {2, {0, 24, 10, 30, 38, 10, 0}, {1, 4, 0, 30, 9, 10, 0}},
    {3, {0, 24, 10, 30, 38, 10, 0}, {1, 4, 0, 30, 9, 10, 0}},
    {4, {0, 2, 10, 30, 14, 10, 0}, {1, 4, 0, 30, 9, 10, 0}},
    {5, {0, 16, 10, 30, 30, 10, 0}, {1, 4, 0, 30, 1, 10, 0}},
    {6, {0, 16, 10, 30, 30, 10, 0}, {1, 4, 5, 30, 1, 10, 0}},
    {7, {0, 16, 10, 30, 30, 10, 0}, {1, 4, 5, 30, 1, 10, 0}},
    {9, {0, 16, 10, 30, 30, 10, 0}, {1, 4, 5, 30, 1, 10, 0}},
    {10, {0, 16, 10, 30, 30, 10, 0}, {1, 4, 5, 30, 1, 10, 0}},
    {11, {0, 16, 10, 30, 30, 10, 0}, {1, 4, 5, 30, 1, 10, 0}},
    {12, {0, 16, 10, 30, 30, 10, 0}, {1, 4, 5, 30, 1, 10, 0}},
    {13, {0, 16, 10, 30, 30, 10, 0}, {1, 4, 5, 30, 1, 10, 0}},
};

TEST(DocumentFile, GoldenFileOfEveryVersionDifferenceReads) {
    for (const VersionCase& c : kVersions) {
        SCOPED_TRACE(c.version);
        CVexalDoc doc;
        LoadBytes(doc, docbytes::DocumentFile(GoldenDoc(c.version)));
        // Loading leaves the file's version in g_docVersion.
        EXPECT_EQ(g_docVersion, c.version);
        ASSERT_EQ(doc.GetPageCount(), 2);
        EXPECT_EQ(EffectOf(*doc.GetPage(0)), c.cutPage);
        EXPECT_EQ(EffectOf(*doc.GetPage(1)), c.rollPage);

        // Thumbnails from version 3 on.
        if (c.version >= 3) {
            EXPECT_TRUE(ThumbnailIs(*doc.GetPage(0), 3));
            EXPECT_TRUE(ThumbnailIs(*doc.GetPage(1), 9));
        }

        // The shapes, top first, with every field as a version-13 record would carry it.
        const CObjectLayer& layer = doc.GetPage(0)->GetLayer(1);
        ASSERT_EQ(layer.size(), 2u);
        // Shapes of every version are written back as version-13 records, so the 16 extra
        // rectangle bytes of files before version 7 must have been read past.
        EXPECT_EQ(ObjectRecord(*layer.front()), docbytes::ShapeRecord(kTop, 13));
        EXPECT_EQ(ObjectRecord(*layer.back()), docbytes::ShapeRecord(kBottom, 13));
        EXPECT_TRUE(doc.GetPage(1)->IsEmpty());

        // Run settings from version 10; before, the whole document plays by hand.
        const RunSettings expectedRun =
            c.version >= 10 ? RunSettings{3, 1, 1, 5, 20} : RunSettings{0, 0, 1, 1, 0};
        EXPECT_EQ(doc.GetRunSettings(), expectedRun);

        // Channel set from version 12.
        CChannelSet expectedChannels;
        if (c.version >= 12)
            expectedChannels.m_channels[0] = expectedChannels.m_channels[5] =
                expectedChannels.m_channels[239] = 1;
        EXPECT_EQ(doc.GetChannelSet(), expectedChannels);
        // Loading must not mark the document as changed.
        EXPECT_FALSE(doc.IsModified());
    }
}

TEST(DocumentFile, Version13IsWrittenByteForByte) {
    docbytes::Doc d = GoldenDoc(13);
    // Byte-for-byte writing needs this program's font table, since a foreign table is not written
    // back.
    d.fontTable = docbytes::OwnFontTable();
    d.channels = {0, 5, 239, 255};  // no stray byte: it would not be written again
    const std::vector<uint8_t> golden = docbytes::DocumentFile(d);
    CVexalDoc doc;
    LoadBytes(doc, golden);
    EXPECT_EQ(doc.ToBytes(), golden);

    // An older file is written in today's form.
    CVexalDoc old;
    LoadBytes(old, docbytes::DocumentFile(GoldenDoc(5)));
    docbytes::Doc upgraded = d;
    // The version-5 file had no channel list or run settings, so its rewrite carries the empty set
    // and the defaults; the roll page's in-speed comes out as 0, as the version-5 row of the table
    // expects.
    upgraded.channels = {255};
    upgraded.run[0] = 0, upgraded.run[1] = 0, upgraded.run[2] = 1, upgraded.run[3] = 1,
    upgraded.run[4] = 0;
    upgraded.pages[0].effect[1] = 16, upgraded.pages[1].effect[2] = 0;
    // Version 5 has thumbnails of its own.
    EXPECT_EQ(old.ToBytes(), docbytes::DocumentFile(upgraded));
}

TEST(DocumentFile, DocumentBuiltInCodeSavesLoadsAndSavesTheSame) {
    CVexalDoc doc;
    CPageArray& pages = doc.GetPages();
    for (int i = 0; i < 3; ++i) pages.InsertNewPage(i);
    // Three pages, one of them crawl and one with a shape, with the flag set; the first save must
    // survive a load and a second save unchanged.
    pages.GetAt(1)->SetEffectType(PAGE_CRAWL);
    pages.GetAt(2)->InsertShape(CPoint(100, 60));
    // The third value of 2 is the last page index of three pages, and 999 is the highest last
    // value, as the clamping test shows.
    doc.GetRunSettings() = RunSettings{2, 1, 2, 100, 999};
    doc.GetChannelSet().m_bMapPageToChannel = 1;
    const std::vector<uint8_t> first = doc.ToBytes();

    CVexalDoc again;
    LoadBytes(again, first);
    EXPECT_EQ(again.GetRunSettings(), doc.GetRunSettings());
    EXPECT_EQ(again.GetChannelSet(), doc.GetChannelSet());
    EXPECT_EQ(again.ToBytes(), first);
}

struct RefusedCase {
    const char* name;
    std::vector<uint8_t> bytes;
};

std::vector<RefusedCase> RefusedHeaders() {
    std::vector<uint8_t> badSignature = docbytes::DocumentFile(GoldenDoc(13));
    // Byte 0 is the signature's length, so byte 5 changes one character inside the signature text.
    badSignature[5] ^= 0x20;
    Bytes longPrefix;  // a signature announced as 4 GB long
    longPrefix.U8(0xFF).U8(0xFF).U8(0xFF).I32(-2).Fill(64, 'x');
    Bytes shortPrefix;
    // A stray length byte of 37 sits in front of a whole header, so the signature is read from the
    // wrong place.
    shortPrefix.U8(37).Add(docbytes::Header(13));
    // Versions 1, 14 and -7 lie outside 2 to 13, the range the golden test reads; Header stores
    // the version added to a fixed number.
    return {
        {"version 1", Bytes().Add(docbytes::Header(1)).Add(docbytes::ForeignFontTable()).I32(0).b},
        {"version 14",
         Bytes().Add(docbytes::Header(14)).Add(docbytes::ForeignFontTable()).I32(0).b},
        {"version -7", Bytes().Add(docbytes::Header(-7)).I32(0).I32(0).b},
        {"bad magic",
         Bytes().Add(docbytes::Header(13, 710921)).I32(0).U8(255).Fill(20, 0).I32(0).b},
        {"bad signature", badSignature},
        {"long signature prefix", longPrefix.b},
        {"short signature prefix", shortPrefix.b},
        {"empty file", {}},
    };
}

TEST(DocumentFile, RefusedHeadersThrowTheFormatError) {
    for (const RefusedCase& c : RefusedHeaders()) {
        CVexalDoc doc;
        try {
            LoadBytes(doc, c.bytes);
            ADD_FAILURE() << c.name << " was read";
        } catch (const platform::ArchiveException& e) {
            // Every non-empty case must fail with badIndex; for the empty file only the throw is
            // required.
            if (!c.bytes.empty()) {
                EXPECT_EQ(e.cause(), platform::ArchiveException::badIndex) << c.name;
            }
        }
        // A refused header must add no page.
        EXPECT_EQ(doc.GetPageCount(), 0) << c.name;
    }
}

// A target document with pages, run settings and channels of its own.
void FillTarget(CVexalDoc& doc) {
    LoadBytes(doc, docbytes::DocumentFile(GoldenDoc(13)));
    // Run settings and a channel the test files never hold, so that a load which touched them
    // would show in the bytes.
    doc.GetRunSettings() = RunSettings{1, 0, 1, 2, 3};
    doc.GetChannelSet() = CChannelSet{};
    doc.GetChannelSet().m_channels[77] = 1;
}

std::vector<RefusedCase> CraftedFiles() {
    const std::vector<uint8_t> good = docbytes::DocumentFile(GoldenDoc(13));
    // Header, foreign font table, the five channel bytes and the 20 bytes of run settings come
    // before the page count.
    const size_t pagesAt =
        docbytes::Header(13).size() + docbytes::ForeignFontTable().size() + 5 + 20;
    // The page count's 4 bytes and the first page's seven effect values of 28 bytes come before
    // its thumbnail.
    const size_t thumbAt = pagesAt + 4 + 28;

    std::vector<uint8_t> countPastEnd = good;
    // The low two bytes of the little-endian count become 0x03E8, that is 1000 pages.
    countPastEnd[pagesAt] = 0xE8, countPastEnd[pagesAt + 1] = 0x03;  // 1000 pages
    std::vector<uint8_t> hugeCount = good;
    // Setting the top byte to 0x7F makes the count at least 0x7F000000.
    hugeCount[pagesAt + 3] = 0x7F;
    // Only 1000 of the thumbnail's 21600 bytes remain.
    std::vector<uint8_t> truncatedThumb(good.begin(), good.begin() + thumbAt + 1000);
    // Drops the 0 that ends the last page's object stream.
    std::vector<uint8_t> noEnd(good.begin(), good.end() - 1);
    // The texture path of the top shape claims more bytes than the file holds.
    docbytes::Doc longPath = GoldenDoc(13);
    longPath.pages.resize(1);
    longPath.pages[0].shapes = {kTop};
    std::vector<uint8_t> pathPastEnd = docbytes::DocumentFile(longPath);
    // type, base record, shape attribute, face fill, the border's two colours
    const size_t pathAt = thumbAt + docbytes::kThumbCells * 2 + 1 + 24 + 8 + 13 + 8;
    EXPECT_EQ(pathPastEnd[pathAt], kTop.texture.size());
    // 200 is more than the bytes left after this length byte in the one-page file.
    pathPastEnd[pathAt] = 200;
    docbytes::Doc noChannelEnd = GoldenDoc(13);
    noChannelEnd.channels = std::vector<uint8_t>(50, 3);
    noChannelEnd.pages.clear();
    std::vector<uint8_t> channelsRunOut = docbytes::DocumentFile(noChannelEnd);
    // The 24 bytes are the run settings and the page count, so the file ends inside 50 channel
    // bytes that have no closing 255.
    channelsRunOut.resize(channelsRunOut.size() - 24);
    return {
        {"page count past the end", countPastEnd},
        {"huge page count", hugeCount},
        {"truncated thumbnail", truncatedThumb},
        {"no end of the last object stream", noEnd},
        {"string length past the end", pathPastEnd},
        {"channel bytes without end", channelsRunOut},
        {"font count past the end",
         Bytes().Add(docbytes::Header(13)).I32(0x10000000).Fill(60, 0).b},
    };
}

TEST(DocumentFile, CraftedFilesAreRefusedAndAFailedInsertChangesNothing) {
    for (const RefusedCase& c : CraftedFiles()) {
        CVexalDoc doc;
        FillTarget(doc);
        const std::vector<uint8_t> before = doc.ToBytes();
        // Inserting at index 1 into a filled document must throw and leave its pages, run settings
        // and channels as they were.
        EXPECT_THROW(LoadBytes(doc, c.bytes, 1), platform::ArchiveException) << c.name;
        EXPECT_EQ(doc.ToBytes(), before) << c.name;
    }
}

TEST(DocumentFile, OutOfRangeValuesAreClampedOnLoad) {
    docbytes::Doc d = GoldenDoc(13);
    // In- and out-effects of 500 and -3 both become 0, and page type 9 becomes PAGE_CUT.
    d.pages[0].effect[1] = 500;  // no such transition: a cut
    d.pages[0].effect[4] = -3;
    d.pages[1].effect[0] = 9;  // no such page type
    CVexalDoc doc;
    LoadBytes(doc, docbytes::DocumentFile(d));
    EXPECT_EQ(doc.GetPage(0)->GetEffect().inEffect, 0);
    EXPECT_EQ(doc.GetPage(0)->GetEffect().outEffect, 0);
    EXPECT_EQ(doc.GetPage(1)->GetEffect().type, PAGE_CUT);

    // The run settings are clamped to the pages read.
    docbytes::Doc file = GoldenDoc(13);
    // Two pages were read: 9 and -4 become 0, 7 becomes 1 (the last page index), 0 becomes 1, and
    // 5000 becomes 999.
    file.run[0] = 9, file.run[1] = -4, file.run[2] = 7, file.run[3] = 0, file.run[4] = 5000;
    CVexalDoc read;
    LoadBytes(read, docbytes::DocumentFile(file));
    EXPECT_EQ(read.GetRunSettings(), (RunSettings{0, 0, 1, 1, 999}));
}

TEST(DocumentFile, InsertingPutsPagesAtTheIndexAndTakesTheFilesSettings) {
    CVexalDoc doc;
    FillTarget(doc);
    CPage* first = doc.GetPage(0);
    CPage* second = doc.GetPage(1);

    docbytes::Doc other = GoldenDoc(13);
    other.channels = {254, 255};
    other.run[0] = 4;
    // The file's two pages go in at index 1, so the target's second page moves to index 3.
    LoadBytes(doc, docbytes::DocumentFile(other), 1);
    ASSERT_EQ(doc.GetPageCount(), 4);
    EXPECT_EQ(doc.GetPage(0), first);
    EXPECT_EQ(doc.GetPage(3), second);
    EXPECT_EQ(doc.GetPage(1)->GetLayer(1).size(), 2u);
    // The run settings come from the file unchanged, even though the document now has four pages.
    EXPECT_EQ(doc.GetRunSettings(), (RunSettings{4, 1, 1, 5, 20}));
    CChannelSet mapped;
    mapped.m_bMapPageToChannel = 1;
    // The file's list of 254 and 255 replaces the target's channel 77 with a set in which only
    // m_bMapPageToChannel is on.
    EXPECT_EQ(doc.GetChannelSet(), mapped);

    // A version-9 file keeps the channel set and plays the whole document by hand.
    LoadBytes(doc, docbytes::DocumentFile(GoldenDoc(9)), 0);
    EXPECT_EQ(doc.GetPageCount(), 6);
    // A version-9 file has no channel list, so the set stays; its default run settings put the
    // third value at 5, the last index of the six pages.
    EXPECT_EQ(doc.GetRunSettings(), (RunSettings{0, 0, 5, 1, 0}));
    EXPECT_EQ(doc.GetChannelSet(), mapped);
}

}  // namespace
