// A whole scaled preview of an NTSC page, enlarged to 1600 x 1200 and reduced to
// 640 x 432, as a ratio to one frame's memcpy.
#include <benchmark/benchmark.h>

#include "bench/bench_reference.h"
#include "render/scaled_preview.h"

namespace {

void RenderPreview(benchmark::State& state, CSize size) {
    CArgbSurface source(CSize(720, 486), CSize(0, 0));
    for (int y = 0; y < 486; ++y)
        for (int x = 0; x < 720; ++x)
            source.SetPixel({x, y}, (uint32_t(x * 7 + y * 3) % 256) << 24 | uint32_t(x * y));
    CScaledPreview preview(CSize(1600, 1200));
    preview.SetSource(&source);
    preview.SetSize(size);
    bench::RatioTimer timer(state, bench::FrameMemcpyNanoseconds());
    for (auto _ : state) {
        preview.SetSource(&source);  // everything dirty
        timer.Time([&] { preview.Render(); });
    }
}

void BM_PreviewEnlarged(benchmark::State& state) {
    RenderPreview(state, CSize(1600, 1200));
}
void BM_PreviewReduced(benchmark::State& state) {
    RenderPreview(state, CSize(640, 432));
}
BENCHMARK(BM_PreviewEnlarged)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewReduced)->Unit(benchmark::kMillisecond);

}  // namespace
