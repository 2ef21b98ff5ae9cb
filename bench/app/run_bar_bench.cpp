// The editor while a long roll is prepared next: a keystroke into a roll page of 300 text
// lines to the painted view, with a run of that page loaded (the on-air bar hands the edits
// to the run every 50 ms and the run prepares the page again and reports it) and with no run
// loaded. Reported as the view benchmarks report, against a full render of the same page.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/common/effect_icons.h"
#include "app/frame/app_context.h"
#include "app/frame/frame_document_host.h"
#include "app/frame/main_frame.h"
#include "app/onair/run_bar.h"
#include "app/startup/recent_file_list.h"
#include "devices/frame_buffer.h"
#include "devices/runtime_state.h"
#include "devices/trimova_device.h"
#include "devices/working_folders.h"
#include "model/page.h"
#include "model/text_object.h"
#include "model/vexal_doc.h"
#include "platform/drivers/sim_config.h"
#include "playout/playback.h"
#include "real_time_board.h"
#include "tests/app/onair_events.h"
#include "view_timing.h"

namespace {

constexpr int kRollLines = 300;

// The program's output: a simulated board on its own field clock with the playout engine
// over it, in a work folder of its own.
struct OutputBoard {
    OutputBoard() {
        home = std::filesystem::temp_directory_path() /
               ("tovik-bench-bar-" + std::to_string(::getpid()));
        std::filesystem::create_directories(home);
        savedTemp = g_tempDir;
        g_tempDir = home;
        platform::drivers::ConfigureSimDriver(bench::RealTimeBoard(home, "bench-bar"));
        device.Open(0, 0);
        staging.assign(static_cast<size_t>(device.m_nPitch) * device.m_nLines, 0);
        g_outputDevice = &device;
        g_sysState.nDeviceKind = 1;
        g_sysState.pFrameBuffer32 = staging.data();
        g_playback.CreateEngine();
    }
    ~OutputBoard() {
        g_playback.DestroyEngine();
        g_outputDevice = nullptr;
        g_sysState.nDeviceKind = 0;
        g_sysState.pFrameBuffer32 = nullptr;
        device.Close();
        platform::drivers::ConfigureSimDriver({});
        g_tempDir = savedTemp;
        std::filesystem::remove_all(home);
    }

    std::filesystem::path home, savedTemp;
    CTrimova device;
    std::vector<DWORD> staging;
};

// A roll page holding one text of 300 lines, shown in the active view, beside the on-air
// bar as the program builds it.
struct RollScene {
    RollScene() {
        view = viewbench::ShowNewPage(doc, PAGE_ROLL);
        g_appContext.SetActiveView(view.get());
        if (g_effectIcons.empty()) LoadEffectBitmaps();
        board = std::make_unique<OutputBoard>();
        // The main frame's document host hands the edits of the document on air to the run.
        frame = std::make_unique<CMainFrame>(recent);
        host = std::make_unique<CFrameDocumentHost>(*frame);
        CPage& page = *view->GetCurrentPage();
        text = page.InsertText(CPoint(40, 30));
        text->SetFlags(OBJ_PLACED);
        std::string lines;
        for (int i = 0; i < kRollLines; ++i) {
            if (i > 0) lines += '\r';
            lines += "Tovik \xC7\xD1\xB1\xDB credits, line " + std::to_string(i + 1);
        }
        text->InsertString(lines);
        viewbench::RedrawPage(*view);
        bar = std::make_unique<CRunBar>();
        bar->SetForwardWindow(&reports);
        bar->show();
    }
    ~RollScene() {
        if (g_playback.HasPages()) {
            bar->OnStop();
            PumpUntil([] { return !g_playback.HasPages() && !g_playback.IsThreadRunning(); });
        }
        bar.reset();
        view.reset();
        g_appContext.SetActiveView(nullptr);
        g_appContext.SetPlayDocument(nullptr);
        host.reset();
        frame.reset();
        board.reset();
        SetAppContext(nullptr);
    }
    // Loads the document with the bar's 송출 and waits until the roll is prepared next.
    bool LoadRun() {
        QTest::mouseClick(bar->Button(ID_RUN_PLAY), Qt::LeftButton);
        return PumpUntil(
            [&] { return g_playback.IsWaiting() && bar->PreparedThumb().GetNumber() == 0; });
    }
    // The preparations the bar has reported.
    int Preparations() const {
        return static_cast<int>(
            std::count_if(reports.notes.begin(), reports.notes.end(),
                          [](auto note) { return note.first == PLAYOUT_PREPARED; }));
    }

    std::unique_ptr<OutputBoard> board;
    CRecentFileList recent;
    std::unique_ptr<CMainFrame> frame;
    std::unique_ptr<CFrameDocumentHost> host;
    CVexalDoc doc;
    std::unique_ptr<CVexalView> view;
    CTextObject* text = nullptr;
    std::unique_ptr<CRunBar> bar;
    ReportRecorder reports;
};

// Arguments: the run loaded (1) or not (0), and the interval between keys in milliseconds
// (0: one after the other, as the view's own keystroke benchmark types).
void BM_ViewKeystrokeIntoRollPreparedNext(benchmark::State& state) {
    RollScene scene;
    const bool loaded = state.range(0) != 0;
    const std::chrono::milliseconds pace(state.range(1));
    state.SetLabel(loaded ? "run loaded" : "no run");
    if (loaded && !scene.LoadRun()) {
        state.SkipWithError("the run did not prepare the roll");
        return;
    }
    const double full = viewbench::FullRenderNanoseconds(*scene.doc.GetPage(0));
    scene.view->GetCurrentPage()->SetCurrentObject(scene.text);
    scene.text->SetCaret(scene.text->GetCells().begin());
    const int preparedBefore = scene.Preparations();
    viewbench::TimeKeystrokes(state, *scene.view, *scene.text, full, pace);
    state.counters["preparations"] = scene.Preparations() - preparedBefore;
    if (loaded) {
        // Once the typing has settled, how long one edit takes to come back prepared.
        viewbench::RunEventLoopUntil(std::chrono::steady_clock::now() + std::chrono::seconds(1));
        const int before = scene.Preparations();
        const auto t0 = std::chrono::steady_clock::now();
        QTest::keyClick(scene.view.get(), Qt::Key_B);
        PumpUntil([&] { return scene.Preparations() > before; });
        state.counters["edit_to_prepared_ms"] =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count();
    }
}
BENCHMARK(BM_ViewKeystrokeIntoRollPreparedNext)
    ->Args({0, 0})
    ->Args({1, 0})
    ->MinTime(3.0)
    ->Unit(benchmark::kMicrosecond);
// An operator's typing speed: the run's preparations complete between the keys.
BENCHMARK(BM_ViewKeystrokeIntoRollPreparedNext)
    ->Args({0, 100})
    ->Args({1, 100})
    ->Iterations(150)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
