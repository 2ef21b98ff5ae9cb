// The pixel core on an NTSC frame, as ratios to one frame's memcpy in the same run.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_reference.h"
#include "devices/frame_buffer.h"
#include "devices/frame_geometry.h"
#include "devices/null_frame_buffer.h"
#include "devices/runtime_state.h"
#include "render/dilate_kernel.h"
#include "render/paint_kernels.h"
#include "render/render_canvas.h"

namespace {

const CSize kFrame(720, 486);
const CRect kFrameRect(0, 0, 720, 486);
// The 300 x 300 area that the growth and blur benchmarks set as the work rectangle.
const CRect kWork(200, 90, 500, 390);  // 300 x 300

// A frame of anti-aliased shapes: discs and rings, like large text with borders.
void DrawShapes(CCoverageMask& m, const CRect& area, int step) {
    // Only whole step x step tiles are drawn, in a checkerboard of discs and rings of thickness
    // step / 6. With step 60 on the frame this gives 12 x 8 tiles and leaves the bottom 6 rows
    // empty; step 100 on kWork gives 3 x 3 tiles.
    for (int y = area.top; y + step <= area.bottom; y += step)
        for (int x = area.left; x + step <= area.right; x += step) {
            const CRect r(x + 2, y + 3, x + step - 1, y + step - 4);
            if ((x / step + y / step) % 2)
                m.FillEllipse(r);
            else
                m.FillEllipseRing(r, step / 6);
        }
}

struct Scene {
    // Mask 0 holds the shapes and mask 1 holds the same shapes dilated by 3. GetScene builds this
    // once and every benchmark below shares it, so any benchmark that changes the work rectangle
    // puts it back.
    Scene() : canvas(kFrame, g_canvasMargin) {
        CArgbSurface& target = canvas.GetImage(0);
        target.SetWorkRect(kFrameRect);
        canvas.GetMask(0).Fill(0);
        DrawShapes(canvas.GetMask(0), kFrameRect, 60);
        canvas.GetMask(1).Dilate(canvas.GetMask(0), 3);
    }
    CRenderCanvas canvas;
};

Scene& GetScene() {
    static Scene scene;
    return scene;
}

// Times `paint` over a freshly filled target, once per iteration.
template <class Paint>
void TimePaint(benchmark::State& state, Paint paint) {
    Scene& s = GetScene();
    CArgbSurface& target = s.canvas.GetImage(0);
    target.SetWorkRect(kFrameRect);
    bench::RatioTimer timer(state, bench::FrameMemcpyNanoseconds());
    for (auto _ : state) {
        // Refilled outside the timed lambda each iteration, so every paint blends over the same
        // half-transparent starting pixels.
        target.FillRect(kFrameRect, 0x80204060);
        timer.Time([&] { paint(target, s.canvas); });
    }
}

void BM_PaintMask(benchmark::State& state) {
    TimePaint(state,
              [](CArgbSurface& t, CRenderCanvas& c) { t.PaintMask(c.GetMask(0), 0xFFFFCC00); });
}
BENCHMARK(BM_PaintMask);

void BM_PaintTwoMasks(benchmark::State& state) {
    TimePaint(state, [](CArgbSurface& t, CRenderCanvas& c) {
        t.PaintTwoMasks(c.GetMask(0), c.GetMask(1), 0xFFFFCC00, 0xC0000080);
    });
}
BENCHMARK(BM_PaintTwoMasks);

// The row kernel without its run splitting, for comparison.
void BM_PaintMaskReferenceRows(benchmark::State& state) {
    TimePaint(state, [](CArgbSurface& t, CRenderCanvas& c) {
        // Rows are addressed from column 0 across the full frame width, paired with the mask's own
        // row for each y.
        for (int y = 0; y < kFrame.cy; ++y)
            paint::PaintMaskRowReference(t.PixelAddress(0, y),
                                         c.GetMask(0).PixelAddress(CPoint(0, y)), kFrame.cx,
                                         0xFFFFCC00);
    });
}
BENCHMARK(BM_PaintMaskReferenceRows);

// Mask 2 holds large anti-aliased shapes inside the 300 x 300 work rectangle; `grow` is
// timed with that work rectangle set.
template <class Grow>
void TimeGrowth(benchmark::State& state, Grow grow) {
    Scene& s = GetScene();
    CArgbSurface& target = s.canvas.GetImage(0);
    target.SetWorkRect(kWork);
    CCoverageMask& glyph = s.canvas.GetMask(2);
    // Mask 2 is cleared and redrawn at step 100, so growth reads only the shapes inside kWork.
    glyph.Fill(0);
    DrawShapes(glyph, kWork, 100);
    const int r = static_cast<int>(state.range(0));
    bench::RatioTimer timer(state, bench::FrameMemcpyNanoseconds());
    for (auto _ : state) timer.Time([&] { grow(glyph, s.canvas.GetMask(3), r); });
    // The full-frame work rectangle is restored for the benchmarks that follow on the shared
    // scene.
    target.SetWorkRect(kFrameRect);
}

void BM_Dilate(benchmark::State& state) {
    TimeGrowth(state, [](CCoverageMask& src, CCoverageMask& dst, int r) { dst.Dilate(src, r); });
}
BENCHMARK(BM_Dilate)->Arg(1)->Arg(4)->Arg(10);

// The plain growth loop over the same area.
void BM_DilateReference(benchmark::State& state) {
    TimeGrowth(state, [](CCoverageMask& src, CCoverageMask& dst, int r) {
        // GrowReference is handed pointers at the mask's top-left, so kWork is moved into mask
        // coordinates by the mask rectangle's origin, which need not be 0,0.
        const CRect rect = src.GetRect();
        CRect area = kWork;
        area.OffsetRect(-rect.left, -rect.top);
        dilate::GrowReference(src.PixelAddress(rect.TopLeft()), dst.PixelAddress(rect.TopLeft()),
                              src.GetStride(), src.GetRows(), area, r);
    });
}
BENCHMARK(BM_DilateReference)->Arg(1)->Arg(4)->Arg(10);

void BM_BoxBlur(benchmark::State& state) {
    Scene& s = GetScene();
    CArgbSurface& target = s.canvas.GetImage(0);
    target.SetWorkRect(kWork);
    const int r = static_cast<int>(state.range(0));
    bench::RatioTimer timer(state, bench::FrameMemcpyNanoseconds());
    // Blurs the dilated shapes of mask 1 into mask 4 while the work rectangle is kWork.
    for (auto _ : state) timer.Time([&] { s.canvas.GetMask(4).BoxBlur(s.canvas.GetMask(1), r); });
    target.SetWorkRect(kFrameRect);
}
BENCHMARK(BM_BoxBlur)->Arg(2)->Arg(10);

void BM_FillLinearGradient(benchmark::State& state) {
    CArgbSurface& target = GetScene().canvas.GetImage(1);
    const DWORD colours[2] = {0xFF102030, 0x80F0E0D0};
    target.SetGradient(colours, 2);
    bench::RatioTimer timer(state, bench::FrameMemcpyNanoseconds());
    for (auto _ : state) timer.Time([&] { target.FillLinearGradient(kFrameRect, 30); });
}
BENCHMARK(BM_FillLinearGradient);

void BM_DrawImageScaledBlend(benchmark::State& state) {
    CArgbSurface& target = GetScene().canvas.GetImage(2);
    std::vector<DWORD> picture(640 * 480);
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<DWORD>((i * 2654435761u) & 0x00FFFFFF) | ((i % 5) * 60u) << 24;
    bench::RatioTimer timer(state, bench::FrameMemcpyNanoseconds());
    for (auto _ : state) {
        target.FillRect(kFrameRect, 0xFF336699);
        // The 640 x 480 picture is drawn into the whole 720 x 486 rectangle, so it is scaled; the
        // target is refilled beforehand, outside timing.
        timer.Time([&] { target.DrawImage(picture.data(), kFrameRect, 640, 480, true, false, 0); });
    }
}
BENCHMARK(BM_DrawImageScaledBlend);

void BM_CopyToNullDevice(benchmark::State& state) {
    CNullFrameBuffer device;
    // On failure the benchmark stops before touching the global output device.
    if (!device.Open(0, 0)) {
        state.SkipWithError("null device did not open");
        return;
    }
    // The global output device is swapped for the null device and restored after the loop, so
    // later code sees the original again.
    CFrameBuffer* saved = g_outputDevice;
    g_outputDevice = &device;
    g_sysState.nDeviceKind = 0;
    // Copies image 0 of the shared scene, holding whatever the earlier benchmarks left in it.
    const CArgbSurface& image = GetScene().canvas.GetImage(0);
    bench::RatioTimer timer(state, bench::FrameMemcpyNanoseconds());
    for (auto _ : state) timer.Time([&] { image.CopyToDevice(0, 0, kFrame.cx, kFrame.cy, 0, 0); });
    g_outputDevice = saved;
    device.Close();
}
BENCHMARK(BM_CopyToNullDevice);

}  // namespace
