// DMA windows, page memory writes, page clears and page claims.
#include <algorithm>
#include <cstring>

#include "boardlib/qx710_board.h"
#include "boardlib/qx710_codes.h"

namespace drv = platform::drivers;
using namespace qx710;

namespace {

// A destination rectangle clipped to a page of pitch x lines, with the source offset that
// the clipping moved by.
struct Clip {
    int x, y, w, h, dx, dy;
    bool Empty() const { return w <= 0 || h <= 0; }
};

Clip ClipToPage(int x, int y, int w, int h, int pitch, int lines) {
    Clip c{x, y, w, h, 0, 0};
    if (c.x < 0) c.dx = -c.x, c.w += c.x, c.x = 0;
    if (c.y < 0) c.dy = -c.y, c.h += c.y, c.y = 0;
    c.w = std::min(c.w, pitch - c.x);
    c.h = std::min(c.h, lines - c.y);
    return c;
}

// Rows of w pixels from src (stride pixels apart) to dst (pitch pixels apart).
void CopyRows(uint32_t* dst, int pitch, const uint32_t* src, ptrdiff_t stride, int w, int h) {
    for (int i = 0; i < h; ++i)
        std::memcpy(dst + static_cast<ptrdiff_t>(i) * pitch, src + i * stride, static_cast<size_t>(w) * 4);
}

}  // namespace

void CQX710Board::SetWindowPos(int page, int x, int y) {
    if (!m_port || !IsDmaBoard()) return;
    Write(kRegWindowPos[page ? 1 : 0], (static_cast<uint32_t>(x) & 0x7FF) << 16 | (static_cast<uint32_t>(y) & 0x3FF));
}

void CQX710Board::SetWindowSize(int page, int w, int h) {
    if (!m_port || !IsDmaBoard()) return;
    // The width is fetched in 32-pixel units: round it up and keep it out of the height.
    uint32_t width = ((static_cast<uint32_t>(w) << 16) + 0x1F0000) & 0xFFE00000;
    Write(kRegWindowSize[page ? 1 : 0], (static_cast<uint32_t>(h) & 0xFFFF) | width);
}

void CQX710Board::SetDmaEnable(int page, bool on) {
    if (!m_port || !IsDmaBoard()) return;
    uint32_t v = Read(kRegControl);
    v = on ? v | kControlPageDma[page ? 1 : 0] : v & ~kControlPageDma[page ? 1 : 0];
    v = (v & (kControlPageDma[0] | kControlPageDma[1])) ? v | kControlAnyDma : v & ~kControlAnyDma;
    Write(kRegControl, v);
}

void CQX710Board::StartDma(int page, int x, int y, int w, int h) {
    SetWindowPos(page, x, y);
    SetWindowSize(page, w, h);
    SetDmaEnable(page, true);
}

void CQX710Board::EndDma(int page) {
    SetDmaEnable(page, false);
}

void CQX710Board::SetDmaFrameMode(int page, bool on) {
    if (!m_port || !IsDmaBoard()) return;
    WriteBit(kRegFrameDma, page ? 15 : 31, on);
}

int CQX710Board::WaitForDma(int page) {
    if (!drv::WaitForEvent(m_events[page ? 1 : 0], kEventTimeoutMs)) return 99;
    return GetCurrentField();
}

int CQX710Board::WaitDmaTwice(int page) {
    int first = WaitForDma(page);
    int second = WaitForDma(page);
    return first == 99 ? 99 : second;
}

void CQX710Board::FlushPage(bool page0) {
    int page = page0 ? 0 : 1;
    SetDmaEnable(page, true);
    for (int i = 0; i < 3; ++i) WaitForDma(page);
    SetDmaEnable(page, false);
}

uint32_t* CQX710Board::GetFrameMemory(int page) {
    return page != 0 ? m_page1 : m_page0;
}

uint32_t* CQX710Board::GetDmaPage(int page, int* w, int* h) {
    if (w) *w = kDmaPitch;
    if (h) *h = kPageLines;
    return static_cast<uint32_t*>(m_dma[page ? 2 : 1].pointer);
}

void CQX710Board::BitBlt(bool page0, int x, int y, int w, int h, const uint32_t* src, int srcX, int srcY,
                         int srcStride) {
    if (!m_opened || !src) return;
    if (IsDmaBoard()) {
        DmaCopyRows(page0, x, y, w, h, src, srcX, srcY, srcStride);
        return;
    }
    // Lines of 2048 pixels; the board wraps x at 1024.
    Clip c = ClipToPage(x, y, w, h, 1024, kPageLines);
    if (c.Empty()) return;
    const uint32_t* from = src + srcX + c.dx + static_cast<ptrdiff_t>(srcY + c.dy) * srcStride;
    CopyRows(PageMemory(page0) + c.x + static_cast<size_t>(c.y) * kVideoPitch, kVideoPitch, from, srcStride, c.w, c.h);
}

