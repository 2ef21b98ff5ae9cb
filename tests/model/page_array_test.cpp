/*
 * Checks CPageArray's index rules for inserting, copying, deleting, writing and reading pages,
 * using each page's hold time as a marker of where it ended up. FillArray appends through
 * InsertNewPage at GetCount(), so an index equal to the count is a valid insert point, and Holds
 * reads the markers back in order. Written stores a page range into a memory stream and returns
 * its bytes. The read tests feed those bytes back through a load archive whose version is set to
 * 13 before reading.
 */
#include "model/page_array.h"

#include <gtest/gtest.h>

#include "model/page.h"
#include "model_fakes.h"
#include "platform/byte_stream.h"
#include "platform/fw_archive.h"

namespace {

// An array of n pages whose hold times are 0..n-1, so that their order shows.
void FillArray(CPageArray& pages, int n, int base = 0) {
    for (int i = 0; i < n; ++i) {
        // Inserting at GetCount() appends, the same position InsertPageCopy(6, ...) uses below on
        // a six-page array.
        pages.InsertNewPage(pages.GetCount());
        CPageEffect e;
        e.hold = base + i;
        pages[pages.GetCount() - 1]->SetEffect(e);
    }
}

std::vector<int> Holds(const CPageArray& pages) {
    std::vector<int> holds;
    for (int i = 0; i < pages.GetCount(); ++i) holds.push_back(pages[i]->GetEffect().hold);
    return holds;
}

TEST(PageArray, InsertCopyAndDeleteKeepTheOrder) {
    CPageArray pages;
    FillArray(pages, 3);
    CPageArray other;
    FillArray(other, 5, 10);
    // Copies other[2..4], both ends inclusive, to the front, so holds 12, 13 and 14 land before 0,
    // 1 and 2. The copy keeps its source's stamp but is owned by the receiving array.
    EXPECT_TRUE(pages.CopyPages(0, other, 2, 4));
    EXPECT_EQ(Holds(pages), (std::vector<int>{12, 13, 14, 0, 1, 2}));
    EXPECT_FALSE(pages[0]->StampDiffers(*other[2]));
    EXPECT_EQ(pages[0]->GetOwner(), &pages);
    EXPECT_TRUE(pages.InsertPageCopy(6, *other[0]));
    // DeletePages is inclusive too: from 12, 13, 14, 0, 1, 2, 10 it drops 13, 14 and 0.
    EXPECT_TRUE(pages.DeletePages(1, 3));
    EXPECT_EQ(Holds(pages), (std::vector<int>{12, 1, 2, 10}));

    struct BadRange {
        int first, last;
    };
    // pages holds 4, other 5.
    for (BadRange r : {BadRange{-1, 0}, BadRange{2, 1}, BadRange{0, 4}, BadRange{4, 4}}) {
        // A range fails if it starts below zero, ends before it starts or reaches the count (4
        // here). A failed call leaves the pages as they were, as the final count check shows.
        EXPECT_FALSE(pages.DeletePages(r.first, r.last));
    }
    for (BadRange r : {BadRange{-1, 0}, BadRange{2, 1}, BadRange{0, 5}, BadRange{5, 5}}) {
        // The same rule is checked against the source: other holds 5 pages, so a last index of 5
        // is out.
        EXPECT_FALSE(pages.CopyPages(0, other, r.first, r.last));
    }
    // Unlike a range end, an insert index may equal the count, so on this four-page array only 5
    // and -1 are rejected.
    EXPECT_FALSE(pages.CopyPages(5, other, 0, 0));
    EXPECT_FALSE(pages.InsertNewPage(5));
    EXPECT_FALSE(pages.InsertNewPage(-1));
    EXPECT_EQ(pages.GetCount(), 4);
}

std::vector<uint8_t> Written(const CPageArray& pages, int first, int last) {
    platform::MemoryStream stream;
    platform::FwArchive out(stream, platform::FwArchive::store);
    pages.WritePages(first, last, out);
    out.Flush();
    return stream.Bytes();
}

TEST(PageArray, ReadingAtAnIndexPutsTheFilePagesThere) {
    CPageArray source;
    FillArray(source, 2, 20);
    const std::vector<uint8_t> bytes = Written(source, 0, 1);

    CPageArray pages;
    FillArray(pages, 3);
    platform::MemoryStream stream(bytes);
    platform::FwArchive in(stream, platform::FwArchive::load);
    in.SetVersion(13);
    // Pages read are inserted before index 1, so the file's 20 and 21 sit between the original 0
    // and 1.
    pages.ReadPages(1, in);
    EXPECT_EQ(Holds(pages), (std::vector<int>{0, 20, 21, 1, 2}));
    EXPECT_EQ(pages[1]->GetOwner(), &pages);
    EXPECT_TRUE(pages[1]->StampDiffers(*pages[2])) << "every page read gets its own stamp";
}

TEST(PageArray, AnEmptyRangeWritesOnlyTheCount) {
    CPageArray pages;
    FillArray(pages, 2);
    // Last before first is written as an empty range: only the page count, zero, in four bytes.
    // DeletePages, by contrast, fails on such a range.
    EXPECT_EQ(Written(pages, 1, 0), (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST(PageArray, ABadFileInsertsNothing) {
    CPageArray source;
    FillArray(source, 3);
    std::vector<uint8_t> bytes = Written(source, 0, 2);
    // Each input breaks the read somewhere: a page missing its final byte, a count far larger than
    // the bytes that follow, and no count at all.
    const std::vector<std::vector<uint8_t>> bad = {
        std::vector<uint8_t>(bytes.begin(), bytes.end() - 1),  // truncated last page
        {0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0},                     // huge count
        {},                                                    // no count
    };
    for (const auto& b : bad) {
        CPageArray pages;
        FillArray(pages, 2);
        platform::MemoryStream stream(b);
        platform::FwArchive in(stream, platform::FwArchive::load);
        in.SetVersion(13);
        EXPECT_THROW(pages.Serialize(in), platform::ArchiveException);
        // Holds still 0, 1 means nothing is inserted unless the whole file reads.
        EXPECT_EQ(Holds(pages), (std::vector<int>{0, 1}));
    }
    // A negative count is a damaged file, not an empty one.
    CPageArray pages;
    FillArray(pages, 2);
    platform::MemoryStream stream(std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF});
    platform::FwArchive in(stream, platform::FwArchive::load);
    // No SetVersion here; the count alone must make the read fail.
    EXPECT_THROW(pages.Serialize(in), platform::ArchiveException);
    EXPECT_EQ(Holds(pages), (std::vector<int>{0, 1}));
}

}  // namespace
