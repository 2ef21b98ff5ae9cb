// Full-frame transfers into the simulated overlay board: the host-data DMA blit and the
// blitter's frame-to-frame copy, as ratios to one NTSC frame's memcpy.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_reference.h"
#include "boardaccess/trimova_board.h"
#include "platform/drivers/sim_config.h"

namespace {

namespace drv = platform::drivers;

struct Format {
    int width, height;
};
// The three frame sizes these benchmarks walk; state.range(0) indexes this array, so DenseRange(0,
// 2) must not go past its three entries.
constexpr Format kFormats[] = {{720, 486}, {720, 576}, {960, 540}};

// One simulated board for the run, opened once.
CTrimovaBoard& Board() {
    // Built on the first call and never deleted, so every benchmark shares one open board until
    // the process ends; the driver is configured before the board is constructed and opened.
    static CTrimovaBoard* board = [] {
        drv::SimDriverConfig config;
        // The lock prefix and the EEPROM file both carry the process id, so each run gets names of
        // its own.
        config.lockPrefix = "bench-" + std::to_string(::getpid()) + "-board";
        drv::SimBoardEntry entry;
        entry.overlay.realTiming = false;
        entry.overlay.manualVSync = true;
        entry.overlay.eepromFile =
            std::filesystem::temp_directory_path() / ("tovik-bench-" + std::to_string(::getpid()));
        config.boards.push_back(entry);
        drv::ConfigureSimDriver(config);
        auto* b = new CTrimovaBoard;
        b->Open(0, nullptr);
        return b;
    }();
    return *board;
}

void BM_OverlayDmaBlitFrame(benchmark::State& state) {
    const Format f = kFormats[state.range(0)];
    // The source image is allocated and filled once, outside the timed region; only the transfer
    // itself is timed.
    std::vector<uint32_t> image(static_cast<size_t>(f.width) * f.height, 0xFF336699u);
    CTrimovaBoard& board = Board();
    bench::RatioTimer timer(state, bench::FrameMemcpyNanoseconds());
    for (auto _ : state)
        timer.Time([&] { board.DmaBlit(0, 0, 0, 0, f.width, f.height, f.width, image.data()); });
    state.SetLabel(std::to_string(f.width) + "x" + std::to_string(f.height));
}
BENCHMARK(BM_OverlayDmaBlitFrame)->DenseRange(0, 2);

void BM_OverlayCopyRectFrame(benchmark::State& state) {
    const Format f = kFormats[state.range(0)];
    CTrimovaBoard& board = Board();
    bench::RatioTimer timer(state, bench::FrameMemcpyNanoseconds());
    // No host buffer is passed here: only the board-side copy of the full frame is timed.
    for (auto _ : state) timer.Time([&] { board.CopyRect(0, 0, f.width, f.height, 0, 1024); });
    state.SetLabel(std::to_string(f.width) + "x" + std::to_string(f.height));
}
BENCHMARK(BM_OverlayCopyRectFrame)->DenseRange(0, 2);

}  // namespace