void CQX710Board::DmaCopyRows(bool page0, int x, int y, int w, int h, const uint32_t* src, int srcX, int srcY,
                              int srcStride, bool wait) {
    if (!m_opened || !src || !IsDmaBoard()) return;
    if (wait) WaitForDma(page0 ? 0 : 1);
    auto* control = static_cast<uint32_t*>(m_dma[0].pointer);
    for (int offset : {12, 16, 20}) __atomic_store_n(&control[offset / 4], page0 ? 1u : 2u, __ATOMIC_RELAXED);
    Clip c = ClipToPage(x, y, w, h, kDmaPitch, kPageLines);
    if (c.Empty()) return;
    const uint32_t* from = src + srcX + c.dx + static_cast<ptrdiff_t>(srcY + c.dy) * srcStride;
    CopyRows(PageMemory(page0) + c.x + static_cast<size_t>(c.y) * kDmaPitch, kDmaPitch, from, srcStride, c.w, c.h);
}

void CQX710Board::DmaCopyRect(bool page0, int x, int y, int w, int h, const uint32_t* src, int srcX, int srcY,
                              int srcStride) {
    if (!m_opened || !src) return;
    const int pitch = PagePitch();
    Clip c = ClipToPage(x, y, w, h, IsDmaBoard() ? kDmaPitch : 1024, kPageLines);
    if (c.Empty()) return;
    const uint32_t* from = src + srcX + c.dx + static_cast<ptrdiff_t>(srcY + c.dy) * srcStride;
    CopyRows(PageMemory(page0) + c.x + static_cast<size_t>(c.y) * pitch, pitch, from, srcStride, c.w, c.h);
}

void CQX710Board::FillRect(bool page0, int x, int y, int w, int h, uint32_t colour) {
    if (!m_opened) return;
    const int pitch = PagePitch();
    Clip c = ClipToPage(x, y, w, h, 1024, kPageLines);
    if (c.Empty()) return;
    uint32_t* row = PageMemory(page0) + c.x + static_cast<size_t>(c.y) * pitch;
    for (int i = 0; i < c.h; ++i, row += pitch) std::fill(row, row + c.w, colour);
}

void CQX710Board::SelectPage0() {
    if (m_opened) m_currentPage = 0;
}

void CQX710Board::SelectPage1() {
    if (m_opened) m_currentPage = 1;
}

void CQX710Board::SelectDisplayPage() {
    if (HasCap(kCapPreview) || !m_out.editAsProgram)
        SelectPage1();
    else
        SelectPage0();
}

bool CQX710Board::ClaimPage(int page) {
    page = page ? 1 : 0;
    if (m_claimed[page]) return false;
    m_claimed[page] = true;
    return true;
}

void CQX710Board::ReleasePage(int page) {
    m_claimed[page ? 1 : 0] = false;
}

bool CQX710Board::IsPageClaimed(int page) const {
    return page == 0 ? m_claimed[0] : (m_claimed[1] || m_out.dualMix);
}

void CQX710Board::ClearPage(int page, uint32_t colour) {
    if (!m_opened) return;
    page = page ? 1 : 0;
    if (IsDmaBoard()) {
        uint32_t* buffer = GetDmaPage(page, nullptr, nullptr);
        std::fill(buffer, buffer + static_cast<size_t>(kDmaPitch) * kPageLines, colour);
        SetDmaFrameMode(0, true);
        // The buffer goes out in four bands the width of the buffer.
        const int bands[4][2] = {{0, 480}, {480, 32}, {512, 256}, {768, 256}};
        for (const auto& band : bands) {
            SetWindowPos(page, 0, band[0]);
            SetWindowSize(page, kDmaPitch, band[1]);
            FlushPage(page == 0);
            Pause(2);
        }
        SetWindowPos(page, 0, 0);
        SetWindowSize(page, m_width, m_height);
        SetDisplayStart(page, 0, 0);
        return;
    }
    int x0 = 0, y0 = 0;
    GetDisplayStart(page, &x0, &y0);
    uint32_t* memory = GetFrameMemory(page);
    for (int y = 0; y < m_height; ++y) {
        uint32_t* row = memory + static_cast<size_t>((y0 + y) & (kPageLines - 1)) * kVideoPitch;
        for (int x = 0; x < m_width; ++x) row[(x0 + x) & 0x3FF] = colour;
    }
    SetDisplayStart(page, x0, y0);
    std::fill(memory, memory + static_cast<size_t>(kVideoPitch) * kPageLines, colour);
}

void CQX710Board::ClearBothPages() {
    ClearPage(1, m_clearColour);
    ClearPage(0, m_clearColour);
}
