#include "platform/drivers/scan_out_ring.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using platform::drivers::ScanOut;
using platform::drivers::ScanOutRing;

// Fills the next field with its number; false when the ring had no buffer for it.
bool Record(ScanOutRing& ring, uint64_t field, std::set<const uint32_t*>* buffers = nullptr) {
    ScanOut* out = ring.Begin(4, 2, 0, field);
    if (!out) return false;
    out->pixels.assign(out->pixels.size(), static_cast<uint32_t>(field));
    if (buffers) buffers->insert(out->pixels.data());
    ring.Finish();
    return true;
}

std::vector<uint64_t> Fields(ScanOutRing& ring) {
    std::vector<uint64_t> seen;
    ring.Drain([&](const ScanOut& f) {
        EXPECT_EQ(f.pixels, std::vector<uint32_t>(8, static_cast<uint32_t>(f.field)));
        seen.push_back(f.field);
    });
    return seen;
}

// The field clock never waits for the reader and never allocates: a full ring leaves the
// field out and counts it, and the buffers read are handed out again.
TEST(ScanOutRing, AFullRingLeavesFieldsOutAndReusesItsBuffers) {
    ScanOutRing ring;
    ring.Reset(4, 2, 3);
    std::set<const uint32_t*> buffers;
    for (uint64_t f = 1; f <= 3; ++f) EXPECT_TRUE(Record(ring, f, &buffers));
    EXPECT_FALSE(Record(ring, 4));
    EXPECT_EQ(ring.Overruns(), 1u);
    EXPECT_EQ(Fields(ring), (std::vector<uint64_t>{1, 2, 3}));
    EXPECT_TRUE(Fields(ring).empty());
    for (uint64_t f = 5; f <= 7; ++f) EXPECT_TRUE(Record(ring, f, &buffers));
    EXPECT_EQ(buffers.size(), 3u);  // the same three buffers
    EXPECT_EQ(Fields(ring), (std::vector<uint64_t>{5, 6, 7}));
}

TEST(ScanOutRing, AFieldBegunButNotFinishedIsNotRead) {
    ScanOutRing ring;
    ring.Reset(4, 2, 2);
    EXPECT_TRUE(Record(ring, 1));
    ASSERT_NE(ring.Begin(4, 2, 0, 2), nullptr);
    EXPECT_EQ(Fields(ring), (std::vector<uint64_t>{1}));
}

}  // namespace
