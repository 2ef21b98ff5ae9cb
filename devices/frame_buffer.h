// The output device: a frame memory of 32-bit 0xAARRGGBB pixels (top-left first, rows
// m_nPitch apart) plus vertical-sync pacing, on-board copies, panning and the scroll ring
// that rolls and crawls are fed through.
#pragma once

#include <atomic>
#include <cstdint>

using DWORD = uint32_t;

struct ScrollPoint {
    int x = 0;
    int y = 0;
};

class CFrameBuffer {
public:
    CFrameBuffer() = default;
    // Releases nothing: a device is closed before it is deleted (subclasses close an open
    // device in their own destructor as a last resort).
    virtual ~CFrameBuffer() = default;
    CFrameBuffer(const CFrameBuffer&) = delete;
    CFrameBuffer& operator=(const CFrameBuffer&) = delete;

    virtual const char* GetClassName() const { return "CFrameBuffer"; }

    virtual int Open(int boardIndex, int reserved) = 0;
    virtual int Close() = 0;
    DWORD* GetPixelAddress(int x, int y) const {
        return m_pFrameMemory + x + static_cast<intptr_t>(y) * m_nPitch;
    }
    virtual bool IsReady() { return true; }
    virtual void Flush() {}
    virtual int StartOutput() = 0;
    virtual void StopOutput() = 0;
    virtual int WaitVSync() = 0;
    virtual void ResetVSync() = 0;
    virtual int GetStatus() = 0;
    virtual int SyncOnce() = 0;
    virtual void SetDisplayStart(int x, int y) = 0;
    virtual void CopyRect(int dstX, int dstY, int width, int height, int srcX, int srcY) = 0;
    virtual void CopyRectAlt(int a, int b, int c, int d, int e, int f) = 0;

    // Scroll group: the feeder writes m_nScrollLength, the device's scroll thread m_nScrollPos.
    virtual void StartScroll(int direction) {
        m_nScrollDir = direction;
        m_nScrollLength = 0;
        m_nScrollPos = 0;
        m_bScrolling = 0;
        m_bScrollPaused = 0;
        SetScrollSpeed(0, 0);
    }
    virtual void StopScroll() { m_bScrolling = 0; }
    virtual void ResumeScroll() { m_bScrolling = 1; }
    virtual void SetScrollPause(int paused) { m_bScrollPaused = paused; }
    virtual void SetScrollSpeed(int step, int delay) {
        m_nScrollStep = step;
        m_nScrollDelay = delay;
    }
    virtual DWORD* GetScrollWriteAddress() { return nullptr; }
    virtual ScrollPoint* GetScrollWritePos(ScrollPoint* out) {
        *out = ScrollPoint{};
        return out;
    }
    virtual int CommitScrollLine() { return ++m_nScrollLength; }
    virtual int GetScrollLength() { return m_nScrollLength; }
    virtual int GetScrollPosition() { return m_nScrollPos; }
    virtual int GetScrollSpace() { return 0; }

    virtual void WriteRect(int dstX, int dstY, int srcX, int srcY, int width, int height,
                           int srcStride, const DWORD* source) = 0;
    virtual int GetFieldParity() { return m_nFieldParity; }
    // Copies `lines` rows of `width` pixels inside m_pSource, first row first.
    virtual void MoveSourceLines(int dstX, int dstY, int width, int lines, int srcX, int srcY);
    virtual void WriteFieldLines(int x, int y, int width, int lines) {}
    virtual int ToggleFieldParity() { return m_nFieldParity = !m_nFieldParity; }
    virtual void SetSourceImage(DWORD* pixels) { m_pSource = pixels; }

    int m_nFieldParity = 0;
    DWORD* m_pSource = nullptr;
    DWORD* m_pBackBuffer = nullptr;
    std::atomic<int> m_bOpened{0};
    std::atomic<int> m_bOutputRunning{0};
    DWORD* m_pFrameMemory = nullptr;
    int m_nStandard = 0;  // 0 NTSC, 1 PAL, 2 HD
    int m_nScanMode = 0;  // 2 interlaced, 1 progressive
    double m_dAspect = 0.0;
    int m_nFrameRate = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nPitch = 0;
    int m_nLines = 0;
    std::atomic<int> m_nScrollDir{0};
    std::atomic<int> m_bScrolling{0};
    std::atomic<int> m_bScrollPaused{0};
    std::atomic<int> m_nScrollStep{0};
    std::atomic<int> m_nScrollDelay{0};
    std::atomic<int> m_nScrollLength{0};
    std::atomic<int> m_nScrollPos{0};
};

// The current output device and the optional preview device; owned by the start-up code.
extern CFrameBuffer* g_outputDevice;
extern CFrameBuffer* g_previewDevice;
