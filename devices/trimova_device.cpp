/*
 * Drives the overlay board as a CFrameBuffer: Open reads the board's video standard, sets the
 * frame geometry and takes the board's frame memory, and output, sync, panning and blits are
 * passed on to m_pBoard. A scroll is started by StartScroll, which starts output and a
 * time-critical thread that acts on every vertical sync. In HD the thread pans the display start
 * across memory; in standard definition it shifts the frame with the blitter and feeds new lines
 * from a 256-line ring. StopScroll and Close end that thread before anything else, and in HD
 * StopScroll moves the panned frame back to the top of memory.
 */
#include "devices/trimova_device.h"

#include <algorithm>
#include <cstring>

#include "platform/thread_priority.h"

namespace {
// Geometry that the HD pan and copy arithmetic wraps at: 1024 pixels per line and 2048 lines, so a
// linear pixel offset wraps at 2,097,152.
constexpr int kMemoryPitch = 1024;
constexpr int kMemoryLines = 2048;
constexpr uint32_t kMemoryPixels = static_cast<uint32_t>(kMemoryPitch) * kMemoryLines;
}  // namespace

CTrimova::~CTrimova() {
    if (m_bOpened) Close();
}

// Board standards 0 and 1 give 720×486 at 30 and 720×576 at 25. Standards 2 and 3 both give the HD
// 960×540 layout, and m_nStandard is stored as 2, so every later HD check covers both.
int CTrimova::Open(int boardIndex, int reserved) {
    if (m_bOpened) return m_bOpened;
    auto board = std::make_unique<CTrimovaBoard>();
    // On a failed open the unique_ptr destroys the board, and nothing of the device has changed
    // yet.
    if (!board->Open(boardIndex, nullptr)) return 0;
    int standard = board->GetVideoStandard();
    if (standard > 3 || standard < 0) {
        board->Close();
        return 0;
    }
    // The board is kept only after its standard passed, so a refused board never becomes m_pBoard.
    m_pBoard = std::move(board);
    m_pFrameMemory = m_pBoard->m_pFrameMemory;
    m_nScanMode = 2;
    m_nPitch = kMemoryPitch;
    if (standard >= 2) {
        m_nStandard = 2;
        m_nWidth = 960;
        m_nHeight = 540;
        m_nFrameRate = 30;
        m_dAspect = 16.0 / 9.0;
        m_nLines = 2048;
    } else {
        m_nStandard = standard;
        m_nWidth = 720;
        m_nHeight = standard == 1 ? 576 : 486;
        m_nFrameRate = standard == 1 ? 25 : 30;
        m_dAspect = 4.0 / 3.0;
        m_nLines = 1024;
    }
    // The value-initialised block is zero-filled: 1024×1024 DWORDs in standard definition and
    // 1024×2048 in HD.
    m_backBlock.reset(new DWORD[static_cast<size_t>(m_nPitch) * m_nLines]());
    m_pBackBuffer = m_backBlock.get();
    m_bOpened = 1;
    return m_bOpened;
}

// The scroll thread calls m_pBoard->WaitVSync, so it is joined before the board is released.
// Calling Close on a closed device returns 1 and does nothing.
int CTrimova::Close() {
    if (!m_bOpened) return 1;
    EndScrollThread();
    m_pBoard->StopOutput();
    m_pBoard->Close();
    m_pBoard.reset();
    m_pFrameMemory = nullptr;
    m_bOpened = 0;
    m_bOutputRunning = 0;
    m_backBlock.reset();
    m_pBackBuffer = nullptr;
    return 1;
}

int CTrimova::StartOutput() {
    m_pBoard->StartOutput(0);
    m_bOutputRunning = 1;
    return 1;
}

void CTrimova::StopOutput() {
    m_pBoard->StopOutput();
    m_bOutputRunning = 0;
}

int CTrimova::WaitVSync() {
    return m_pBoard->WaitVSync();
}

void CTrimova::ResetVSync() {
    m_pBoard->ResetVSyncEvent();
}

int CTrimova::GetStatus() {
    return static_cast<int>(m_pBoard->ReadStatus());
}

// The vsync event is reset before the wait, so a sync signalled earlier cannot end the wait at
// once; the call returns after a fresh sync.
int CTrimova::SyncOnce() {
    StartOutput();
    ResetVSync();
    WaitVSync();
    StopOutput();
    return 1;
}

void CTrimova::SetDisplayStart(int x, int y) {
    m_pBoard->SetDisplayStart(x, y);
}

// Unlike the other forwarders, this does nothing when no board is held.
void CTrimova::Flush() {
    if (m_pBoard) m_pBoard->WaitBlitterIdle();
}

