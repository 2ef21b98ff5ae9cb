// Full-frame writes into the simulated capture board's page memory: the rectangle copy and
// the fill behind the board library's exports, as ratios to one NTSC frame's memcpy.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_reference.h"
#include "boardlib/qx710_board.h"
#include "platform/drivers/sim_config.h"

namespace {

namespace drv = platform::drivers;

// One simulated DMA board for the run, opened once.
CQX710Board& Board() {
    static CQX710Board* board = [] {
        const auto dir = std::filesystem::temp_directory_path() / ("tovik-bench-qx710-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        ::setenv("TOVIK_HOME", dir.c_str(), 1);
        drv::SimDriverConfig config;
        config.lockPrefix = "bench-" + std::to_string(::getpid()) + "-board";
        drv::SimBoardEntry entry;
        entry.family = drv::BoardFamily::Capture;
        entry.capture.realTiming = false;
        config.boards.push_back(entry);
        drv::ConfigureSimDriver(config);
        return new CQX710Board(0, 1);
    }();
    return *board;
}

void BM_CaptureCopyRectFrame(benchmark::State& state) {
    const int height = static_cast<int>(state.range(0));
    std::vector<uint32_t> image(static_cast<size_t>(720) * height, 0xFF336699u);
    CQX710Board& board = Board();
    bench::RatioTimer timer(state, bench::FrameMemcpyNanoseconds());
    for (auto _ : state) timer.Time([&] { board.DmaCopyRect(true, 0, 0, 720, height, image.data(), 0, 0, 720); });
    state.SetLabel("720x" + std::to_string(height));
}
BENCHMARK(BM_CaptureCopyRectFrame)->Arg(486)->Arg(576);

void BM_CaptureFillRectFrame(benchmark::State& state) {
    const int height = static_cast<int>(state.range(0));
    CQX710Board& board = Board();
    bench::RatioTimer timer(state, bench::FrameMemcpyNanoseconds());
    for (auto _ : state) timer.Time([&] { board.FillRect(true, 0, 0, 720, height, 0xFF000000u); });
    state.SetLabel("720x" + std::to_string(height));
}
BENCHMARK(BM_CaptureFillRectFrame)->Arg(486)->Arg(576);

}  // namespace
