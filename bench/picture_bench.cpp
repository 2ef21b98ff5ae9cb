// Loading full-HD pictures, as ratios to one NTSC frame's memcpy.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <random>

#include "bench/bench_reference.h"
#include "render/cached_image.h"
#include "render/image_cache.h"
#include "render/imaging_kit.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

// A picture with smooth areas and some detail, like a typical background.
KitBitmap FullHdPicture() {
    KitBitmap b;
    b.Create(kWidth, kHeight, 32);
    // A fixed seed means every run encodes the same picture: red ramps with x (0 to 254) and green
    // with y, while blue alternates between 0x20 and 0xC0 in 64-pixel squares, plus 0 to 7 of
    // noise.
    std::mt19937 gen(7);
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(b.Row(y));
        for (int x = 0; x < kWidth; ++x)
            row[x] = 0xFF000000u | uint32_t(x * 255 / kWidth) << 16 |
                     uint32_t(y * 255 / kHeight) << 8 |
                     (((x / 64 + y / 64) % 2 ? 0xC0u : 0x20u) + (gen() & 7));
    }
    return b;
}

const std::vector<uint8_t>& FileBytes(PictureFormat format, int bpp) {
    // Each format and depth pair is encoded once, on first request and outside any timed region;
    // map nodes stay in place, so the returned reference stays valid.
    static std::map<std::pair<int, int>, std::vector<uint8_t>> files;
    auto& f = files[{int(format), bpp}];
    if (f.empty()) f = EncodePicture(FullHdPicture(), format, bpp);
    return f;
}

void BM_DecodeFullHd(benchmark::State& state, PictureFormat format, int bpp) {
    const auto& file = FileBytes(format, bpp);
    bench::RatioTimer timer(state, bench::FrameMemcpyNanoseconds());
    for (auto _ : state) {
        // A fresh bitmap each iteration, made and destroyed outside the timed lambda.
        KitBitmap b;
        timer.Time([&] { benchmark::DoNotOptimize(DecodePicture(file, b)); });
    }
}
BENCHMARK_CAPTURE(BM_DecodeFullHd, jpeg, PictureFormat::Jpeg, 24)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeFullHd, targa32, PictureFormat::Targa, 32)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeFullHd, targa24, PictureFormat::Targa, 24)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeFullHd, bmp32, PictureFormat::Bmp, 32)->Unit(benchmark::kMillisecond);

// The cache's load: file read, decode, rows turned top-down, alpha rule.
void BM_LoadCachedImage(benchmark::State& state, PictureFormat format, int bpp, const char* ext) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("tovik_bench_picture" + std::to_string(::getpid()) + ext);
    SavePicture(path, FullHdPicture(), format, bpp);
    bench::RatioTimer timer(state, bench::FrameMemcpyNanoseconds());
    for (auto _ : state)
        timer.Time([&] { benchmark::DoNotOptimize(CCachedImage(path.string()).GetPixels()); });
    std::filesystem::remove(path);
}
BENCHMARK_CAPTURE(BM_LoadCachedImage, jpeg, PictureFormat::Jpeg, 24, ".jpg")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadCachedImage, targa32, PictureFormat::Targa, 32, ".tga")
    ->Unit(benchmark::kMillisecond);

// A hit in a full cache (the last of ten names, as a page with ten pictures redraws).
void BM_CacheHit(benchmark::State& state) {
    CImageCache cache(10);
    // Ten lookups, made before timing starts, fill the cache (built with 10) with every name the
    // loop asks for; the paths name no real file.
    for (int n = 0; n < 10; ++n) cache.Lookup("/nonexistent/picture" + std::to_string(n));
    bench::RatioTimer timer(state, bench::FrameMemcpyNanoseconds());
    int n = 0;
    for (auto _ : state) {
        const std::string name = "/nonexistent/picture" + std::to_string(n);
        // (n + 9) % 10 steps backwards, so the names go 0, 9, 8, ... 1, 0 and each one is already
        // cached; the string is built outside the timed lambda.
        n = (n + 9) % 10;
        timer.Time([&] { benchmark::DoNotOptimize(cache.Lookup(name)); });
    }
}
BENCHMARK(BM_CacheHit);

}  // namespace
