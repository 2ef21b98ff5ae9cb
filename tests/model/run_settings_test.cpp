// Run settings: the record and the clamps applied when a document is read.
#include <gtest/gtest.h>

#include "model/run_settings.h"
#include "platform/byte_stream.h"
#include "platform/fw_archive.h"

namespace {

TEST(RunSettings, RecordIsFiveIntsAndANegativeStartReadsAsZero) {
    platform::MemoryStream stream;
    {
        platform::FwArchive out(stream, platform::FwArchive::store);
        RunSettings written{3, -2, 7, 100, 999};
        written.Serialize(out);
    }
    EXPECT_EQ(stream.Bytes().size(), 20u);
    EXPECT_EQ(stream.Bytes()[4], 0xFE);
    stream.Seek(0);
    platform::FwArchive in(stream, platform::FwArchive::load);
    RunSettings read;
    read.Serialize(in);
    EXPECT_EQ(read, (RunSettings{3, 0, 7, 100, 999}));

    // A short record changes nothing.
    platform::MemoryView shortView(stream.Bytes().data(), 19);
    platform::FwArchive shortIn(shortView, platform::FwArchive::load);
    RunSettings kept{1, 1, 1, 1, 1};
    EXPECT_THROW(kept.Serialize(shortIn), platform::ArchiveException);
    EXPECT_EQ(kept, (RunSettings{1, 1, 1, 1, 1}));
}

TEST(RunSettings, ClampKeepsWhatTheRunSettingsPageAllows) {
    struct Case {
        RunSettings in;
        int pages;
        RunSettings out;
    };
    const Case cases[] = {
        {{0, 0, 1, 1, 0}, 2, {0, 0, 1, 1, 0}},  // in range: unchanged
        {{6, 0, 1, 1, 0}, 2, {0, 0, 1, 1, 0}},  // unknown mode
        {{-1, 0, 1, 1, 0}, 2, {0, 0, 1, 1, 0}},
        {{5, 0, 7, 1, 0}, 2, {5, 0, 1, 1, 0}},     // end past the last page
        {{2, 1, 0, 1, 0}, 2, {2, 0, 0, 1, 0}},     // start after end
        {{1, -3, -2, 0, -5}, 2, {1, 0, 0, 1, 0}},  // repeat 0, negative delay
        {{3, 9, 9, 101, 1000}, 2, {3, 1, 1, 100, 999}},
        {{0, 0, -1, 1, 0}, 0, {0, 0, 0, 1, 0}},  // no pages
    };
    for (const Case& c : cases) {
        RunSettings r = c.in;
        r.Clamp(c.pages);
        EXPECT_EQ(r, c.out) << c.in.mode << " " << c.in.start << " " << c.in.end;
    }
}

}  // namespace
