// The channel set's byte form: channels, the map flag, skipped bytes, the empty set and
// input that ends before the terminator.
#include <gtest/gtest.h>

#include <vector>

#include "model/channel_set.h"
#include "platform/byte_stream.h"
#include "platform/fw_archive.h"

namespace {

// Writes the set through a storing archive into memory and answers the bytes; the const_cast is
// needed because Serialize is one non-const method for both directions.
std::vector<uint8_t> Store(const CChannelSet& set) {
    platform::MemoryStream stream;
    platform::FwArchive ar(stream, platform::FwArchive::store);
    const_cast<CChannelSet&>(set).Serialize(ar);
    return stream.Bytes();
}

// Loads with the version; answers the bytes left after the set.
uint64_t Load(CChannelSet& set, const std::vector<uint8_t>& bytes, int version = 13) {
    platform::MemoryView view(bytes);
    platform::FwArchive ar(view, platform::FwArchive::load);
    ar.SetVersion(version);
    set.Serialize(ar);
    return ar.BytesLeft();
}

// Builds a set by marking each listed channel with 1 and setting the map flag; the case tables
// below are written with it.
CChannelSet SetOf(std::vector<int> channels, bool map = false) {
    CChannelSet set;
    for (int ch : channels) set.m_channels[ch] = 1;
    set.m_bMapPageToChannel = map;
    return set;
}

struct StoreCase {
    const char* name;
    CChannelSet set;
    std::vector<uint8_t> bytes;
};

// The stored form, as the cases show it: channels in ascending order whatever order they were
// marked in, then 255; with the map flag set, only 254 and 255 are written and the channels are
// dropped; an empty set is just 255.
TEST(ChannelSet, StoresChannelsInOrderOrTheMapFlag) {
    const StoreCase cases[] = {
        {"channels", SetOf({239, 0, 5}), {0, 5, 239, 255}},
        {"map wins over channels", SetOf({1, 2}, true), {254, 255}},
        {"empty", SetOf({}), {255}},
        {"every channel", SetOf({}), {}},
    };
    for (const StoreCase& c : cases) {
        CChannelSet set = c.set;
        std::vector<uint8_t> expected = c.bytes;
        // An empty expected list marks the every-channel case, whose bytes are built here: every
        // channel from 0 up, then 255.
        if (expected.empty()) {  // every channel
            for (int ch = 0; ch < CChannelSet::kChannelCount; ++ch) {
                set.m_channels[ch] = 1;
                expected.push_back(static_cast<uint8_t>(ch));
            }
            expected.push_back(255);
        }
        EXPECT_EQ(Store(set), expected) << c.name;
    }
}

struct LoadCase {
    const char* name;
    std::vector<uint8_t> bytes;
    CChannelSet expected;
    uint64_t left;
};

// Loading stops at 255 and leaves later bytes unread, so {0, 5, 239, 255, 7} leaves 1; bytes such
// as 240, 250 and 253 are skipped.
TEST(ChannelSet, LoadReplacesTheWholeSetAndStopsAtTheTerminator) {
    const LoadCase cases[] = {
        {"channels", {0, 5, 239, 255, 7}, SetOf({0, 5, 239}), 1},
        {"map flag", {254, 255}, SetOf({}, true), 0},
        {"stray bytes skipped", {3, 250, 240, 253, 4, 255}, SetOf({3, 4}), 0},
        {"empty", {255, 1, 2}, SetOf({}), 2},
    };
    for (const LoadCase& c : cases) {
        // A set that held channels and the map flag before.
        CChannelSet set = SetOf({1, 100, 200}, true);
        EXPECT_EQ(Load(set, c.bytes), c.left) << c.name;
        EXPECT_EQ(set, c.expected) << c.name;
    }
}

// Each input lacks its 255: nothing at all, channels only, the map marker only, and 100000 skipped
// bytes; after the throw, the earlier set must be as it was.
TEST(ChannelSet, InputEndingBeforeTheTerminatorThrowsAndChangesNothing) {
    for (const std::vector<uint8_t>& bytes :
         {std::vector<uint8_t>{}, {0, 5}, {254}, std::vector<uint8_t>(100000, 250)}) {
        CChannelSet set = SetOf({7});
        EXPECT_THROW(Load(set, bytes), platform::ArchiveException);
        EXPECT_EQ(set, SetOf({7}));
    }
}

TEST(ChannelSet, DocumentsBeforeVersion12ReadNothingAndGiveAnEmptySet) {
    CChannelSet set = SetOf({9}, true);
    // Version 11 consumes neither byte (2 are left), yet it still clears channel 9 and the map
    // flag.
    EXPECT_EQ(Load(set, {0, 255}, 11), 2u);
    EXPECT_EQ(set, CChannelSet{});
}

TEST(ChannelSet, StoreAndLoadRoundTrip) {
    const CChannelSet original = SetOf({0, 17, 128, 239});
    CChannelSet read;
    Load(read, Store(original));
    EXPECT_EQ(read, original);
    CChannelSet copy;
    // Assign carries the map flag along with the channels.
    copy.Assign(SetOf({2}, true));
    EXPECT_EQ(copy, SetOf({2}, true));
}

}  // namespace
