// Glyphs per second from the rasteriser, Latin and Hangul at three heights, cold (every glyph
// rendered) and cached (a page drawn again). Reported also as the cost of one glyph relative
// to one NTSC frame memcpy.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_reference.h"
#include "bench/bench_text.h"
#include "render/glyph_rasterizer.h"

namespace {

using bench::BenchFonts;

std::vector<uint16_t> Codes(bool hangul) {
    std::vector<uint16_t> codes;
    if (hangul) {
        for (uint16_t lead = 0xB0; lead < 0xB2; ++lead)
            for (uint16_t trail = 0xA1; trail < 0xA1 + 32; ++trail)
                codes.push_back(lead << 8 | trail);
    } else {
        for (uint16_t c = 'A'; c <= 'Z'; ++c) codes.push_back(c);
        for (uint16_t c = 'a'; c <= 'z'; ++c) codes.push_back(c);
        for (uint16_t c = '0'; c <= '9'; ++c) codes.push_back(c);
    }
    return codes;
}

void BM_Glyphs(benchmark::State& state) {
    const bool hangul = state.range(0) != 0;
    const int height = static_cast<int>(state.range(1));
    const bool cached = state.range(2) != 0;
    const std::vector<uint16_t> codes = Codes(hangul);
    GlyphRasterizer r(BenchFonts(), cached ? GlyphRasterizer::kDefaultCacheBytes : 0);
    GlyphStyleLock lock(r);
    r.SelectFontId(BenchFonts().GetAt(0).GetFontId());
    r.SetStyle(0, 0, height, 100, 0);
    for (uint16_t code : codes) r.RasterizeGlyph(code);  // warm: faces open, cache filled
    bench::RatioTimer timer(state, bench::FrameMemcpyNanoseconds());
    for (auto _ : state) {
        timer.Time([&] {
            for (uint16_t code : codes) benchmark::DoNotOptimize(r.RasterizeGlyph(code));
        });
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(codes.size()));
    state.counters["glyphs_per_s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * static_cast<int64_t>(codes.size())),
        benchmark::Counter::kIsRate);
}

}  // namespace

// Arguments: script (0 Latin, 1 Hangul), height, cached (0 cold, 1 cached).
BENCHMARK(BM_Glyphs)
    ->ArgNames({"hangul", "height", "cached"})
    ->ArgsProduct({{0, 1}, {40, 100, 300}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
