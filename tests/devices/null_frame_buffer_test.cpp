/*
 * Tests CNullFrameBuffer, whose frame memory is an ordinary allocated block with no output
 * hardware behind it. OpenSize allocates width * height pixels with pitch equal to width and
 * chooses the standard and aspect from the size, while Open always yields the 720 x 486 frame. A
 * second open keeps the existing block. Close frees the block and may run repeatedly. Pacing,
 * scroll and hardware calls return at once without touching memory.
 */
#include "devices/null_frame_buffer.h"

#include <gtest/gtest.h>

#include "device_frame.h"

namespace {

struct OpenSizeCase {
    int width, height;
    int standard;
    double aspect;
};

// Names each parameter case by its size in gtest messages.
void PrintTo(const OpenSizeCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height;
}

class NullOpenSize : public ::testing::TestWithParam<OpenSizeCase> {};

TEST_P(NullOpenSize, GeometryFollowsTheSize) {
    const OpenSizeCase c = GetParam();
    CNullFrameBuffer device;
    ASSERT_EQ(device.OpenSize(c.width, c.height), 1);
    // Pitch equals width and the line count equals height, with rate 30. In these cases standard 0
    // is only 720 x 486, 576 and 480 lines give 1, and the other sizes give 2.
    EXPECT_EQ(FrameOf(device), (DeviceFrame{c.width, c.height, c.width, c.height, c.standard, 30}));
    EXPECT_DOUBLE_EQ(device.m_dAspect, c.aspect);
    EXPECT_EQ(device.m_nScanMode, 2);
    // The whole block is writable: last pixel of the last line.
    *device.GetPixelAddress(c.width - 1, c.height - 1) = 0xFF123456;
    EXPECT_EQ(device.m_pFrameMemory[c.width * c.height - 1], 0xFF123456u);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, NullOpenSize,
    ::testing::Values(OpenSizeCase{720, 486, 0, 4.0 / 3.0}, OpenSizeCase{720, 576, 1, 4.0 / 3.0},
                      OpenSizeCase{720, 480, 1, 4.0 / 3.0}, OpenSizeCase{960, 540, 2, 16.0 / 9.0},
                      OpenSizeCase{1920, 1080, 2, 16.0 / 9.0}, OpenSizeCase{1, 1, 2, 16.0 / 9.0}));

TEST(NullFrameBuffer, OpenGivesTheNtscFrameWhateverTheArguments) {
    CNullFrameBuffer device;
    EXPECT_EQ(device.m_bOpened, 0);
    EXPECT_EQ(device.m_pFrameMemory, nullptr);
    // Open's two arguments don't change the result: 5 and 9 still give the NTSC frame with
    // standard 0.
    ASSERT_EQ(device.Open(5, 9), 1);
    EXPECT_EQ(FrameOf(device), (DeviceFrame{720, 486, 720, 486, 0, 30}));
    EXPECT_DOUBLE_EQ(device.m_dAspect, 4.0 / 3.0);
    EXPECT_STREQ(device.GetClassName(), "CNullFrameBuffer");
}

TEST(NullFrameBuffer, SecondOpenKeepsTheBlockAndItsPixels) {
    CNullFrameBuffer device;
    ASSERT_EQ(device.Open(0, 0), 1);
    DWORD* block = device.m_pFrameMemory;
    block[1000] = 0x80FF0000;
    EXPECT_EQ(device.Open(0, 0), 1);
    // Once the device is open, OpenSize with another size still returns 1 but changes nothing: the
    // width stays 720 and the block keeps its pixels.
    EXPECT_EQ(device.OpenSize(960, 540), 1);
    EXPECT_EQ(device.m_pFrameMemory, block);
    EXPECT_EQ(device.m_nWidth, 720);
    EXPECT_EQ(block[1000], 0x80FF0000u);
}

TEST(NullFrameBuffer, CloseFreesAndCanRunTwice) {
    CNullFrameBuffer device;
    EXPECT_EQ(device.Close(), 1);  // closed: nothing to do
    ASSERT_EQ(device.Open(0, 0), 1);
    EXPECT_EQ(device.Close(), 1);
    EXPECT_EQ(device.m_bOpened, 0);
    EXPECT_EQ(device.m_pFrameMemory, nullptr);
    EXPECT_EQ(device.Close(), 1);
    // After a close, a new open must allocate again, because the old block was freed and the
    // pointer cleared.
    EXPECT_EQ(device.Open(0, 0), 1);  // reopens with a fresh block
    EXPECT_NE(device.m_pFrameMemory, nullptr);
}

TEST(NullFrameBuffer, DeletingAnOpenDeviceClosesIt) {
    // Under the address sanitizer a block left behind shows as a leak.
    auto device = std::make_unique<CNullFrameBuffer>();
    ASSERT_EQ(device->Open(0, 0), 1);
    // Destroying the device without an explicit Close must still free the block.
    device.reset();
}

TEST(NullFrameBuffer, FailedAllocationLeavesItClosed) {
    CNullFrameBuffer device;
    // Zero width or negative height fails, and the device stays closed with no block.
    EXPECT_EQ(device.OpenSize(0, 486), 0);
    EXPECT_EQ(device.OpenSize(720, -1), 0);
    EXPECT_EQ(device.m_bOpened, 0);
    EXPECT_EQ(device.m_pFrameMemory, nullptr);
}

TEST(NullFrameBuffer, PacingReturnsAtOnceWithNothing) {
    CNullFrameBuffer device;
    ASSERT_EQ(device.Open(0, 0), 1);
    // StartOutput returns 0 and leaves the running flag off, since there is no output to start.
    EXPECT_EQ(device.StartOutput(), 0);
    EXPECT_EQ(device.m_bOutputRunning, 0);
    // A paced loop that stops on a zero result ends on its first turn.
    int turns = 0;
    while (device.WaitVSync()) ++turns;
    EXPECT_EQ(turns, 0);
    EXPECT_EQ(device.SyncOnce(), 0);
    EXPECT_EQ(device.GetStatus(), 0);
    device.StopOutput();
    device.ResetVSync();
}

TEST(NullFrameBuffer, HasNoScrollRoomAndHardwareOperationsLeaveMemoryAlone) {
    CNullFrameBuffer device;
    ASSERT_EQ(device.Open(0, 0), 1);
    device.StartScroll(0);
    device.SetScrollSpeed(4, 1);
    EXPECT_EQ(device.GetScrollSpace(), 0);
    const DWORD source[4] = {1, 2, 3, 4};
    *device.GetPixelAddress(10, 10) = 7;
    // WriteRect, CopyRect, CopyRectAlt and SetDisplayStart do nothing on this device, so pixel
    // (10, 10) keeps its 7.
    device.WriteRect(10, 10, 0, 0, 2, 2, 2, source);
    device.CopyRect(10, 10, 2, 2, 0, 0);
    device.CopyRectAlt(10, 10, 2, 2, 0, 0);
    device.SetDisplayStart(5, 5);
    EXPECT_EQ(*device.GetPixelAddress(10, 10), 7u);
}

}  // namespace
