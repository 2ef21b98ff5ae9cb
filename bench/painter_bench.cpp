// One glyph-sized body (100 pixels) with a soft border of 10 and a soft shadow of 10 at
// distance 10, painted into an NTSC canvas, flat and gradient, as a ratio to one frame's
// memcpy.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "bench/bench_reference.h"
#include "render/char_attr.h"
#include "render/color_attr.h"
#include "render/object_painter.h"
#include "render/render_canvas.h"

namespace {

// A ring with a bar through it: anti-aliased edges on curves and straight strokes.
void BuildGlyphBody(CCoverageMask& mask, const CRect& body) {
    const double cx = body.left + 49.5, cy = body.top + 49.5;
    for (int y = body.top; y < body.bottom; ++y)
        for (int x = body.left; x < body.right; ++x) {
            const double r = std::hypot(x - cx, y - cy);
            double v = std::clamp(8.0 - std::abs(r - 38.0), 0.0, 1.0);
            if (std::abs(y - cy) < 7 && std::abs(x - cx) < 40) v = 1.0;
            *mask.PixelAddress({x, y}) = static_cast<uint8_t>(v * 255);
        }
}

void PaintGlyph(benchmark::State& state, bool gradient) {
    CRenderCanvas canvas(CSize(720, 486), CSize(100, 100));
    const CRect body(300, 190, 400, 290);
    CCharAttr attr;
    attr.Set(0, 0, 0, 0, 100, 100, 0, 0, 0, 10, CEdgeShadowAttr::kSoftBorder, 10, 0, 3, 10);
    ColorSet face, edge, shadow;
    face.color1 = 0xFFFFFFFF;
    face.color2 = gradient ? 0xFFFFC000 : face.color1;
    face.angle = 45;
    edge.color1 = 0xFF000080;
    edge.color2 = gradient ? 0xFF0000FF : edge.color1;
    shadow.color1 = shadow.color2 = 0x80000000;
    CColorAttr colors;
    colors.SetAll(face, edge, shadow);
    CCoverageMask& mask = canvas.GetMask(0);
    canvas.GetImage(0).SetWorkRect(canvas.GetImage(0).GetImageRect());
    mask.Fill(0);

    bench::RatioTimer timer(state, bench::FrameMemcpyNanoseconds());
    for (auto _ : state) {
        BuildGlyphBody(mask, body);  // the body is softened in place by each paint
        timer.Time([&] { PaintSurfaceBorderShadow(canvas, body, attr, colors, true); });
        benchmark::DoNotOptimize(canvas.GetImage(0).GetBits());
    }
}

void BM_PaintGlyphFlat(benchmark::State& state) {
    PaintGlyph(state, false);
}
void BM_PaintGlyphGradient(benchmark::State& state) {
    PaintGlyph(state, true);
}
BENCHMARK(BM_PaintGlyphFlat);
BENCHMARK(BM_PaintGlyphGradient);

}  // namespace
