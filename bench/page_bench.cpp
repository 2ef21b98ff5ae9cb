// Pages: cloning (undo snapshots and playout copies) and full-frame rendering of shapes,
// as ratios to one NTSC frame memcpy.
#include <memory>

#include "bench/bench_reference.h"
#include "devices/frame_geometry.h"
#include "model/page.h"
#include "model/page_array.h"
#include "model/shape_object.h"
#include "render/render_canvas.h"

namespace {

// A page of n shapes of every form, with borders and shadows.
std::unique_ptr<CPage> ShapePage(int n) {
    // Shapes spread out by i: x runs from 40 to 599 and y from 30 to 409, with frames from 80 x 50
    // up to 139 x 89; for example, i = 3 gives position (151, 189) and an 83 x 53 frame.
    auto page = std::make_unique<CPage>();
    for (int i = 0; i < n; ++i) {
        auto* s = new CShapeObject(page.get());
        s->SetPosition(CPoint(40 + (i * 37) % 560, 30 + (i * 53) % 380));
        s->SetFrame(CRect(0, 0, 80 + i % 60, 50 + i % 40));
        s->GetShapeAttr().Set(i % 4, 6, i % 5, i % 2, i % 4, 0, i % 8, i % 7);
        ColorSet face, border, shadow;
        face.color1 = face.color2 = 0xFFC03020;
        border.color1 = 0xFF000000;
        border.color2 = 0xFFFFFFFF;
        border.angle = 30;
        shadow.color1 = shadow.color2 = 0x80000000;
        s->GetColorAttr().SetAll(face, border, shadow);
        s->SetFlags(OBJ_PLACED);
        page->InsertObject(s);
    }
    return page;
}

void BM_ClonePageArray(benchmark::State& state) {
    SetFrameGeometry(720, 486, 0);
    CPageArray pages;
    // 500 pages, each copied from a freshly built eight-shape page whose temporary is freed right
    // after the copy.
    for (int i = 0; i < 500; ++i) pages.InsertPageCopy(i, *ShapePage(8));
    bench::RatioTimer timer(state, bench::FrameMemcpyNanoseconds());
    for (auto _ : state) {
        timer.Time([&] {
            // The copy is built and destroyed inside the timed lambda, so its teardown counts in
            // the measured time.
            CPageArray copy;
            copy.CopyPages(0, pages, 0, pages.GetCount() - 1);
            benchmark::DoNotOptimize(copy.GetCount());
        });
    }
}
BENCHMARK(BM_ClonePageArray)->Unit(benchmark::kMillisecond);

void BM_RenderShapePage(benchmark::State& state) {
    // Set before the canvas is built, because the canvas takes g_frameSize and the dirty rectangle
    // below uses g_frameRect.
    SetFrameGeometry(720, 486, 0);
    auto page = ShapePage(static_cast<int>(state.range(0)));
    CRenderCanvas canvas(g_frameSize, g_canvasMargin);
    bench::RatioTimer timer(state, bench::FrameMemcpyNanoseconds());
    for (auto _ : state) {
        timer.Time([&] {
            // The whole frame is marked dirty every iteration, so each Render gets the full frame
            // rather than whatever the previous pass left.
            canvas.GetImage(0).AddDirtyRect(g_frameRect);
            page->Render(canvas, RENDER_ALL);
        });
    }
}
BENCHMARK(BM_RenderShapePage)->Arg(2)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace
