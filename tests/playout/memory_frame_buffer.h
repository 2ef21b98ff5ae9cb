// A device in plain memory for transition tests: frame memory with a pitch wider than the
// frame, a DMA write, an on-board copy, panning, and a hook that sees what would be on
// screen after every operation that changes it.
#pragma once

#include <functional>
#include <vector>

#include "devices/frame_buffer.h"

// Keeps frame memory in a vector and sets the base class's fields directly, so no hardware is
// needed. Every operation that changes the picture ends in Shown().
class MemoryFrameBuffer final : public CFrameBuffer {
public:
    // Memory is pitch × lines DWORDs, zero-filled. The 1024 × 1024 defaults leave room beside and
    // below the frame for off-screen areas and panning. m_bOpened is set here because Open() does
    // nothing.
    MemoryFrameBuffer(int width, int height, int standard, int pitch = 1024, int lines = 1024) {
        m_nWidth = width;
        m_nHeight = height;
        m_nStandard = standard;
        m_nPitch = pitch;
        m_nLines = lines;
        memory.assign(static_cast<size_t>(pitch) * lines, 0);
        m_pFrameMemory = memory.data();
        m_bOpened = 1;
    }
    int Open(int, int) override { return 1; }
    int Close() override { return 1; }
    int StartOutput() override {
        ++starts;
        m_bOutputRunning = 1;
        return 1;
    }
    void StopOutput() override {
        ++stops;
        m_bOutputRunning = 0;
    }
    // Runs the onVSync hook before returning, so a test can act once per frame. The result is
    // whether output is running.
    int WaitVSync() override {
        ++vsyncs;
        if (onVSync) onVSync();
        return m_bOutputRunning.load();
    }
    void ResetVSync() override {}
    int GetStatus() override { return 0; }
    int SyncOnce() override { return 1; }
    // Records each start line in displayStarts, which lets a test check the order of pans.
    void SetDisplayStart(int x, int y) override {
        displayX = x;
        displayY = y;
        displayStarts.push_back(y);
        Shown();
    }
    // Each row goes through a temporary buffer, so source and destination overlapping within a row
    // still copy correctly.
    void CopyRect(int dx, int dy, int w, int h, int sx, int sy) override {
        ++blits;
        std::vector<DWORD> tmp(static_cast<size_t>(w));
        for (int y = 0; y < h; ++y) {
            std::copy_n(Pixel(sx, sy + y), w, tmp.begin());
            std::copy_n(tmp.begin(), w, Pixel(dx, dy + y));
        }
        Shown();
    }
    void CopyRectAlt(int, int, int, int, int, int) override {}
    // Reads source row sy + y from column sx, with stride counted in DWORDs, not bytes.
    void WriteRect(int dx, int dy, int sx, int sy, int w, int h, int stride,
                   const DWORD* src) override {
        ++dmaWrites;
        for (int y = 0; y < h; ++y)
            std::copy_n(src + sx + static_cast<size_t>(sy + y) * stride, w, Pixel(dx, dy + y));
        Shown();
    }

    // The size_t cast keeps y × pitch from overflowing int arithmetic.
    DWORD* Pixel(int x, int y) { return memory.data() + x + static_cast<size_t>(y) * m_nPitch; }
    DWORD At(int x, int y) const { return memory[x + static_cast<size_t>(y) * m_nPitch]; }
    // The visible frame as it would be scanned out now, top-down.
    std::vector<DWORD> ScanOut() const {
        std::vector<DWORD> out(static_cast<size_t>(m_nWidth) * m_nHeight);
        for (int y = 0; y < m_nHeight; ++y)
            for (int x = 0; x < m_nWidth; ++x)
                out[x + static_cast<size_t>(y) * m_nWidth] = At(displayX + x, displayY + y);
        return out;
    }
    // Passes a fresh scan-out copy to onShow, which is what lets a test see each intermediate
    // picture.
    void Shown() {
        if (onShow) onShow(ScanOut());
    }

    std::vector<DWORD> memory;
    int displayX = 0, displayY = 0;
    std::vector<int> displayStarts;
    // Counters for the operations of each kind, so tests can check how often each was used.
    int starts = 0, stops = 0, vsyncs = 0, blits = 0, dmaWrites = 0;
    std::function<void(const std::vector<DWORD>&)> onShow;
    std::function<void()> onVSync;
};
