// Output control, vertical-sync waits, the blitter and the host-data transfer.
#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

#include "boardaccess/trimova_board.h"
#include "platform/drivers/overlay_control_codes.h"

namespace drv = platform::drivers;

namespace {

// Status byte polled by IsBlitterIdle, IsDmaIdle and WaitIdle: bit 0 set means the blitter is
// busy, bit 1 set means the host-data path is busy.
constexpr uint32_t kStatusReg = 1024;
// Port offset that DmaBlit streams every source row into; each burst targets this same offset
// rather than an advancing address.
constexpr uint32_t kWindow = 2048;
// Largest single burst DmaBlit issues. A wider row goes out as two bursts, so a 700-pixel row is
// sent as 512 pixels and then 188. Because width is first clipped to kMemoryWidth, the second
// burst never exceeds 512.
constexpr int kWindowPixels = 512;
// Frame-memory width in pixels, used as the clipping bound for both blits and as the line stride
// in SetDisplayStart.
constexpr int kMemoryWidth = 1024;
constexpr int kMemoryLines = 2048;
// A blit engine that stays busy this long is broken: the blit fails rather than hanging
// every thread that waits for the board lock.
constexpr auto kIdleBound = std::chrono::milliseconds(100);

// Holds the shared BoardLock for one scope, so every return path in CopyRect and DmaBlit releases
// it. Copying is deleted so the lock can only be released once.
class BoardLockGuard {
public:
    BoardLockGuard() { BoardLock.Lock(); }
    ~BoardLockGuard() { BoardLock.Unlock(); }
    BoardLockGuard(const BoardLockGuard&) = delete;
    BoardLockGuard& operator=(const BoardLockGuard&) = delete;
};

}  // namespace

int CTrimovaBoard::StartOutput(int mode) {
    // A nonzero mode is shifted by 2 under video standard 1, so mode 1 becomes 3. Mode 0 is left
    // unchanged.
    if (mode != 0 && GetVideoStandard() == 1) mode += 2;
    if (m_bRunning) return 1;
    // The event is cleared before output starts. Otherwise a signal left by an earlier StopOutput
    // would make the first WaitVSync return at once.
    ResetVSyncEvent();
    m_bRunning = 1;
    // The NT request passes the adjusted mode as a 4-byte input. The VxD request takes no input
    // buffer.
    auto request = [&] {
        if (m_bNT) {
            int32_t m = mode;
            return drv::DeviceIoControl(m_hDevice, drv::kIoctlStartOutput, &m, 4, nullptr, 0,
                                        nullptr);
        }
        return drv::DeviceIoControl(m_hDevice, drv::kVxdStartOutput, nullptr, 0, nullptr, 0,
                                    nullptr);
    };
    // HD boards skip the chip-register step, and the running flag simply follows the request
    // result.
    if (m_bHD) {
        m_bRunning = request() ? 1 : 0;
        return m_bRunning;
    }
    // Bit 7 of chip register 8 is set from EEPROM byte 40 before the request and cleared again if
    // the request fails. EEPROM byte 40 itself is not written. For example, if e40 is 0x25, 0xA5
    // is written, and on failure 0x25 is written back.
    int e40 = EepromRead(40);
    IicWrite4E(8, e40 | 0x80);
    if (!request()) {
        m_bRunning = 0;
        IicWrite4E(8, e40 & 0x7F);
    }
    return m_bRunning;
}

// Does nothing unless output is running. The stop request's result is ignored. m_bRunning is
// cleared before the event is signalled, so the woken waiter reads 0.
void CTrimovaBoard::StopOutput() {
    if (!m_bRunning) return;
    drv::DeviceIoControl(m_hDevice, m_bNT ? drv::kIoctlStopOutput : drv::kVxdStopOutput, nullptr, 0,
                         nullptr, 0, nullptr);
    if (!m_bHD) IicWrite4E(8, EepromRead(40) & 0x7F);
    m_bRunning = 0;
    // Wakes a thread blocked in WaitVSync, which then sees that output stopped.
    drv::SetEvent(m_hVSyncEvent);
}

