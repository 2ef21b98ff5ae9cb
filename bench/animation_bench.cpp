// One animation frame played into frame memory, as a ratio to one NTSC frame's memcpy: a
// full-frame pixel record, drawn unchanged and blended over the picture under it.
#include <cstring>
#include <vector>

#include "bench_reference.h"
#include "devices/runtime_state.h"
#include "model/animation_file.h"
#include "tests/support/stub_frame_buffer.h"

namespace {

constexpr int kWidth = 720, kHeight = 486;

void Put(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// One frame with one pixel record over the whole area, every pixel half transparent.
std::vector<uint8_t> FullFrameFile() {
    std::vector<uint8_t> b(32, 0);
    std::memcpy(b.data(), "Orvane Sandrel File Version", 27);
    b[28] = '1', b[29] = '.', b[30] = '1';
    Put(b, 0);  // progressive
    for (uint32_t v : {1u, uint32_t(kWidth), uint32_t(kHeight)}) Put(b, v);
    b.resize(b.size() + 4 * 4 + 4 + 24 + 260 + 20 + 260, 0);
    std::vector<uint8_t> frame;
    for (uint32_t v : {0u, 1u, 48u, 0u, uint32_t(kWidth), uint32_t(kHeight)}) Put(frame, v);
    for (int i = 0; i < kWidth * kHeight; ++i) Put(frame, 0x80000000u | (i * 2654435761u >> 8));
    Put(b, uint32_t(frame.size()));
    for (uint32_t v : {0u, uint32_t(frame.size()), uint32_t(frame.size())}) Put(b, v);
    b.insert(b.end(), frame.begin(), frame.end());
    return b;
}

class BenchDevice : public StubFrameBuffer {
public:
    BenchDevice() : memory(size_t(kWidth) * kHeight, 0xFF102030u) {
        m_pFrameMemory = memory.data();
        m_nWidth = m_nPitch = kWidth;
        m_nHeight = m_nLines = kHeight;
    }
    std::vector<DWORD> memory;
};

void PlayOneFrame(benchmark::State& state) {
    const int saved = g_sysState.nAnimPlayMix;
    g_sysState.nAnimPlayMix = static_cast<int>(state.range(0));
    const auto bytes = FullFrameFile();
    CAnimationFile file;
    if (!file.LoadBytes(bytes, 0, 0)) state.SkipWithError("file refused");
    BenchDevice device;
    bench::RatioTimer ratio(state, bench::FrameMemcpyNanoseconds());
    for (auto _ : state) {
        ratio.Time([&] { file.Play(device); });
        benchmark::DoNotOptimize(device.memory.data());
    }
    g_sysState.nAnimPlayMix = saved;
}
BENCHMARK(PlayOneFrame)->ArgName("blend")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
