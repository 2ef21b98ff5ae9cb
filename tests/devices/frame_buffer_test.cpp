/*
 * Tests the shared frame-buffer base behaviour through BaseDevice, a null-device subclass whose
 * only change is to count SetScrollSpeed calls before forwarding them to the base. Each test
 * builds a fresh device, so no state carries from one test to the next. The tests check that
 * fields start at zero, that pixel addresses step by pitch, and how a scroll restarts after a
 * stop. They also check the base scroll-ring answers, field parity and the first-row-first line
 * move.
 */
#include "devices/frame_buffer.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "devices/null_frame_buffer.h"

namespace {

// The base behaviour through a device that overrides none of it.
class BaseDevice : public CNullFrameBuffer {
public:
    // Counts calls that reach the override, so a test can tell whether StartScroll resets the
    // speed through the virtual setter rather than by writing the fields directly.
    int speedCalls = 0;
    void SetScrollSpeed(int step, int delay) override {
        ++speedCalls;
        CFrameBuffer::SetScrollSpeed(step, delay);
    }
};

TEST(FrameBuffer, FieldsStartAtZero) {
    BaseDevice device;
    const CFrameBuffer& base = device;
    EXPECT_EQ(base.m_nFieldParity, 0);
    EXPECT_EQ(base.m_pSource, nullptr);
    EXPECT_EQ(base.m_pBackBuffer, nullptr);
    EXPECT_EQ(base.m_bOpened, 0);
    EXPECT_EQ(base.m_bOutputRunning, 0);
    EXPECT_EQ(base.m_pFrameMemory, nullptr);
    EXPECT_EQ(base.m_nWidth, 0);
    EXPECT_EQ(base.m_nPitch, 0);
    EXPECT_EQ(base.m_bScrolling, 0);
    EXPECT_EQ(base.m_nScrollLength, 0);
    EXPECT_EQ(base.m_nScrollPos, 0);
}

TEST(FrameBuffer, PixelAddressStepsByPitchNotWidth) {
    BaseDevice device;
    ASSERT_EQ(device.OpenSize(720, 486), 1);
    device.m_nPitch = 1024;  // a board whose memory lines are wider than the frame
    EXPECT_EQ(device.GetPixelAddress(0, 1) - device.GetPixelAddress(0, 0), 1024);
    // Worked: with pitch 1024, pixel (3, 2) lies 3 + 2 * 1024 = 2051 DWORDs past the frame start,
    // not 3 + 2 * 720.
    EXPECT_EQ(device.GetPixelAddress(3, 2), device.m_pFrameMemory + 3 + 2 * 1024);
}

TEST(FrameBuffer, StartScrollAfterAFinishedScrollStartsAfresh) {
    BaseDevice device;
    device.StartScroll(1);
    device.SetScrollSpeed(8, 2);
    device.ResumeScroll();
    device.SetScrollPause(1);
    EXPECT_EQ(device.CommitScrollLine(), 1);
    EXPECT_EQ(device.CommitScrollLine(), 2);
    // The position is set by hand so the stop and the later restart act on a scroll that has
    // moved.
    device.m_nScrollPos = 2;
    device.StopScroll();
    EXPECT_EQ(device.m_bScrolling, 0);

    device.speedCalls = 0;
    // After a stop, StartScroll must clear the direction, length, position, running and pause
    // flags and the speed. It must route the speed reset through the overridden setter exactly
    // once.
    device.StartScroll(0);
    EXPECT_EQ(device.m_nScrollDir, 0);
    EXPECT_EQ(device.GetScrollLength(), 0);
    EXPECT_EQ(device.GetScrollPosition(), 0);
    EXPECT_EQ(device.m_bScrolling, 0);
    EXPECT_EQ(device.m_bScrollPaused, 0);
    EXPECT_EQ(device.m_nScrollStep, 0);
    EXPECT_EQ(device.m_nScrollDelay, 0);
    EXPECT_EQ(device.speedCalls, 1);  // the speed goes through the device's own setter
    // The length restarted at zero, so the first commit after the restart counts from 1 again.
    EXPECT_EQ(device.CommitScrollLine(), 1);
}

TEST(FrameBuffer, BaseScrollGroupReportsNoRingAndOrigin) {
    BaseDevice device;
    ScrollPoint p{5, 6};
    // The base has no ring: it writes the origin into the caller's point, returns that same
    // pointer, and reports no write address and no room.
    EXPECT_EQ(device.GetScrollWritePos(&p), &p);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    EXPECT_EQ(device.GetScrollWriteAddress(), nullptr);
    EXPECT_EQ(device.GetScrollSpace(), 0);
}

TEST(FrameBuffer, FieldParityToggles) {
    BaseDevice device;
    EXPECT_EQ(device.ToggleFieldParity(), 1);
    EXPECT_EQ(device.GetFieldParity(), 1);
    EXPECT_EQ(device.ToggleFieldParity(), 0);
}

TEST(FrameBuffer, MoveSourceLinesCopiesFirstRowFirstWithThePitch) {
    BaseDevice device;
    device.m_nPitch = 8;
    std::vector<DWORD> image(8 * 6);
    // Each pixel holds its own index, row * 8 + column, so a moved value shows where it came from.
    // For example, (1, 0) holds 1 and lands at index 3 * 8 + 4.
    std::iota(image.begin(), image.end(), 0u);
    device.SetSourceImage(image.data());
    // Two rows of three pixels from (1, 0) to (4, 3).
    device.MoveSourceLines(4, 3, 3, 2, 1, 0);
    EXPECT_EQ(image[3 * 8 + 4], 1u);
    EXPECT_EQ(image[3 * 8 + 6], 3u);
    EXPECT_EQ(image[4 * 8 + 4], 9u);
    EXPECT_EQ(image[4 * 8 + 7], 4 * 8 + 7u);  // outside the width: untouched
    // Overlapping downwards, first row first: the first row repeats.
    std::iota(image.begin(), image.end(), 0u);
    // Copy of a 2-wide, 3-high block from (0, 0) to (0, 1). Row 0 goes to row 1 first, and that
    // copy then feeds row 2 and row 3, so column 0 of rows 1 to 3 ends up holding 0.
    device.MoveSourceLines(0, 1, 2, 3, 0, 0);
    for (int row = 1; row <= 3; ++row) EXPECT_EQ(image[row * 8], 0u) << row;
}

}  // namespace
