// The styled page drawn by the program and, in the same run, by libass with the same text,
// outline, shadow and blur, composited onto the frame. Counter x_libass is the program's
// time over libass's: warm (glyphs and cells already seen), with one line changing every
// frame, and cold (a new renderer and empty caches each time).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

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
        // Held here too: changing the lines drops every cell for a moment.
        m_attr = attr;
        m_fill = fill;
        m_attr->AddRef();
        m_fill->AddRef();
        m_text = new CTextObject(&m_page);
        m_text->SetPosition(CPoint(kStyledPageLeft, kStyledPageTop));
        SetLines(StyledPageLines());
        m_page.InsertObject(m_text);
    }
    ~ProgramPage() {
        m_text->GetCells().clear();
        m_attr->Release();
        m_fill->Release();
    }
    ProgramPage(const ProgramPage&) = delete;
    ProgramPage& operator=(const ProgramPage&) = delete;

    // The text's cells anew, one line to a row.
    void SetLines(const std::vector<std::string>& lines) {
        CellList& cells = m_text->GetCells();
        cells.clear();
        for (const std::string& line : lines) {
            for (size_t i = 0, n = 0; i < line.size(); i += n) {
                char32_t ch = 0;
                n = std::max<size_t>(platform::cp949::DecodeUtf8(line, i, ch), 1);
                cells.push_back(std::make_unique<CCharCell>(platform::cp949::UnicodeToCode(ch),
                                                            m_attr, m_fill));
            }
            cells.push_back(std::make_unique<CCharCell>(CELL_LINE_END, m_attr, m_fill));
        }
        cells.erase(std::prev(cells.end()));
        cells.push_back(std::make_unique<CCharCell>(CELL_END, m_attr, m_fill));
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
    CCharAttr* m_attr;
    CColorAttr* m_fill;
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

// The line that changes every frame in the changing variant: a score, as a live caption.
std::vector<std::string> LinesOfFrame(int64_t frame) {
    std::vector<std::string> lines = StyledPageLines();
    lines[5] = "대한민국 Korea " + std::to_string(frame % 10) + ":" +
               std::to_string(frame / 10 % 10) + " Japan";
    return lines;
}

enum class Mode { Warm, Cold, ChangingLine };

#ifdef TOVIK_BENCH_LIBASS
// The vector blend must give the scalar reference's frame to the bit, or the comparison
// would be against other work.
bool VectorBlendMatchesReference() {
    LibassPage scalar(LibassPage::Blend::Scalar), vector(LibassPage::Blend::Vector);
    for (int64_t frame = 0; frame < 3; ++frame) {
        scalar.SetLine(5, LinesOfFrame(frame)[5]);
        vector.SetLine(5, LinesOfFrame(frame)[5]);
        scalar.Render();
        vector.Render();
        if (scalar.Frame() != vector.Frame()) return false;
    }
    return true;
}
#endif

// Each iteration draws the page with both renderers, one after the other, so that a busy
// machine slows both alike; the counter is the ratio of the sums. x_libass is against libass
// with its images blended by the vector form, x_libass_scalar_blend against the scalar loop.
void StyledPage(benchmark::State& state, Mode mode) {
    const bool warm = mode != Mode::Cold;
    CRenderCanvas canvas(CSize(kStyledPageWidth, kStyledPageHeight), CSize(16, 16));
    ProgramPage page;
    std::unique_ptr<ProgramText> text;
    if (warm) {
        text = std::make_unique<ProgramText>();
        page.Measure();
        page.Render(canvas);
    }
    int64_t frame = 0;
#ifdef TOVIK_BENCH_LIBASS
    if (!VectorBlendMatchesReference()) {
        state.SkipWithError("the vector blend differs from its scalar reference");
        return;
    }
    LibassPage ass(LibassPage::Blend::Vector), assScalar(LibassPage::Blend::Scalar);
    ass.Render();
    assScalar.Render();
    double scalarBlend = 0;
    auto reference = [&] {
        switch (mode) {
            case Mode::Cold:
                return Nanoseconds([] { LibassPage().Render(); });
            case Mode::ChangingLine:
                return Nanoseconds([&] {
                    ass.SetLine(5, LinesOfFrame(frame)[5]);
                    ass.Render();
                });
            case Mode::Warm:
                scalarBlend += Nanoseconds([&] { assScalar.Render(); });
                return Nanoseconds([&] { ass.Render(); });
        }
        return 0.0;
    };
    const char* counter = "x_libass";
#else
    auto reference = [] { return FrameMemcpyNanoseconds(); };
    const char* counter = "x_memcpy";
#endif
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        ++frame;
        theirs += reference();
        switch (mode) {
            case Mode::Warm:
                ours += Nanoseconds([&] { page.Render(canvas); });
                break;
            case Mode::ChangingLine:
                ours += Nanoseconds([&] {
                    page.SetLines(LinesOfFrame(frame));
                    page.Measure();
                    page.Render(canvas);
                });
                break;
            case Mode::Cold:
                ours += Nanoseconds([&] {
                    ProgramText fresh;
                    page.Measure();
                    page.Render(canvas);
                });
                break;
        }
    }
    if (theirs > 0) state.counters[counter] = ours / theirs;
    state.counters["ms"] = ours / 1e6 / static_cast<double>(state.iterations());
    state.counters["reference_ms"] = theirs / 1e6 / static_cast<double>(state.iterations());
#ifdef TOVIK_BENCH_LIBASS
    if (scalarBlend > 0) state.counters["x_libass_scalar_blend"] = ours / scalarBlend;
#endif
}

void BM_StyledPageWarm(benchmark::State& state) {
    StyledPage(state, Mode::Warm);
}
void BM_StyledPageChangingLine(benchmark::State& state) {
    StyledPage(state, Mode::ChangingLine);
}
void BM_StyledPageCold(benchmark::State& state) {
    StyledPage(state, Mode::Cold);
}
BENCHMARK(BM_StyledPageWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StyledPageChangingLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StyledPageCold)->Unit(benchmark::kMillisecond);

}  // namespace
