// A device for tests with every hardware operation a no-op that succeeds; fakes derive from
// it and override only what they observe.
#pragma once

#include "devices/frame_buffer.h"

class StubFrameBuffer : public CFrameBuffer {
public:
    int Open(int, int) override { return 1; }
    int Close() override { return 1; }
    int StartOutput() override { return 1; }
    void StopOutput() override {}
    int WaitVSync() override { return 1; }
    void ResetVSync() override {}
    int GetStatus() override { return 0; }
    int SyncOnce() override { return 1; }
    void SetDisplayStart(int, int) override {}
    void CopyRect(int, int, int, int, int, int) override {}
    void CopyRectAlt(int, int, int, int, int, int) override {}
    void WriteRect(int, int, int, int, int, int, int, const DWORD*) override {}
};
