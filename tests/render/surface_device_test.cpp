/*
 * Drives CArgbSurface::CopyToDevice against a fake device whose frame memory is a plain vector. It
 * checks placement and clipping on both sides. It also checks the path taken when the global
 * device kind is 1 and a 32-bit frame buffer is set: the copy lands in that buffer and the overlay
 * DMA hook is told about it. The fixture installs the device and globals, and its destructor
 * resets them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "devices/frame_buffer.h"
#include "support/stub_frame_buffer.h"
#include "devices/frame_geometry.h"
#include "devices/runtime_state.h"
#include "render/argb_surface.h"
#include "render/device_copy.h"

namespace {

// A device with frame memory only.
class MemoryDevice : public StubFrameBuffer {
public:
    // Pitch counts DWORD entries, not bytes, so each 720-pixel row is followed by 16 unused
    // entries.
    MemoryDevice(int w, int h, int pitch) : memory(static_cast<size_t>(pitch) * h, 0) {
        m_nWidth = w;
        m_nLines = h;
        m_nPitch = pitch;
        m_pFrameMemory = memory.data();
    }
    DWORD At(int x, int y) const { return memory[static_cast<size_t>(y) * m_nPitch + x]; }
    std::vector<DWORD> memory;
};

struct DeviceFixture : ::testing::Test {
    DeviceFixture() : device(720, 486, 736), image(CSize(720, 486), CSize(0, 0)) {
        g_outputDevice = &device;
        g_sysState.nDeviceKind = 0;
        for (int y = 0; y < 486; ++y)
            for (int x = 0; x < 720; ++x) image.SetPixel(CPoint(x, y), Tag(x, y));
    }
    ~DeviceFixture() override {
        g_outputDevice = nullptr;
        g_sysState.nDeviceKind = 0;
        g_sysState.pFrameBuffer32 = nullptr;
        SetOverlayDmaBlit(nullptr);
    }
    // Alpha 0xFF keeps every tag nonzero, so any zero entry was never written; x stays below 1024,
    // so tags never collide, e.g. Tag(104, 202) = 0xFF032868.
    static DWORD Tag(int x, int y) { return 0xFF000000u | static_cast<DWORD>(y << 10 | x); }
    MemoryDevice device;
    CArgbSurface image;
};

TEST_F(DeviceFixture, CopiesTopDownIntoFrameMemory) {
    // Arguments are destination x, y, width, height, then source x, y; the probes just right of
    // and below the 5 x 3 block show nothing spills.
    image.CopyToDevice(10, 20, 5, 3, 100, 200);
    EXPECT_EQ(device.At(10, 20), Tag(100, 200));
    EXPECT_EQ(device.At(14, 22), Tag(104, 202));
    EXPECT_EQ(device.At(15, 22), 0u);
    EXPECT_EQ(device.At(10, 23), 0u);
}

TEST_F(DeviceFixture, ClipsSourceAndDestination) {
    struct Case {
        int dx, dy, w, h, sx, sy;
        CPoint firstDst, firstSrc;
        int expectW, expectH;
    };
    // Clipping trims the side that is out of range and shifts the other rectangle by the same
    // amount: source x -5 moves the first pixel to destination 15 and leaves 20 - 5 = 15 columns.
    const Case cases[] = {
        {10, 10, 20, 4, -5, 0, {15, 10}, {0, 0}, 15, 4},     // source left of the image
        {10, 10, 4, 20, 0, -6, {10, 16}, {0, 0}, 4, 14},     // above it
        {-3, 0, 10, 2, 50, 50, {0, 0}, {53, 50}, 7, 2},      // destination left of the frame
        {715, 484, 20, 20, 0, 0, {715, 484}, {0, 0}, 5, 2},  // past the frame's corner
        {0, 0, 30, 1, 700, 0, {0, 0}, {700, 0}, 20, 1},      // past the image's right
    };
    for (const Case& c : cases) {
        std::fill(device.memory.begin(), device.memory.end(), 0);
        image.CopyToDevice(c.dx, c.dy, c.w, c.h, c.sx, c.sy);
        int count = 0;
        for (DWORD v : device.memory) count += v != 0;
        EXPECT_EQ(count, c.expectW * c.expectH) << c.dx << "," << c.dy;
        EXPECT_EQ(device.At(c.firstDst.x, c.firstDst.y), Tag(c.firstSrc.x, c.firstSrc.y));
    }
    std::fill(device.memory.begin(), device.memory.end(), 0);
    // A destination starting at the frame's width, and a zero width, both write nothing.
    image.CopyToDevice(720, 0, 10, 10, 0, 0);
    image.CopyToDevice(0, 0, 0, 10, 0, 0);
    for (DWORD v : device.memory) ASSERT_EQ(v, 0u);
}

TEST_F(DeviceFixture, OverlayBoardGoesThroughTheDmaHook) {
    // Static so the captureless lambda below can reach it.
    static std::vector<int> calls;
    calls.clear();
    std::vector<DWORD> full(static_cast<size_t>(736) * 486, 0);
    g_sysState.nDeviceKind = 1;
    g_sysState.pFrameBuffer32 = full.data();
    SetOverlayDmaBlit([](CFrameBuffer*, int x, int y, int w, int h, int pitch, const DWORD*) {
        calls = {x, y, w, h, pitch};
    });
    image.CopyToDevice(4, 5, 6, 7, 8, 9);
    // The hook gets the destination rectangle and the frame buffer's pitch of 736.
    EXPECT_EQ(calls, (std::vector<int>{4, 5, 6, 7, 736}));
    EXPECT_EQ(full[static_cast<size_t>(5) * 736 + 4], Tag(8, 9));
    EXPECT_EQ(device.At(4, 5), 0u);  // frame memory untouched on this path
}

}  // namespace
