// The output device when no hardware opens: an NTSC frame in ordinary memory whose stride
// equals its width. Nothing it holds is shown; it has no vertical sync and no scroll ring.
#pragma once

#include <memory>

#include "devices/frame_buffer.h"
#include "platform/zeroed_buffer.h"

class CNullFrameBuffer : public CFrameBuffer {
public:
    CNullFrameBuffer() = default;
    ~CNullFrameBuffer() override;

    const char* GetClassName() const override { return "CNullFrameBuffer"; }

    // Both arguments are ignored; an open device reports its flag at once. 0 when the frame
    // memory cannot be allocated.
    int Open(int boardIndex, int reserved) override;
    // Another size: width 720 is NTSC at height 486 and PAL otherwise; other widths are HD.
    int OpenSize(int width, int height);
    int Close() override;

    int StartOutput() override { return 0; }
    void StopOutput() override {}
    int WaitVSync() override { return 0; }
    void ResetVSync() override {}
    int GetStatus() override { return 0; }
    int SyncOnce() override { return 0; }
    void SetDisplayStart(int x, int y) override {}
    void CopyRect(int dstX, int dstY, int width, int height, int srcX, int srcY) override {}
    void CopyRectAlt(int a, int b, int c, int d, int e, int f) override {}
    void WriteRect(int dstX, int dstY, int srcX, int srcY, int width, int height, int srcStride,
                   const DWORD* source) override {}

private:
    int OpenFrame(int width, int height, int standard, double aspect);

    platform::ZeroedBuffer<DWORD> m_block;
};
