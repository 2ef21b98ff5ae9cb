// The styled page drawn by the program and, in the same run, by libass with the same text,
// outline, shadow and blur, composited onto the frame. Counter x_libass is the program's
// time over libass's: warm (glyphs and cells already seen) and cold (a new renderer and
// empty caches each time).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>

#include "bench/bench_reference.h"
#include "bench/styled_page.h"
#include "devices/frame_geometry.h"
#include "model/page.h"
#include "model/text_object.h"
#include "platform/cp949.h"
#include "render/glyph_rasterizer.h"
#include "render/installed_faces.h"
#include "render/render_canvas.h"

#ifdef TOVIK_BENCH_LIBASS
#include "bench/libass_page.h"
#endif

namespace {

using namespace bench;

const FontList& StyledFonts() {
    static const InstalledFace face = FaceFromFile(StyledPageFontPath());
    static const FontList list({face}, face.Name());
    return list;
}

// The page as the program holds it: one text object, one attribute, one fill.
class ProgramPage {
public:
    ProgramPage() {
        SetFrameGeometry(kStyledPageWidth, kStyledPageHeight, 0);
        auto* attr = new CCharAttr();
        attr->Set(StyledFonts().GetAt(0).GetFontId(), 0, 0, 0, kStyledPageHeightPx, 100, 0, 8, 0,
                  kStyledPageBorder, CEdgeShadowAttr::kSoftBorder, kStyledPageBlur, 0, 3,
                  kStyledPageShadow);
        auto* fill = new CColorAttr();
        ColorSet s[3];
        const DWORD c[3] = {0xFFFFFFFFu, 0xFF000000u, 0x80000000u};
        for (int i = 0; i < 3; ++i) s[i].color1 = s[i].color2 = c[i];
        fill->SetAll(s[0], s[1], s[2]);
        m_text = new CTextObject(&m_page);
        m_text->SetPosition(CPoint(kStyledPageLeft, kStyledPageTop));
        CellList& cells = m_text->GetCells();
        for (const std::string& line : StyledPageLines()) {
            for (size_t i = 0, n = 0; i < line.size(); i += n) {
                char32_t ch = 0;
                n = std::max<size_t>(platform::cp949::DecodeUtf8(line, i, ch), 1);
                cells.push_back(
                    std::make_unique<CCharCell>(platform::cp949::UnicodeToCode(ch), attr, fill));
            }
            cells.push_back(std::make_unique<CCharCell>(CELL_LINE_END, attr, fill));
        }
        cells.erase(std::prev(cells.end()));
        cells.push_back(std::make_unique<CCharCell>(CELL_END, attr, fill));
        m_page.InsertObject(m_text);
    }

    void Measure() { m_text->Remeasure(); }
    void Render(CRenderCanvas& canvas) {
        CArgbSurface& image = canvas.GetImage(0);
        std::fill(image.GetBits(), image.GetBits() + kStyledPageWidth * kStyledPageHeight,
                  0xFF204060u);
        image.AddDirtyRect(CRect(0, 0, kStyledPageWidth, kStyledPageHeight));
        m_page.Render(canvas, RENDER_ALL);
        benchmark::DoNotOptimize(image.GetBits());
    }

private:
    CPage m_page;
    CTextObject* m_text;
};

// A rasteriser of its own, the glyph target while it lives.
class ProgramText {
public:
    ProgramText() : m_rasterizer(StyledFonts()) {
        m_saved = GetGlyphStyleTarget();
        SetGlyphStyleTarget(&m_rasterizer);
    }
    ~ProgramText() { SetGlyphStyleTarget(m_saved); }

private:
    GlyphRasterizer m_rasterizer;
    GlyphStyleTarget* m_saved;
};

// Nanoseconds of this thread's processor time for one call: on a shared machine the wall
// clock also counts other programs' turns.
double ThreadNanoseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

template <class F>
double Nanoseconds(F&& body) {
    const double t0 = ThreadNanoseconds();
    body();
    return ThreadNanoseconds() - t0;
}

// Each iteration draws the page with both renderers, one after the other, so that a busy
// machine slows both alike; the counter is the ratio of the sums.
void StyledPage(benchmark::State& state, bool warm) {
    CRenderCanvas canvas(CSize(kStyledPageWidth, kStyledPageHeight), CSize(16, 16));
    ProgramPage page;
    std::unique_ptr<ProgramText> text;
    if (warm) {
        text = std::make_unique<ProgramText>();
        page.Measure();
        page.Render(canvas);
    }
#ifdef TOVIK_BENCH_LIBASS
    LibassPage ass;
    ass.Render();
    auto reference = [&] {
        return warm ? Nanoseconds([&] { ass.Render(); })
                    : Nanoseconds([] { LibassPage().Render(); });
    };
    const char* counter = "x_libass";
#else
    auto reference = [] { return FrameMemcpyNanoseconds(); };
    const char* counter = "x_memcpy";
#endif
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        theirs += reference();
        if (warm) {
            ours += Nanoseconds([&] { page.Render(canvas); });
        } else {
            ours += Nanoseconds([&] {
                ProgramText fresh;
                page.Measure();
                page.Render(canvas);
            });
        }
    }
    if (theirs > 0) state.counters[counter] = ours / theirs;
}

void BM_StyledPageWarm(benchmark::State& state) {
    StyledPage(state, true);
}
void BM_StyledPageCold(benchmark::State& state) {
    StyledPage(state, false);
}
BENCHMARK(BM_StyledPageWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StyledPageCold)->Unit(benchmark::kMillisecond);

}  // namespace
