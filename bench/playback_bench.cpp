// Playout: preparing a full page while the one before is on air (clone plus render), as a
// ratio to one NTSC frame memcpy and to the frame period it must fit in; and the roll
// feeder's margin at the fastest speed over a long roll on the simulated board, which
// moves the picture on its own field clock.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "bench/bench_reference.h"
#include "bench/bench_text.h"
#include "bench/real_time_board.h"
#include "devices/frame_geometry.h"
#include "devices/trimova_device.h"
#include "devices/working_folders.h"
#include "model/page.h"
#include "model/prepared_frames.h"
#include "model/shape_object.h"
#include "model/text_object.h"
#include "platform/drivers/sim_config.h"
#include "platform/drivers/sim_driver.h"
#include "playout/transition_engine.h"
#include "render/embedded_font.h"
#include "render/glyph_rasterizer.h"
#include "render/render_canvas.h"

namespace {

namespace drv = platform::drivers;

// The NTSC frame period, 1001/30000 s or about 33,366,667 ns; x_frame_period divides the mean wall
// time per iteration by it, so a value below 1 means a page is ready within one frame.
constexpr double kNtscFramePeriodNs = 1e9 * 1001.0 / 30000.0;

using bench::BenchFonts;
using bench::BenchText;

void AddShape(CPage& page, CRect frame, DWORD colour) {
    auto* s = new CShapeObject(&page);
    s->SetPosition(frame.TopLeft());
    // The frame is relative to the object's position: CRect(20, 300, 700, 470) gives position (20,
    // 300) and a frame of 680 x 170 starting at the origin.
    s->SetFrame(CRect(CPoint(0, 0), frame.Size()));
    s->GetShapeAttr().Set(1, 6, 2, 1, 2, 0, 3, 4);
    ColorSet face, border, shadow;
    face.color1 = colour;
    face.color2 = 0xFF102040u;
    face.angle = 90;
    border.color1 = border.color2 = 0xFFFFFFFFu;
    shadow.color1 = shadow.color2 = 0x80000000u;
    s->GetColorAttr().SetAll(face, border, shadow);
    s->SetFlags(OBJ_PLACED);
    page.InsertObject(s);
}

// A lower third as aired: two framed shapes and five two-line texts with border and shadow.
std::unique_ptr<CPage> TypicalPage() {
    auto page = std::make_unique<CPage>();
    AddShape(*page, CRect(20, 300, 700, 470), 0xFF2050A0u);
    AddShape(*page, CRect(40, 40, 300, 120), 0xFFA05020u);
    // The five texts alternate x between 60 and 180 and step down 26 rows from 330, so they
    // overlap the larger shape.
    for (int t = 0; t < 5; ++t) {
        // Each text gets its own attribute and fill, and all of its cells point at that pair.
        auto* attr = new CCharAttr();
        auto* fill = new CColorAttr();
        attr->Set(BenchFonts().GetAt(0).GetFontId(), 0, 0, 0, 28, 100, 0, 4, 0, 3, 1, 4, 0, 3, 4);
        // Each fill set takes 0x406080 shifted left by its index, ORed with an opaque alpha.
        for (int i = 0; i < CColorAttr::kFillCount; ++i)
            fill->GetColorSet(i).color1 = fill->GetColorSet(i).color2 =
                0xFF000000u | (0x406080u << i);
        auto* text = new CTextObject(page.get());
        text->SetPosition(CPoint(60 + 120 * (t % 2), 330 + 26 * t));
        CellList& cells = text->GetCells();
        for (int line = 0; line < 2; ++line) {
            // Two lines of 18 cells, alternating a letter for odd i with a code counted up from
            // 0xB0A1 for even i.
            for (int i = 0; i < 18; ++i)
                cells.push_back(std::make_unique<CCharCell>(
                    static_cast<uint16_t>(i % 2 ? 'A' + i % 26 : 0xB0A1 + i), attr, fill));
            // A line end follows only the first line; CELL_END closes the list after the second.
            if (line == 0) cells.push_back(std::make_unique<CCharCell>(CELL_LINE_END, attr, fill));
        }
        cells.push_back(std::make_unique<CCharCell>(CELL_END, attr, fill));
        page->InsertObject(text);
        text->Remeasure();
    }
    // Measuring happens here, before the loop, so only clone and prepare are timed.
    page->EnsureMeasured();
    return page;
}

void BM_PreparePage(benchmark::State& state) {
    BenchText scope;
    const auto page = TypicalPage();
    CRenderCanvas canvas(CSize(720, 486), CSize(100, 100));
    double totalNs = 0;
    int64_t count = 0;
    bench::RatioTimer timer(state, bench::FrameMemcpyNanoseconds());
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        timer.Time([&] {
            // The clone is inside the timed body, so its cost counts alongside PrepareFrames, and
            // the original page is never prepared.
            auto clone = page->Clone(nullptr);
            PreparedFrames frames;
            clone->PrepareFrames(canvas, 0, frames);
            benchmark::DoNotOptimize(frames.pixels.get());
        });
        totalNs +=
            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        ++count;
    }
    // The count guard avoids dividing by zero when the loop ran no iterations.
    if (count > 0) state.counters["x_frame_period"] = totalNs / count / kNtscFramePeriodNs;
}
BENCHMARK(BM_PreparePage)->Unit(benchmark::kMillisecond);

