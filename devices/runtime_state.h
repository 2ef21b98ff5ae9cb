// The runtime state record: flags and handles that the editor, the model and playout share.
// Fields that two threads touch are atomic.
#pragma once

#include <atomic>
#include <cstdint>

using DWORD = uint32_t;

struct SysState {
    int nDeviceKind = 0;  // 0 null device, 1 overlay board, 2 DigiMix, 3 NTV2
    int bShowGuides = 0;
    int bShowGrid = 0;
    std::atomic<int> bLiveOutput{0};
    std::atomic<int> nPageStamp{0};
    int nAnimPlayMix = 0;
    int nFieldIntervalDelay = 0;
    int nBoard = 0;
    int bNT = 1;
    int bMultiInstance = 0;
    std::atomic<int> bObjectChanged{0};
    intptr_t hScriptureWnd = 0;
    int bPackageImport = 0;
    void* pPackageRenames = nullptr;  // the last import's std::vector<CPackageRename>
    DWORD* pFrameBuffer32 = nullptr;
    int bMultiProcessor = 0;

    // The next page change stamp (never 0, never shared by two pages).
    int NextPageStamp() { return nPageStamp.fetch_add(1) + 1; }
};

extern SysState g_sysState;
