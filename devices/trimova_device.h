// The output device on the overlay board (device kind 1): the board's frame memory is the
// device's, vertical sync, panning, the blitter and the host-data transfer go to the board,
// and rolls and crawls are moved by a scroll thread paced by vertical sync.
#pragma once

#include <memory>
#include <thread>

#include "boardaccess/trimova_board.h"
#include "devices/frame_buffer.h"

class CTrimova : public CFrameBuffer {
public:
    CTrimova() = default;
    // A device still open here is closed, so its scroll thread never outlives it.
    ~CTrimova() override;

    const char* GetClassName() const override { return "CTrimova"; }

    int Open(int boardIndex, int reserved) override;
    int Close() override;
    int StartOutput() override;
    void StopOutput() override;
    int WaitVSync() override;
    void ResetVSync() override;
    int GetStatus() override;
    int SyncOnce() override;
    void SetDisplayStart(int x, int y) override;
    void CopyRect(int dstX, int dstY, int width, int height, int srcX, int srcY) override;
    void CopyRectAlt(int a, int b, int c, int d, int e, int f) override {}
    // Waits until the board's blitter has finished its copies.
    void Flush() override;

    void StartScroll(int direction) override;
    void StopScroll() override;
    void ResumeScroll() override;
    void SetScrollSpeed(int step, int delay) override;
    ScrollPoint* GetScrollWritePos(ScrollPoint* out) override;
    int GetScrollPosition() override;
    int GetScrollSpace() override;
    void WriteRect(int dstX, int dstY, int srcX, int srcY, int width, int height, int srcStride,
                   const DWORD* source) override;
    void WriteFieldLines(int x, int y, int width, int lines) override;

    // HD: moves the frame on show at (x, y) back to the top of memory without changing
    // the picture on air.
    void RealignFrame(int x, int y);

    // Frame-memory lines of the standard-definition roll ring and its room ahead.
    static constexpr int kRingFirstLine = 640;
    static constexpr int kRingSize = 256;
    static constexpr int kRingCapacity = 200;

    std::unique_ptr<CTrimovaBoard> m_pBoard;

private:
    void ScrollThread();
    void EndScrollThread();
    // Copies the frame that starts at linear pixel offset `from` (rows 1024 apart, wrapping
    // at the end of memory) to the lines from `toLine` on.
    void CopyFrameLinear(uint32_t from, int toLine);
    void CopyLinesWrapped(int dstX, int dstLine, int width, int lines, int srcX, int srcLine);
    // Puts the copy at `line` on show once the blitter has finished it.
    void ShowCopyAt(int line);

    std::thread m_scrollThread;
    int m_bDriverScroll = 0;  // scrolling by the driver is never used: the thread scrolls
    std::unique_ptr<DWORD[]> m_backBlock;
};

// The copy of a rendered region to the overlay board: the region (x, y, w, h) of `frame`
// (rows `pitch` apart) goes through the board's DMA blit to the same place. Nothing happens
// when the device is not an overlay board.
void TrimovaDmaBlit(CFrameBuffer* device, int x, int y, int w, int h, int pitch,
                    const DWORD* frame);
