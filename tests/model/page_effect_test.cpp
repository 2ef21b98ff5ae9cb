/*
 * Tests CPageEffect's record layout, the conversion of records stored by older document versions,
 * and ChangeType. ReadRecord writes seven 32-bit ints through a store archive, rewinds the stream
 * and lets Serialize read them back under a chosen version. Each case can therefore state the
 * stored values and the fields it expects after conversion. The fields go in the order type,
 * inEffect, inSpeed, hold, outEffect, outSpeed, extra, which is the order of both the aggregate
 * initialisers and the got array below.
 */
#include "model/page_effect.h"

#include <gtest/gtest.h>

#include "platform/byte_stream.h"
#include "platform/fw_archive.h"

namespace {

// Writes the seven fields as a document of the version would hold them and reads them back.
CPageEffect ReadRecord(int version, std::array<int32_t, 7> fields) {
    platform::MemoryStream stream;
    {
        platform::FwArchive out(stream, platform::FwArchive::store);
        for (int32_t f : fields) out.WriteInt(f);
        out.Flush();
    }
    stream.Seek(0);
    platform::FwArchive in(stream, platform::FwArchive::load);
    in.SetVersion(version);
    CPageEffect e;
    e.Serialize(in);
    return e;
}

TEST(PageEffect, DefaultsAndRecordLayout) {
    CPageEffect e;
    EXPECT_EQ(e.type, PAGE_CUT);
    EXPECT_EQ(e.inSpeed, 10);
    EXPECT_EQ(e.hold, 30);
    EXPECT_EQ(e.outSpeed, 10);
    e = CPageEffect{PAGE_REVEAL, 17, 12, 40, 33, 8, 5};
    platform::MemoryStream stream;
    platform::FwArchive out(stream, platform::FwArchive::store);
    e.Serialize(out);
    out.Flush();
    // 28 bytes, four per field in field order with the low byte first, e.g. inEffect 17 as 17, 0,
    // 0, 0.
    const std::vector<uint8_t> expected = {3, 0, 0,  0, 17, 0, 0, 0, 12, 0, 0, 0, 40, 0,
                                           0, 0, 33, 0, 0,  0, 8, 0, 0,  0, 5, 0, 0,  0};
    EXPECT_EQ(stream.Bytes(), expected);
    const CPageEffect back = ReadRecord(13, {3, 17, 12, 40, 33, 8, 5});
    EXPECT_TRUE(back.Equals(e));
}

struct UpgradeCase {
    int version;
    std::array<int32_t, 7> stored;
    std::array<int32_t, 7> read;
};

TEST(PageEffect, OlderDocumentsAreConverted) {
    // In the first v3 case, in-effect 0 gets 24 added, then the v4 rule gives (24 - 24) mod 48 + 8
    // = 8; 40 becomes 64 and then 48. For v4, 30 gives 6 + 8 = 14 and 80 gives 56 mod 48 + 8 = 16.
    // In the range checks, 199 is kept while 200, 250 and -3 read as 0, and an INT32_MIN speed
    // ends at 0.
    const UpgradeCase cases[] = {
        // v3: +24 first, then the v4 renumbering.
        {3, {0, 0, 10, 30, 0, 10, 0}, {0, 8, 10, 30, 8, 10, 0}},
        {3, {0, 40, 10, 30, 1, 10, 0}, {0, 48, 10, 30, 9, 10, 0}},
        // v4: 0 and 8 become 0, 16 becomes 2, others e - 24 modulo 48 plus 8.
        {4, {0, 16, 10, 30, 30, 10, 0}, {0, 2, 10, 30, 14, 10, 0}},
        {4, {0, 8, 10, 30, 0, 10, 0}, {0, 0, 10, 30, 0, 10, 0}},
        {4, {0, 80, 10, 30, 5, 10, 0}, {0, 16, 10, 30, 13, 10, 0}},
        // v4 roll and crawl pages take their fixed in-effect and lose 10 of speed.
        {4, {PAGE_ROLL, 30, 25, 30, 0, 10, 0}, {PAGE_ROLL, 4, 15, 30, 0, 10, 0}},
        {4, {PAGE_CRAWL, 30, 5, 30, 0, 10, 0}, {PAGE_CRAWL, 5, 0, 30, 0, 10, 0}},
        // v5: ids stay, strip speeds drop by 10 (not below 0).
        {5, {PAGE_ROLL, 4, 5, 30, 1, 10, 0}, {PAGE_ROLL, 4, 0, 30, 1, 10, 0}},
        {5, {PAGE_CUT, 30, 5, 30, 16, 10, 0}, {PAGE_CUT, 30, 5, 30, 16, 10, 0}},
        // v6 and later are read unchanged.
        {6, {PAGE_ROLL, 4, 5, 30, 1, 10, 0}, {PAGE_ROLL, 4, 5, 30, 1, 10, 0}},
        // Values playout has no meaning for read as a cut.
        {13, {7, 250, 10, 30, -3, 10, 0}, {PAGE_CUT, 0, 10, 30, 0, 10, 0}},
        {13, {-1, 199, 10, 30, 200, 10, 0}, {PAGE_CUT, 199, 10, 30, 0, 10, 0}},
        {4, {PAGE_ROLL, -100, INT32_MIN, 30, -30, 10, 0}, {PAGE_ROLL, 4, 0, 30, 26, 10, 0}},
    };
    for (const UpgradeCase& c : cases) {
        const CPageEffect e = ReadRecord(c.version, c.stored);
        const std::array<int32_t, 7> got = {e.type,      e.inEffect, e.inSpeed, e.hold,
                                            e.outEffect, e.outSpeed, e.extra};
        // The message names the version and the stored in-effect, which tells the cases apart.
        EXPECT_EQ(got, c.read) << "version " << c.version << " in " << c.stored[1];
    }
}

TEST(PageEffect, TruncatedRecordThrowsAndKeepsTheOldValues) {
    // 27 bytes, one short of the 28 a full record takes.
    platform::MemoryStream stream(std::vector<uint8_t>(27, 1));
    platform::FwArchive in(stream, platform::FwArchive::load);
    CPageEffect e;
    EXPECT_THROW(e.Serialize(in), platform::ArchiveException);
    // Equal to a fresh default means no field is assigned from a partial record.
    EXPECT_TRUE(e.Equals(CPageEffect{}));
}

TEST(PageEffect, TypeChangeTable) {
    struct Case {
        CPageEffect before;
        int type;
        bool changed;
        CPageEffect after;
    };
    const Case cases[] = {
        {{PAGE_ROLL, 4, 60, 30, 1, 10, 0}, PAGE_CUT, true, {PAGE_CUT, 0, 10, 30, 0, 10, 0}},
        {{PAGE_CUT, 0, 10, 30, 0, 10, 0}, PAGE_ROLL, true, {PAGE_ROLL, 4, 60, 30, 1, 10, 0}},
        {{PAGE_CUT, 9, 20, 30, 7, 10, 0}, PAGE_CRAWL, true, {PAGE_CRAWL, 5, 60, 30, 1, 10, 0}},
        {{PAGE_CRAWL, 5, 60, 30, 1, 10, 0}, PAGE_REVEAL, true, {PAGE_REVEAL, 0, 10, 30, 0, 10, 0}},
        {{PAGE_CUT, 9, 20, 30, 7, 10, 0}, PAGE_REVEAL, true, {PAGE_REVEAL, 9, 10, 30, 7, 10, 0}},
        {{PAGE_ROLL, 4, 33, 30, 1, 10, 0}, PAGE_ROLL, false, {PAGE_ROLL, 4, 33, 30, 1, 10, 0}},
    };
    // Moving to roll or crawl sets that type's in-effect (4 or 5), in speed 60 and out-effect 1.
    // Moving to cut, or from a strip type to reveal, resets them to 0, 10 and 0. Cut to reveal
    // keeps both effects and only resets the speed to 10. Hold and out speed are never touched,
    // and asking for the current type returns false and changes nothing.
    for (const Case& c : cases) {
        CPageEffect e = c.before;
        EXPECT_EQ(e.ChangeType(c.type), c.changed);
        EXPECT_TRUE(e.Equals(c.after)) << "to type " << c.type;
    }
}

}  // namespace
