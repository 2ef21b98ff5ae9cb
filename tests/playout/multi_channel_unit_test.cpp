// The multi-channel mixer's command bytes over a fake line, and its thumbnails.
#include <gtest/gtest.h>

#include "fake_serial_line.h"
#include "memory_frame_buffer.h"
#include "model/channel_set.h"
#include "playout/multi_channel_unit.h"

namespace {

using Bytes = std::vector<uint8_t>;

class MultiChannelTest : public ::testing::Test {
protected:
    // Takes the bytes written so far and clears them, so each expectation covers only what
    // happened since the previous call.
    Bytes Written() {
        Bytes b = shared->written;
        shared->written.clear();
        return b;
    }
    void Open() { unit.Open(std::make_unique<FakeSerialLine>(shared)); }

    std::shared_ptr<FakeSerialLine::Shared> shared = std::make_shared<FakeSerialLine::Shared>();
    CMultiChannelUnit unit;
};

// Marks the listed channel indices as enabled. `map` sets m_bMapPageToChannel.
CChannelSet Channels(std::initializer_list<int> on, bool map = false) {
    CChannelSet set;
    for (int c : on) set.m_channels[c] = 1;
    set.m_bMapPageToChannel = map;
    return set;
}

// Opening with three channels writes one pair of three-byte commands per channel. Channel numbers
// on the line are one more than their indices: selecting {0, 2} writes 1 and 3. Selecting the same
// set again, with the map flag, writes nothing. TakeToChannel(1) addresses channel 2, while 3 and
// -1 are out of range for three channels and write nothing. Raising the count to 4 writes commands
// for the new channel only.
TEST_F(MultiChannelTest, OpenSelectReleaseAndTakeSendTheirCommands) {
    unit.SetChannelCount(3);
    Open();
    EXPECT_EQ(Written(), (Bytes{0, 16, 1, 0, 18, 1, 0, 16, 2, 0, 18, 2, 0, 16, 3, 0, 18, 3}));
    unit.SelectChannels(Channels({0, 2}));
    EXPECT_EQ(Written(), (Bytes{0x00, 0x13, 0x01, 0x00, 0x13, 0x03}));
    EXPECT_TRUE(unit.ThumbnailsChanged());
    unit.SelectChannels(Channels({0, 2}, true));
    EXPECT_TRUE(Written().empty());
    unit.ReleaseAll();
    EXPECT_EQ(Written(), (Bytes{0, 18, 1, 0, 18, 2, 0, 18, 3}));
    // The drain count is cumulative since Open; one is expected by this point.
    EXPECT_EQ(shared->drains, 1);
    unit.TakeToChannel(1);
    EXPECT_EQ(Written(), (Bytes{0, 19, 2, 0, 18, 2}));
    unit.TakeToChannel(3);
    unit.TakeToChannel(-1);
    EXPECT_TRUE(Written().empty());
    unit.SetChannelCount(4);
    EXPECT_EQ(Written(), (Bytes{0, 16, 4, 0, 18, 4}));
    unit.Close();
    EXPECT_EQ(unit.GetChannelCount(), 0);
}

// Without Open, nothing is written, and a capture does not mark the thumbnails as changed.
TEST_F(MultiChannelTest, ClosedUnitSendsNothing) {
    unit.SetChannelCount(3);
    unit.SelectChannels(Channels({0, 1, 2}));
    unit.ReleaseAll();
    unit.TakeToChannel(0);
    unit.CaptureThumbnails(Channels({0}));
    EXPECT_TRUE(shared->written.empty());
    EXPECT_FALSE(unit.ThumbnailsChanged());
}

// Each colour is packed into five bits at shifts 10, 5 and 0, so 128 becomes 16 in each field.
TEST(ChannelThumbnail, HalfAlphaWhiteIsGreyOverBlack) {
    // 255 * 128 / 255 = 128 -> five bits 16 in each channel.
    std::vector<uint32_t> frame(40 * 30, 0x80FFFFFFu);
    std::vector<uint16_t> out(4 * 3);
    ScaleThumbnail(frame.data(), 40, 30, 40, 4, 3, out.data());
    for (uint16_t p : out) EXPECT_EQ(p, (16 << 10) | (16 << 5) | 16);
}

// Red lands in bits 10–14 (0x7C00) and blue in bits 0–4 (0x001F). Index 0 is the first stored row,
// which is the frame's bottom.
TEST(ChannelThumbnail, RowsAreBottomUpAndColoursPacked) {
    // Top half opaque red, bottom half opaque blue.
    std::vector<uint32_t> frame(4 * 4);
    for (int i = 0; i < 16; ++i) frame[i] = i < 8 ? 0xFFFF0000u : 0xFF0000FFu;
    std::vector<uint16_t> out(2 * 2);
    ScaleThumbnail(frame.data(), 4, 4, 4, 2, 2, out.data());
    EXPECT_EQ(out[0], 0x001F);  // first stored row is the bottom: blue
    EXPECT_EQ(out[2], 0x7C00);  // last stored row is the top: red
}

// Channels 0 and 2 end up with the same new thumbnail pair, while channel 1 keeps its previous
// one. The small image is expected at 120 × 90 and the large at 200 × 150.
TEST_F(MultiChannelTest, CaptureSharesOnePairAmongEnabledChannels) {
    MemoryFrameBuffer device(64, 48, 0);
    unit.SetDevice(&device);
    unit.SetChannelCount(3);
    Open();
    const auto before = unit.GetChannel(1).thumbs;
    unit.CaptureThumbnails(Channels({0, 2}));
    EXPECT_EQ(unit.GetChannel(0).thumbs, unit.GetChannel(2).thumbs);
    EXPECT_NE(unit.GetChannel(0).thumbs, before);
    EXPECT_EQ(unit.GetChannel(1).thumbs, before);
    EXPECT_EQ(unit.GetChannel(0).thumbs->small.size(), 120u * 90u);
    EXPECT_EQ(unit.GetChannel(0).thumbs->large.size(), 200u * 150u);
}

}  // namespace
