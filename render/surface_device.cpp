// Copying a surface region into the current output device.
#include <algorithm>
#include <atomic>
#include <cstring>

#include "devices/frame_buffer.h"
#include "devices/frame_geometry.h"
#include "devices/runtime_state.h"
#include "devices/trimova_device.h"
#include "render/argb_surface.h"
#include "render/device_copy.h"

namespace {

// The overlay board's own transfer until start-up says otherwise.
std::atomic<OverlayDmaBlit> g_overlayDmaBlit{&TrimovaDmaBlit};

constexpr int kOverlayBoard = 1;

}  // namespace

void SetOverlayDmaBlit(OverlayDmaBlit blit) {
    g_overlayDmaBlit.store(blit);
}

OverlayDmaBlit GetOverlayDmaBlit() {
    return g_overlayDmaBlit.load();
}

void CArgbSurface::CopyToDevice(int dx, int dy, int w, int h, int sx, int sy) const {
    CFrameBuffer* device = g_outputDevice;
    if (!device || IsEmpty()) return;
    // The source is clipped to the image: a start before it moves the destination along.
    const CRect image = GetImageRect();
    if (sx < image.left) {
        dx += image.left - sx;
        w -= image.left - sx;
        sx = image.left;
    }
    if (sy < image.top) {
        dy += image.top - sy;
        h -= image.top - sy;
        sy = image.top;
    }
    w = std::min(w, image.right - sx);
    h = std::min(h, image.bottom - sy);
    // The destination is clipped to the frame, and to the device's own frame memory.
    CSize frame = g_frameSize;
    if (device->m_nWidth > 0) frame.cx = std::min(frame.cx, device->m_nWidth);
    if (device->m_nLines > 0) frame.cy = std::min(frame.cy, device->m_nLines);
    if (dx < 0) {
        sx -= dx;
        w += dx;
        dx = 0;
    }
    if (dy < 0) {
        sy -= dy;
        h += dy;
        dy = 0;
    }
    w = std::min(w, frame.cx - dx);
    h = std::min(h, frame.cy - dy);
    if (w <= 0 || h <= 0) return;

    const size_t bytes = static_cast<size_t>(w) * sizeof(DWORD);
    const OverlayDmaBlit dma = GetOverlayDmaBlit();
    DWORD* full = g_sysState.pFrameBuffer32;
    if (g_sysState.nDeviceKind == kOverlayBoard && dma && full && device->m_nPitch > 0) {
        for (int row = 0; row < h; ++row)
            std::memcpy(full + static_cast<intptr_t>(dy + row) * device->m_nPitch + dx,
                        PixelAddress(sx, sy + row), bytes);
        dma(device, dx, dy, w, h, device->m_nPitch, full);
        return;
    }
    // Frame memory is top-down, the image bottom-up: row by row.
    if (!device->m_pFrameMemory) return;
    for (int row = 0; row < h; ++row)
        std::memcpy(device->GetPixelAddress(dx, dy + row), PixelAddress(sx, sy + row), bytes);
}
