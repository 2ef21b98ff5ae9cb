// Roll strips: rendering a strip three frames tall into its cache file, loading it for air,
// and the check that reuses an unchanged one, as ratios to one NTSC frame memcpy.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_reference.h"
#include "devices/frame_geometry.h"
#include "devices/working_folders.h"
#include "model/page.h"
#include "model/prepared_frames.h"
#include "model/shape_object.h"
#include "render/render_canvas.h"

namespace {

namespace fs = std::filesystem;

// The cache folder for one benchmark, removed afterwards.
class BenchFolder {
public:
    BenchFolder() : m_old(g_tempDir) {
        std::string pattern = (fs::temp_directory_path() / "tovik-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        g_tempDir = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        fs::remove_all(g_tempDir, ec);
        g_tempDir = m_old;
    }

private:
    fs::path m_old;
};

// A roll of credits-like bands: a shape every 60 rows over three frames' height.
std::unique_ptr<CPage> RollPage() {
    auto page = std::make_unique<CPage>();
    page->SetEffectType(PAGE_ROLL);
    const int height = 3 * g_frameSize.cy;
    for (int y = 0; y + 40 <= height; y += 60) {
        auto* s = new CShapeObject(page.get());
        s->SetPosition(CPoint(80 + (y * 7) % 200, y));
        s->SetFrame(CRect(0, 0, 360, 40));
        s->GetShapeAttr().Set((y / 60) % 4, 6, 2, 0, 0, 0, 0, 0);
        ColorSet face, border;
        face.color1 = face.color2 = 0xFFC03020;
        border.color1 = border.color2 = 0xFF000000;
        s->GetColorAttr().SetAll(face, border, face);
        s->SetFlags(OBJ_PLACED);
        s->RecalcBounds();
        page->InsertObject(s);
    }
    return page;
}

// The roll page, its cache folder and a frame canvas.
struct RollBench {
    RollBench() {
        SetFrameGeometry(720, 486, 0);
        page = RollPage();
    }
    BenchFolder folder;
    std::unique_ptr<CPage> page;
    CRenderCanvas canvas{CSize(720, 486), g_canvasMargin};
};

void BM_StripRenderRoll3Frames(benchmark::State& state) {
    RollBench b;
    bench::RatioTimer timer(state, bench::FrameMemcpyNanoseconds());
    for (auto _ : state) {
        b.page->MarkChanged();
        timer.Time([&] { b.page->UpdateStripCache(b.canvas, 0); });
    }
    state.counters["strip_bytes"] =
        static_cast<double>(fs::file_size(b.page->GetStripCachePath(0)));
}
BENCHMARK(BM_StripRenderRoll3Frames)->Unit(benchmark::kMillisecond);

void BM_StripLoadRoll3Frames(benchmark::State& state) {
    RollBench b;
    b.page->UpdateStripCache(b.canvas, 0);
    bench::RatioTimer timer(state, bench::FrameMemcpyNanoseconds());
    for (auto _ : state) {
        PreparedFrames strip;
        timer.Time([&] { b.page->PrepareFrames(b.canvas, 0, strip); });
        benchmark::DoNotOptimize(strip.bytes);
    }
}
BENCHMARK(BM_StripLoadRoll3Frames)->Unit(benchmark::kMillisecond);

// A second run of the unchanged page: the header is read and nothing rendered.
void BM_StripReuseCheck(benchmark::State& state) {
    RollBench b;
    b.page->UpdateStripCache(b.canvas, 0);
    bench::RatioTimer timer(state, bench::FrameMemcpyNanoseconds());
    for (auto _ : state) timer.Time([&] { b.page->UpdateStripCache(b.canvas, 0); });
}
BENCHMARK(BM_StripReuseCheck)->Unit(benchmark::kMicrosecond);

}  // namespace