// Returns m_bRunning whether the wait ended by signal or by the timeout of 60, so a timeout is not
// distinguishable from a sync. A return of 0 means output has stopped.
int CTrimovaBoard::WaitVSync() {
    drv::WaitForEvent(m_hVSyncEvent, 60);
    return m_bRunning;
}

void CTrimovaBoard::ResetVSyncEvent() {
    drv::ResetEvent(m_hVSyncEvent);
}

uint32_t CTrimovaBoard::ReadStatus() {
    // Non-NT drivers expose a mapped status word, which is read directly and yields 0 when
    // unmapped. On NT the status stays 0 if the request fails.
    if (!m_bNT) return m_pStatusWord ? *m_pStatusWord : 0;
    uint32_t status = 0;
    drv::DeviceIoControl(m_hDevice, drv::kIoctlReadStatus, nullptr, 0, &status, 4, nullptr);
    return status;
}

int CTrimovaBoard::SetScrollStep(int step) {
    int32_t v = step;
    return drv::DeviceIoControl(m_hDevice, drv::kIoctlScrollStep, &v, 4, nullptr, 0, nullptr);
}

int CTrimovaBoard::SetScrollSpeed(int a, int b) {
    // a fills the low 16 bits and b the high 16 bits. For example, a=3 and b=5 give 0x00050003. A
    // negative a keeps only its low 16 bits.
    uint32_t v = static_cast<uint32_t>(a & 0xFFFF) | static_cast<uint32_t>(b) << 16;
    return drv::DeviceIoControl(m_hDevice, drv::kIoctlScrollSpeed, &v, 4, nullptr, 0, nullptr);
}

int CTrimovaBoard::GetScrollPosition() {
    int32_t pos = 0;
    // The result is ignored, so a failed request reports position 0.
    drv::DeviceIoControl(m_hDevice, drv::kIoctlScrollPosition, nullptr, 0, &pos, 4, nullptr);
    return pos;
}

// Splits a 21-bit linear address across five fields. Bits 0-7 go to register 52 and bits 8-15 to
// register 48. Bit 16 goes to bit 0 of register 108 and bits 17-18 to bits 2-3 of 108. Bits 19-20
// go to bits 3-4 of register 116. The other bits of 108 and 116 are preserved by
// read-modify-write.
void CTrimovaBoard::SetDisplayStart(int x, int y) {
    if (!m_port) return;
    // Example: x=0, y=600 gives 614400 = 0x96000. Register 52 gets 0x00 and register 48 gets 0x60.
    // Register 108 gets bit 0 set and bits 2-3 clear. Register 116 gets bit 3 set.
    uint32_t a = static_cast<uint32_t>(x + y * 1024) & 0x1FFFFF;
    m_port->Write8(52, a & 0xFF);
    m_port->Write8(48, (a >> 8) & 0xFF);
    uint8_t b108 = m_port->Read8(108);
    m_port->Write8(108,
                   static_cast<uint8_t>((b108 & 0xF2) | ((a >> 16) & 1) | ((a >> 17) & 3) << 2));
    uint8_t b116 = m_port->Read8(116);
    m_port->Write8(116, static_cast<uint8_t>((b116 & ~0x18) | ((a >> 19) & 3) << 3));
}

int CTrimovaBoard::IsBlitterIdle() {
    // Without a port, both idle checks report busy (0).
    return m_port && !(m_port->Read8(kStatusReg) & 1);
}

int CTrimovaBoard::IsDmaIdle() {
    return m_port && !(m_port->Read8(kStatusReg) & 2);
}