void CTrimova::CopyRect(int dstX, int dstY, int width, int height, int srcX, int srcY) {
    m_pBoard->CopyRect(dstX, dstY, width, height, srcX, srcY);
}

void CTrimova::WriteRect(int dstX, int dstY, int srcX, int srcY, int width, int height,
                         int srcStride, const DWORD* source) {
    m_pBoard->DmaBlit(dstX, dstY, srcX, srcY, width, height, srcStride, source);
}

void CTrimova::WriteFieldLines(int x, int y, int width, int lines) {
    for (int i = y; i < y + lines; ++i)
        if ((i + m_nFieldParity) % 2 == 0) WriteRect(x, i, x, i, width, 1, m_nPitch, m_pSource);
}

void CTrimova::StartScroll(int direction) {
    // One scroll thread at a time: the previous one is gone before the counters reset.
    EndScrollThread();
    CFrameBuffer::StartScroll(direction);
    // Output runs before the thread starts, because EndScrollThread ends the thread by stopping
    // output, which makes its WaitVSync return 0.
    m_pBoard->StartOutput(m_bDriverScroll ? 1 + direction : 0);
    // The scroll must move on every field even when the machine is busy.
    m_scrollThread = std::thread([this] {
        platform::SetCurrentThreadPriority(platform::ThreadPriority::TimeCritical);
        ScrollThread();
    });
}

// In HD the frame on show is panned by the scroll position, y for a roll and x for a crawl. For
// example, a roll stopped at 300 calls RealignFrame(0, 300), so the display start ends at (0, 0).
void CTrimova::StopScroll() {
    EndScrollThread();
    m_bScrolling = 0;
    if (m_nStandard == 2) {
        int position = m_nScrollPos;
        if (m_nScrollDir == 1)
            RealignFrame(position, 0);
        else
            RealignFrame(0, position);
    }
}

// With no thread running this returns at once, so Close and StartScroll can always call it.
void CTrimova::EndScrollThread() {
    if (!m_scrollThread.joinable()) return;
    m_pBoard->StopOutput();  // its WaitVSync returns 0 and the thread ends
    m_scrollThread.join();
}

void CTrimova::ResumeScroll() {
    m_bScrolling = 1;
    SetScrollPause(0);
}

// The thread reads these on each sync: it moves m_nScrollStep lines, then lets m_nScrollDelay
// syncs pass.
void CTrimova::SetScrollSpeed(int step, int delay) {
    CFrameBuffer::SetScrollSpeed(step, delay);
    if (m_bDriverScroll && m_pBoard) m_pBoard->SetScrollSpeed(step, delay);
}

int CTrimova::GetScrollPosition() {
    return m_bDriverScroll ? m_pBoard->GetScrollPosition() : CFrameBuffer::GetScrollPosition();
}

ScrollPoint* CTrimova::GetScrollWritePos(ScrollPoint* out) {
    int length = m_nScrollLength;
    if (m_nStandard == 2) {
        // The display start pans by the position, so a strip line belongs where the panned
        // frame will show it: below the frame for a roll, right of it (in linear memory)
        // for a crawl.
        if (m_nScrollDir == 0) {
            *out = ScrollPoint{0, (length + m_nHeight) % kMemoryLines};
        } else {
            int linear = m_nWidth + length;
            *out = ScrollPoint{linear % kMemoryPitch, (linear / kMemoryPitch) % kMemoryLines};
        }
    } else if (m_nScrollDir == 0) {
        *out = ScrollPoint{0, kRingFirstLine + length % kRingSize};
    } else {
        *out = ScrollPoint{m_nWidth + length % kRingSize, 0};
    }
    return out;
}

// Free room is capacity less the lines written but not yet shown (length − position). HD roll:
// 2048 − 540 = 1508. HD crawl: 1024 − 1 − 960 = 63. With position 10 and length 400 on an HD roll,
// 1508 + 10 − 400 = 1118. The ring's capacity of 200 is below its size of 256, so a writer that
// keeps within this space never overwrites unshown ring lines.
int CTrimova::GetScrollSpace() {
    int capacity = kRingCapacity;
    if (m_nStandard == 2)
        capacity = m_nScrollDir == 0 ? kMemoryLines - m_nHeight : kMemoryPitch - 1 - m_nWidth;
    return capacity + m_nScrollPos - m_nScrollLength;
}

