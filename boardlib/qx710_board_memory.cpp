// DMA windows, page memory writes, page clears and page claims.
#include <algorithm>
#include <cstring>

#include "boardlib/qx710_board.h"
#include "boardlib/qx710_codes.h"

namespace drv = platform::drivers;
using namespace qx710;

namespace {

// The columns [from, to) of a row of w pixels that start at column x and are kept within
// [0, limit), and the row indices [from, to) likewise for lines.
struct Span {
    int from, to;
    bool Empty() const { return from >= to; }
};

Span Within(int64_t start, int count, int64_t limit) {
    return {static_cast<int>(std::clamp<int64_t>(-start, 0, std::max(count, 0))),
            static_cast<int>(std::clamp<int64_t>(limit - start, 0, std::max(count, 0)))};
}

// Pixel j of a row of w pixels lands in column (x + j) & 1023. The segments are written in
// order, so that a row longer than 1024 pixels ends as its last 1024 pixels; put(column,
// j, n) writes pixels j .. j + n - 1 from that column on.
template <class Put>
void ForWrappedColumns(int x, int w, Put put) {
    for (int j = std::max(0, w - 1024); j < w;) {
        const int col =
            static_cast<int>((static_cast<uint32_t>(x) + static_cast<uint32_t>(j)) & 0x3FF);
        const int n = std::min(w - j, 1024 - col);
        put(col, j, n);
        j += n;
    }
}

void CopyWrappedRow(uint32_t* line, int x, const uint32_t* src, int w) {
    ForWrappedColumns(x, w, [&](int col, int j, int n) {
        std::memcpy(line + col, src + j, static_cast<size_t>(n) * 4);
    });
}

void FillWrappedRow(uint32_t* line, int x, int w, uint32_t colour) {
    ForWrappedColumns(x, w,
                      [&](int col, int, int n) { std::fill(line + col, line + col + n, colour); });
}

// Row i of a caller's picture whose rectangle starts at (srcX, srcY).
const uint32_t* SourceRow(const uint32_t* src, int srcX, int srcY, int srcStride, int i) {
    return src + srcX + (static_cast<ptrdiff_t>(srcY) + i) * srcStride;
}

}  // namespace

void CQX710Board::SetWindowPos(int page, int x, int y) {
    if (!m_port || !IsDmaBoard()) return;
    Write(kRegWindowPos[page ? 1 : 0],
          (static_cast<uint32_t>(x) & 0x7FF) << 16 | (static_cast<uint32_t>(y) & 0x3FF));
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

void CQX710Board::BitBlt(bool page0, int x, int y, int w, int h, const uint32_t* src, int srcX,
                         int srcY, int srcStride) {
    if (!m_opened || !src) return;
    if (IsDmaBoard()) {
        DmaCopyRows(page0, x, y, w, h, src, srcX, srcY, srcStride);
        return;
    }
    // Lines of 2048 pixels; the board wraps x at 1024 and y at 1024 lines, so a rectangle
    // taller than that ends as its last 1024 rows.
    uint32_t* page = PageMemory(page0);
    for (int i = std::max(0, h - 1024); i < h; ++i) {
        const uint32_t line = (static_cast<uint32_t>(y) + static_cast<uint32_t>(i)) & 0x3FF;
        CopyWrappedRow(page + static_cast<size_t>(line) * kVideoPitch, x,
                       SourceRow(src, srcX, srcY, srcStride, i), w);
    }
}

void CQX710Board::DmaCopyRows(bool page0, int x, int y, int w, int h, const uint32_t* src, int srcX,
                              int srcY, int srcStride, bool wait) {
    if (!m_opened || !src || !IsDmaBoard()) return;
    if (wait) WaitForDma(page0 ? 0 : 1);
    auto* control = static_cast<uint32_t*>(m_dma[0].pointer);
    for (int offset : {12, 16, 20})
        __atomic_store_n(&control[offset / 4], page0 ? 1u : 2u, __ATOMIC_RELAXED);
    if (y > m_height) y = 0;
    // Rows 1024 pixels apart from (x, y); what would fall outside the buffer is not written.
    const Span cols = Within(x, w, kDmaPitch), rows = Within(y, h, kPageLines);
    if (cols.Empty()) return;
    uint32_t* page = PageMemory(page0);
    for (int i = rows.from; i < rows.to; ++i)
        std::memcpy(page + static_cast<size_t>(y + i) * kDmaPitch + x + cols.from,
                    SourceRow(src, srcX, srcY, srcStride, i) + cols.from,
                    static_cast<size_t>(cols.to - cols.from) * 4);
}

void CQX710Board::DmaCopyRect(bool page0, int x, int y, int w, int h, const uint32_t* src, int srcX,
                              int srcY, int srcStride) {
    if (!m_opened || !src) return;
    uint32_t* page = PageMemory(page0);
    if (IsDmaBoard()) {
        // Rows at line (y & 0xFFFFF) + i of 1024 pixels, x wrapped at 1024; lines past the
        // buffer are not written.
        const int64_t top = static_cast<uint32_t>(y) & 0xFFFFF;
        const Span rows = Within(top, h, kPageLines);
        for (int i = rows.from; i < rows.to; ++i)
            CopyWrappedRow(page + static_cast<size_t>(top + i) * kDmaPitch, x,
                           SourceRow(src, srcX, srcY, srcStride, i), w);
        return;
    }
    // Rows 2048 pixels apart at x + (y & 0x7FFFF) x 2048, kept within the page.
    const int64_t top = static_cast<uint32_t>(y) & 0x7FFFF;
    const Span cols = Within(x, w, kVideoPitch), rows = Within(top, h, kPageLines);
    if (cols.Empty()) return;
    for (int i = rows.from; i < rows.to; ++i)
        std::memcpy(page + static_cast<size_t>(top + i) * kVideoPitch + x + cols.from,
                    SourceRow(src, srcX, srcY, srcStride, i) + cols.from,
                    static_cast<size_t>(cols.to - cols.from) * 4);
}

void CQX710Board::FillRect(bool page0, int x, int y, int w, int h, uint32_t colour) {
    if (!m_opened) return;
    // Rows of the page's pitch, x wrapped at 1024; lines outside the page are not written.
    const int pitch = PagePitch();
    const Span rows = Within(y, h, kPageLines);
    uint32_t* page = PageMemory(page0);
    for (int i = rows.from; i < rows.to; ++i)
        FillWrappedRow(page + static_cast<size_t>(y + i) * pitch, x, w, colour);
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