// A roll ten frames tall fed at speed 9 (16 lines a field) into the simulated board while
// its field clock runs: the smallest lead the feed kept over the picture, and the fields in
// which the picture had to wait for lines.
void BM_RollFeedMargin(benchmark::State& state) {
    SetFrameGeometry(720, 486, 0);
    // The folder name carries the process id, so concurrent runs do not share a working folder.
    const auto home =
        std::filesystem::temp_directory_path() / ("tovik-bench-roll-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home);
    // g_tempDir is redirected for the run and restored near the end, after the device is gone.
    const auto savedTemp = g_tempDir;
    g_tempDir = home;

    drv::ConfigureSimDriver(bench::RealTimeBoard(home, "bench-roll"));

    {
        CTrimova device;
        device.Open(0, 0);
        // The staging buffer is sized from the opened device's pitch and line count, so Open must
        // come first.
        std::vector<DWORD> staging(static_cast<size_t>(device.m_nPitch) * device.m_nLines);
        TransitionOutput out;
        out.device = &device;
        out.deviceKind = 1;
        out.staging = staging.data();
        out.frame = CSize(720, 486);
        CTransitionEngine engine(out);

        CPage page;
        // There are 21 shapes, each 200 rows tall and 240 apart, covering 4860 rows, which is ten
        // frames of 486.
        for (int y = 0; y < 4860; y += 240)
            AddShape(page, CRect(40, y, 680, y + 200), 0xFF000000u | (y * 77));
        CPageEffect fx;
        fx.ChangeType(PAGE_ROLL);
        page.SetEffect(fx);
        CRenderCanvas canvas(CSize(720, 486), CSize(100, 100));
        PreparedFrames strip;
        page.PrepareFrames(canvas, 0, strip);

        constexpr int kSpeed = 9;
        const int step = 16;
        // minLead starts at 2^30, so the first sample replaces it.
        int minLead = 1 << 30;
        int waitingFields = 0;
        for (auto _ : state) {
            std::atomic<bool> done{false};
            // The watcher samples the board every 200 µs while Roll runs on this thread, and stops
            // once done is set after Roll returns.
            std::thread watcher([&] {
                int lastPosition = -1;
                while (!done.load()) {
                    const int position = device.GetScrollPosition();
                    const int length = device.GetScrollLength();
                    // Samples count only while scrolling and before the picture position passes
                    // the strip's last line.
                    if (device.m_bScrolling.load() && position < strip.lines) {
                        minLead = std::min(minLead, length - position);
                        // A sample counts as waiting when the position has not moved since the
                        // previous one and less than a field's worth of lines lies ahead. For
                        // example, length 500 and position 490 give a lead of 10, which is under
                        // 16. Because samples are 200 µs apart, one field can add several.
                        if (position == lastPosition && length - position < step) ++waitingFields;
                    }
                    lastPosition = position;
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                }
            });
            // ClearAbort runs before each roll, so an abort left from an earlier one does not cut
            // this roll short.
            engine.ClearAbort();
            engine.Roll(strip.pixels.get(), strip.bytes, strip.lines, kSpeed, true);
            done = true;
            // The join comes before the counters are read, since minLead and waitingFields are
            // written by the watcher thread.
            watcher.join();
        }
        state.counters["min_lead_lines"] = minLead;
        // This expresses the lead in fields of 16 lines; for example, 40 lines give 2.5.
        state.counters["min_lead_fields"] = static_cast<double>(minLead) / step;
        state.counters["starved_samples"] = waitingFields;
        device.Close();
    }
    drv::ConfigureSimDriver({});
    g_tempDir = savedTemp;
    std::filesystem::remove_all(home);
}
// The run is a single iteration, because one roll of ten frames at this speed takes seconds.
BENCHMARK(BM_RollFeedMargin)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