void CTrimova::ScrollThread() {
    int skip = 0;
    while (true) {
        if (!m_pBoard->WaitVSync()) {
            m_nScrollLength = 0;
            return;
        }
        // A delay of 2 moves the scroll on every third sync.
        if (skip > 0) {
            --skip;
            continue;
        }
        int position = m_nScrollPos, length = m_nScrollLength;
        // Clearing skip here lets a resumed or refilled scroll move on the next sync.
        if (!m_bScrolling || m_bScrollPaused || position >= length) {
            skip = 0;
            continue;
        }
        // The step never passes what has been written: with step 4 and 3 lines left, a is 3.
        int a = std::min<int>(m_nScrollStep, length - position);
        skip = m_nScrollDelay;
        const bool roll = m_nScrollDir == 0;
        // In HD the strip already sits where the panned frame shows it, so only the display start
        // moves.
        if (m_nStandard == 2) {
            position += a;
            m_nScrollPos = position;
            if (roll)
                m_pBoard->SetDisplayStart(0, position);
            else
                m_pBoard->SetDisplayStart(position, 0);
            continue;
        }
        const int w = m_nWidth, h = m_nHeight;
        int r = position % kRingSize;
        int d = std::min(a, kRingSize - r);
        int e = a - d;
        if (roll) {
            // First the frame moves up by a lines, then its bottom a lines are filled from the
            // ring.
            m_pBoard->CopyRect(0, 0, w, h - a, 0, a);
            m_pBoard->CopyRect(0, h - a, w, d, 0, kRingFirstLine + r);
            if (e > 0) m_pBoard->CopyRect(0, h - e, w, e, 0, kRingFirstLine);
        } else {
            // The crawl does the same with columns, taking its ring from column w + r.
            m_pBoard->CopyRect(0, 0, w - a, h, a, 0);
            m_pBoard->CopyRect(w - a, 0, d, h, w + r, 0);
            if (e > 0) m_pBoard->CopyRect(w - e, 0, e, h, w, 0);
        }
        m_nScrollPos = position + a;
    }
}

void CTrimova::CopyLinesWrapped(int dstX, int dstLine, int width, int lines, int srcX,
                                int srcLine) {
    srcLine %= kMemoryLines;
    int first = std::min(lines, kMemoryLines - srcLine);
    m_pBoard->CopyRect(dstX, dstLine, width, first, srcX, srcLine);
    if (lines > first) m_pBoard->CopyRect(dstX, dstLine + first, width, lines - first, srcX, 0);
}

// From 1000 with width 960: x0 1000, so 24 pixels come from the line's end and 936 from x 0 of the
// next line.
void CTrimova::CopyFrameLinear(uint32_t from, int toLine) {
    int x0 = static_cast<int>(from % kMemoryPitch);
    int y0 = static_cast<int>(from / kMemoryPitch);
    int first = std::min(m_nWidth, kMemoryPitch - x0);
    CopyLinesWrapped(0, toLine, first, m_nHeight, x0, y0);
    // A row that runs past the end of its memory line goes on at the next line's start.
    if (first < m_nWidth) CopyLinesWrapped(first, toLine, m_nWidth - first, m_nHeight, 0, y0 + 1);
}

void CTrimova::ShowCopyAt(int line) {
    // The copy must be whole before it goes on show, and on show (the board takes a new
    // start at a sync) before the place it came from is written.
    Flush();
    m_pBoard->SetDisplayStart(0, line);
    SyncOnce();
}

// c is the frame's linear start, with x rounded down to even; 0 means the frame is already at the
// top. Height 540 gives frame = 552,960.
void CTrimova::RealignFrame(int x, int y) {
    const uint32_t frame = static_cast<uint32_t>(m_nHeight) * kMemoryPitch;
    uint32_t c =
        (static_cast<uint32_t>(x & ~1) + static_cast<uint32_t>(y) * kMemoryPitch) % kMemoryPixels;
    if (c == 0) return;
    if (c < frame) {
        // The frame overlaps its goal: park it at the end of memory first.
        int park = kMemoryLines - m_nHeight;
        CopyFrameLinear(c, park);
        ShowCopyAt(park);
        c = static_cast<uint32_t>(park) * kMemoryPitch;
    } else if (c > kMemoryPixels - frame) {
        // The frame wraps past the end of memory: gather both parts below the top frame.
        CopyFrameLinear(c, m_nHeight);
        ShowCopyAt(m_nHeight);
        c = frame;
    }
    CopyFrameLinear(c, 0);
    // The top copy is finished before the display start moves onto it.
    Flush();
    m_pBoard->SetDisplayStart(0, 0);
}

void TrimovaDmaBlit(CFrameBuffer* device, int x, int y, int w, int h, int pitch,
                    const DWORD* frame) {
    // dynamic_cast yields null for any other device kind; a closed overlay device has no board.
    auto* trimova = dynamic_cast<CTrimova*>(device);
    if (trimova && trimova->m_pBoard) trimova->m_pBoard->DmaBlit(x, y, x, y, w, h, pitch, frame);
}
