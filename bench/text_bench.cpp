// A dense text page drawn whole (the editor's redraw), one clock tick and one second of the
// resident clock, as ratios to one NTSC frame memcpy; a tick must stay far below one frame.
#include <benchmark/benchmark.h>

#include "bench/bench_reference.h"
#include "bench/bench_text.h"
#include "devices/frame_geometry.h"
#include "devices/null_frame_buffer.h"
#include "model/clock_object.h"
#include "model/page.h"
#include "model/text_object.h"
#include "playout/resident_clock.h"
#include "render/embedded_font.h"
#include "render/glyph_rasterizer.h"
#include "render/render_canvas.h"

namespace {

using bench::BenchFonts;
using bench::BenchText;

// 24-pixel characters with a soft 3-pixel border and a blurred shadow.
void Style(CCharAttr& attr, CColorAttr& fill) {
    attr.Set(BenchFonts().GetAt(0).GetFontId(), 0, 0, 0, 24, 100, 0, 4, 0, 3, 1, 4, 0, 3, 4);
    for (int i = 0; i < CColorAttr::kFillCount; ++i) {
        fill.GetColorSet(i).color1 = fill.GetColorSet(i).color2 = 0xFF000000u | (0x405080u << i);
    }
}

void BM_TextPage(benchmark::State& state) {
    BenchText scope;
    CPage page;
    auto* attr = new CCharAttr();
    auto* fill = new CColorAttr();
    Style(*attr, *fill);
    auto* text = new CTextObject(&page);
    text->SetPosition(CPoint(40, 60));
    CellList& cells = text->GetCells();
    for (int line = 0; line < 10; ++line) {
        for (int i = 0; i < 30; ++i)
            cells.push_back(std::make_unique<CCharCell>(
                static_cast<uint16_t>(i % 2 ? 'A' + i % 26 : 0xB0A1 + i), attr, fill));
        cells.push_back(std::make_unique<CCharCell>(CELL_LINE_END, attr, fill));
    }
    cells.push_back(std::make_unique<CCharCell>(CELL_END, attr, fill));
    page.InsertObject(text);
    CRenderCanvas canvas(CSize(720, 486), CSize(16, 16));
    page.EnsureMeasured();
    text->Remeasure();
    bench::RatioTimer timer(state, bench::FrameMemcpyNanoseconds());
    for (auto _ : state) {
        timer.Time([&] {
            canvas.GetImage(0).AddDirtyRect(CRect(0, 0, 720, 486));
            page.Render(canvas, RENDER_ALL);
        });
    }
}
BENCHMARK(BM_TextPage)->Unit(benchmark::kMillisecond);

void BM_ClockTick(benchmark::State& state) {
    BenchText scope;
    CPage page;
    CClockObject clock(&page, CPoint(200, 200), CLOCK_COUNTER, "hh:mm:ss", 0, 0, 0);
    // Ticks set the text in the end cell's attributes: a 54-pixel face with a border.
    CCharCell& end = clock.GetCells().back();
    Style(*end.GetCharAttr(), *end.GetColorAttr());
    end.GetCharAttr()->m_nHeight = 54;
    CRenderCanvas canvas(CSize(720, 486), CSize(16, 16));
    canvas.GetImage(0).AddDirtyRect(CRect(0, 0, 720, 486));
    const std::tm t{};
    int64_t seconds = 0;
    bench::RatioTimer timer(state, bench::FrameMemcpyNanoseconds());
    for (auto _ : state) timer.Time([&] { clock.Tick(canvas, t, ++seconds); });
}
BENCHMARK(BM_ClockTick)->Unit(benchmark::kMicrosecond);

// What the resident clock does each second: the background into its canvas, the clock drawn
// over it, the whole frame written to the device.
void BM_ResidentClockSecond(benchmark::State& state) {
    BenchText scope;
    CNullFrameBuffer device;
    device.OpenSize(720, 486);
    CPage page;
    CResidentClockObject clock(&page, CPoint(200, 200), "hh:mm:ss");
    CCharCell& end = clock.GetCells().back();
    Style(*end.GetCharAttr(), *end.GetColorAttr());
    end.GetCharAttr()->m_nHeight = 54;
    CResidentClock resident(clock, &device);
    CRenderCanvas canvas(g_frameSize, g_canvasMargin);
    std::vector<DWORD> background(static_cast<size_t>(720) * 486, 0xFF204060u);
    std::tm t{};
    bench::RatioTimer timer(state, bench::FrameMemcpyNanoseconds());
    for (auto _ : state) {
        t.tm_sec = (t.tm_sec + 1) % 60;
        timer.Time([&] {
            std::copy(background.begin(), background.end(), canvas.GetImage(0).GetBits());
            canvas.GetImage(0).InvalidateFrame();
            clock.DrawTimeDirect(canvas, t);
            resident.RestoreFrame(canvas.GetImage(0).GetBits());
        });
    }
    device.Close();
}
BENCHMARK(BM_ResidentClockSecond)->Unit(benchmark::kMicrosecond);

}  // namespace
