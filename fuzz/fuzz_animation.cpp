// Arbitrary bytes as an animation file: loaded, played into a small frame memory in both
// modes, and read for its first frame. A refused file plays nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "devices/runtime_state.h"
#include "model/animation_file.h"
#include "tests/support/stub_frame_buffer.h"

namespace {

class FuzzDevice : public StubFrameBuffer {
public:
    FuzzDevice() : memory(64 * 48) {
        m_pFrameMemory = memory.data();
        m_nWidth = m_nPitch = 64;
        m_nHeight = m_nLines = 48;
    }
    int WaitVSync() override { return ++syncs <= 8; }  // a few frames are enough
    std::vector<DWORD> memory;
    int syncs = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    CAnimationFile file;
    const int x = size > 0 ? data[0] % 70 - 8 : 0;
    const bool loaded = file.LoadBytes(bytes, x, x / 2);
    for (int mix : {0, 1}) {
        g_sysState.nAnimPlayMix = mix;
        FuzzDevice device;
        file.Play(device);
        if (!loaded && device.syncs != 0) std::abort();
    }
    g_sysState.nAnimPlayMix = 0;
    // The first frame fills a picture of the whole area: small areas are enough here.
    if (file.GetWidth() * file.GetHeight() <= 65536) {
        std::vector<DWORD> first;
        CAnimationFile reader;
        reader.ReadFirstFrameBytes(bytes, first);
    }
    return 0;
}