// Polls the given status bit until it clears, yielding between reads. Returns false if there is no
// port or if kIdleBound passes first.
bool CTrimovaBoard::WaitIdle(int statusBit) {
    if (!m_port) return false;
    const auto deadline = std::chrono::steady_clock::now() + kIdleBound;
    while (m_port->Read8(kStatusReg) & statusBit) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

int CTrimovaBoard::CopyRect(int dstX, int dstY, int width, int height, int srcX, int srcY) {
    BoardLockGuard guard;
    int m = std::min(srcX, dstX);
    // A negative coordinate shifts source and destination by the same amount and shrinks the
    // extent. For example, srcX=-10, dstX=5, width=100 become srcX=0, dstX=15, width=90.
    if (m < 0) {
        srcX -= m;
        dstX -= m;
        width += m;
    }
    m = std::min(srcY, dstY);
    if (m < 0) {
        srcY -= m;
        dstY -= m;
        height += m;
    }
    // The far edge is clipped against whichever of source or destination lies further out.
    m = std::max(srcX, dstX);
    if (m + width > kMemoryWidth) width = kMemoryWidth - m;
    m = std::max(srcY, dstY);
    if (m + height > kMemoryLines) height = kMemoryLines - m;
    uint16_t definition = 0x1111;
    if (srcY < dstY) {  // source above the destination: copy from the last line up
        definition = 0x9111;
        // Both start lines move to the last line. For example, srcY=10, dstY=20, height=5 start at
        // 14 and 24.
        srcY += height - 1;
        dstY += height - 1;
    }
    // Fully clipped rectangles succeed without touching hardware. The lock is still taken and
    // released.
    if (width <= 0 || height <= 0) return 1;
    // If the blitter is still busy after kIdleBound, the call fails with 0 and no register has
    // been written.
    if (!WaitIdle(1)) return 0;
    m_port->Write16(1412, 0x20CC);
    m_port->Write16(1414, definition);
    m_port->Write32(1512, 0xFFFFFFFF);
    m_port->Write16(1312, static_cast<uint16_t>(dstX));
    m_port->Write16(1314, static_cast<uint16_t>(dstY));
    m_port->Write16(1344, static_cast<uint16_t>(srcX));
    m_port->Write16(1346, static_cast<uint16_t>(srcY));
    m_port->Write16(1792, static_cast<uint16_t>(width));
    m_port->Write16(1794, static_cast<uint16_t>(height));
    return 1;
}

// Clips only against the destination, moving the source by the same offsets. Unlike CopyRect, the
// lock is taken after clipping, so empty or null-source calls return 1 without locking.
int CTrimovaBoard::DmaBlit(int dstX, int dstY, int srcX, int srcY, int width, int height,
                           int srcStride, const uint32_t* src) {
    // The destination is kept inside frame memory (1024 x 2048); the source moves with it.
    if (dstX < 0) {
        srcX -= dstX;
        width += dstX;
        dstX = 0;
    }
    if (dstY < 0) {
        srcY -= dstY;
        height += dstY;
        dstY = 0;
    }
    width = std::min(width, kMemoryWidth - dstX);
    height = std::min(height, kMemoryLines - dstY);
    if (width <= 0 || height <= 0 || !src) return 1;
    BoardLockGuard guard;
    // Waits on bit 1, the host-data path, not the blitter bit.
    if (!WaitIdle(2)) return 0;
    m_port->Write16(1412, 0x20CC);
    m_port->Write16(1414, 0x1122);
    m_port->Write32(1512, 0xFFFFFFFF);
    m_port->Write16(1312, static_cast<uint16_t>(dstX));
    m_port->Write16(1314, static_cast<uint16_t>(dstY));
    // The source coordinates are 0 because the pixels arrive from the host through kWindow.
    m_port->Write16(1344, 0);
    m_port->Write16(1346, 0);
    m_port->Write16(1792, static_cast<uint16_t>(width));
    m_port->Write16(1794, static_cast<uint16_t>(height));
    // The intptr_t cast computes srcY * srcStride in pointer width. For example, srcX=4, srcY=2,
    // srcStride=800 start 1604 elements into src, and each line then advances by srcStride
    // elements.
    const uint32_t* row = src + static_cast<intptr_t>(srcY) * srcStride + srcX;
    for (int i = 0; i < height; ++i, row += srcStride) {
        if (width > kWindowPixels) {
            m_port->WriteBurst32(kWindow, row, kWindowPixels);
            m_port->WriteBurst32(kWindow, row + kWindowPixels,
                                 static_cast<size_t>(width - kWindowPixels));
        } else {
            m_port->WriteBurst32(kWindow, row, static_cast<size_t>(width));
        }
    }
    return 1;
}
