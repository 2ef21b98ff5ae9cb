// The editing view as the view benchmarks show it, typing into one of its texts timed from
// the key to the painted view, and the figures they report: ratios to a full render of the
// same page ("x_full_render") and to an NTSC frame period ("x_frame").
#pragma once

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>

#include "app/bench_application.h"
#include "app/frame/app_context.h"
#include "app/view/vexal_view.h"
#include "devices/frame_geometry.h"
#include "model/page.h"
#include "model/text_object.h"
#include "model/vexal_doc.h"
#include "render/render_canvas.h"

namespace viewbench {

constexpr double kFramePeriodNs = 1e9 * 1001.0 / 30000.0;

// A new page of the type in the document, shown in an editing view in an NTSC frame.
inline std::unique_ptr<CVexalView> ShowNewPage(CVexalDoc& doc, int pageType) {
    BenchApplication();
    SetFrameGeometry(720, 486, 0);
    SetAppContext(&g_appContext);
    doc.GetPages().InsertNewPage(0);
    doc.GetPage(0)->SetEffectType(pageType);
    auto view = std::make_unique<CVexalView>(&doc);
    view->resize(820, 620);
    view->show();
    (void)QTest::qWaitForWindowExposed(view.get());
    view->OnInitialUpdate();
    return view;
}

// The view draws the page as it now holds its objects.
inline void RedrawPage(CVexalView& view) {
    view.SyncPageEffect();
    view.RedrawAll();
    view.viewport()->repaint();
}

// Best of several full renders of the page into a frame canvas.
inline double FullRenderNanoseconds(CPage& page) {
    CRenderCanvas canvas(g_frameSize, g_canvasMargin);
    double best = 1e30;
    for (int round = 0; round < 5; ++round) {
        CArgbSurface& image = canvas.GetImage(0);
        image.AddDirtyRect(g_frameRect);
        image.SetClip(g_frameRect);
        const auto t0 = std::chrono::steady_clock::now();
        image.FillRect(g_frameRect, 0);
        page.Render(canvas, RENDER_ALL);
        const auto t1 = std::chrono::steady_clock::now();
        image.ClearDirtyRect();
        best = std::min(best, std::chrono::duration<double, std::nano>(t1 - t0).count());
    }
    return best;
}

// Paints what the view asked to repaint, as the event loop does; whatever else is due
// (timers, posted reports) is handled on the way.
inline void PaintPending() {
    QCoreApplication::processEvents();
}

inline void Report(benchmark::State& state, double totalNs, int64_t count, double fullRender) {
    const double each = totalNs / std::max<int64_t>(count, 1);
    state.counters["x_full_render"] = each / fullRender;
    state.counters["x_frame"] = each / kFramePeriodNs;
}

// Lets the event loop run (and block, as the program's does) until the moment.
inline void RunEventLoopUntil(std::chrono::steady_clock::time_point until) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(left.count()), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// Types into the view's current text at its caret, one key an iteration, each timed to the
// painted view; `fullRender` is the reference for the ratios. With a pace, the keys come at
// that interval while the event loop runs between them, and each is timed from when it was
// due: a key due while the editor was busy waits for it, as the operator's would.
inline void TimeKeystrokes(benchmark::State& state, CVexalView& view, CTextObject& text,
                           double fullRender,
                           std::chrono::milliseconds pace = std::chrono::milliseconds(0)) {
    view.setFocus();
    view.viewport()->repaint();
    const int rendersBefore = view.GetCanvasRenderCount();
    double total = 0, worst = 0;
    int64_t count = 0;
    bool type = true;
    auto due = std::chrono::steady_clock::now();
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        if (pace.count() > 0) {
            due += pace;
            RunEventLoopUntil(due);
            t0 = due;
        }
        // Typing one character and taking it back again keep the text the same size.
        QTest::keyClick(&view, type ? Qt::Key_A : Qt::Key_Backspace);
        PaintPending();
        const auto t1 = std::chrono::steady_clock::now();
        const double each = std::chrono::duration<double, std::nano>(t1 - t0).count();
        total += each;
        worst = std::max(worst, each);
        ++count;
        type = !type;
    }
    state.counters["renders_per_key"] =
        double(view.GetCanvasRenderCount() - rendersBefore) / std::max<int64_t>(count, 1);
    state.counters["cells"] = text.CountCells();
    if (pace.count() > 0) state.counters["x_full_render_worst"] = worst / fullRender;
    Report(state, total, count, fullRender);
}

}  // namespace viewbench
