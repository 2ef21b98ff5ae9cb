// The editing view: a keystroke into a text to the painted view, one mouse move while
// dragging 20 objects, and a one-line scroll of a roll page five frames tall. Each is
// reported as a ratio to a full render of the same page ("x_full_render") and to an NTSC
// frame period ("x_frame"), both measured or fixed in the same run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/bench_application.h"
#include "app/frame/app_context.h"
#include "app/view/vexal_view.h"
#include "bench_reference.h"
#include "devices/frame_geometry.h"
#include "model/page.h"
#include "model/text_object.h"
#include "model/vexal_doc.h"
#include "render/render_canvas.h"
#include "view_timing.h"

namespace {

// A document whose page holds 20 texts spread over `height` frame pixels, and its view.
struct ViewScene {
    // Spreads the 20 texts over two columns 340 pixels apart and steps them down by (height - 60)
    // / 20 from y 30, with integer division; for height 486 text 19 lands at 30 + 19 * 426 / 20 =
    // 434. OBJ_PLACED marks each text as placed before the page is redrawn.
    explicit ViewScene(int height, int pageType = PAGE_CUT) {
        view = viewbench::ShowNewPage(doc, pageType);
        CPage& page = *view->GetCurrentPage();
        for (int i = 0; i < 20; ++i) {
            CTextObject* text =
                page.InsertText(CPoint(40 + (i % 2) * 340, 30 + i * (height - 60) / 20));
            text->SetFlags(OBJ_PLACED);
            text->SetText("Tovik \xC7\xD1\xB1\xDB " + std::to_string(i));
        }
        viewbench::RedrawPage(*view);
    }
    // The view is destroyed before the active view and the app context are cleared.
    ~ViewScene() {
        view.reset();
        g_appContext.SetActiveView(nullptr);
        SetAppContext(nullptr);
    }
    double FullRenderNanoseconds() { return viewbench::FullRenderNanoseconds(*doc.GetPage(0)); }
    // A move carries no changed button, while a press or release reports the left button.
    // `buttons` is the set held down during the event. The event is delivered synchronously to the
    // viewport, so it is handled before Mouse returns.
    void Mouse(QEvent::Type type, QPoint p, Qt::MouseButtons buttons) {
        QMouseEvent e(type, p, view->viewport()->mapToGlobal(p),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &e);
    }

    CVexalDoc doc;
    std::unique_ptr<CVexalView> view;
};

using viewbench::PaintPending;
using viewbench::Report;

void BM_ViewKeystrokeToPaint(benchmark::State& state) {
    ViewScene scene(486);
    const double full = scene.FullRenderNanoseconds();
    CPage& page = *scene.view->GetCurrentPage();
    auto* text = static_cast<CTextObject*>(page.GetLayer(CPage::LayerOfType(OBJ_TEXT)).front());
    page.SetCurrentObject(text);
    // The caret goes to the last cell of the first text in the text layer.
    text->SetCaret(std::prev(text->GetCells().end()));
    viewbench::TimeKeystrokes(state, *scene.view, *text, full);
}
BENCHMARK(BM_ViewKeystrokeToPaint)->Unit(benchmark::kMicrosecond);

void BM_ViewDragTwentyObjects(benchmark::State& state) {
    ViewScene scene(486);
    const double full = scene.FullRenderNanoseconds();
    scene.view->DoCommand(viewcmd::kSelectMode);
    // A marquee round everything selects the 20 texts; then a press on one starts a drag.
    scene.Mouse(QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton);
    scene.Mouse(QEvent::MouseMove, QPoint(818, 618), Qt::LeftButton);
    scene.Mouse(QEvent::MouseButtonRelease, QPoint(818, 618), Qt::NoButton);
    CPage& page = *scene.view->GetCurrentPage();
    // The last text's centre is in page coordinates; the view's mapping turns it into the display
    // point where the drag is pressed.
    const CPoint at = page.GetLayer(CPage::LayerOfType(OBJ_TEXT)).back()->PageFrame().CenterPoint();
    const ViewMapping m = scene.view->GetMapping();
    const CPoint start = m.ToDisplay(at);
    scene.Mouse(QEvent::MouseButtonPress, QPoint(start.x, start.y), Qt::LeftButton);
    const int rendersBefore = scene.view->GetCanvasRenderCount();
    double total = 0;
    int64_t count = 0;
    for (auto _ : state) {
        // The offset cycles through 5 to 44 with half of it added vertically, so each move goes to
        // a new point. Count 0 moves to (+5, +2), count 39 to (+44, +22), and count 40 starts the
        // cycle again.
        const int step = 5 + static_cast<int>(count % 40);
        const auto t0 = std::chrono::steady_clock::now();
        scene.Mouse(QEvent::MouseMove, QPoint(start.x + step, start.y + step / 2), Qt::LeftButton);
        PaintPending();
        const auto t1 = std::chrono::steady_clock::now();
        total += std::chrono::duration<double, std::nano>(t1 - t0).count();
        ++count;
    }
    state.counters["selected"] = page.CountSelected();
    // Counts the canvas renders since the drag's press, spread over all the timed moves.
    state.counters["renders_per_move"] =
        double(scene.view->GetCanvasRenderCount() - rendersBefore) / std::max<int64_t>(count, 1);
    // The release ends the drag outside the timed loop.
    scene.Mouse(QEvent::MouseButtonRelease, QPoint(start.x, start.y), Qt::NoButton);
    Report(state, total, count, full);
}
BENCHMARK(BM_ViewDragTwentyObjects)->Unit(benchmark::kMicrosecond);

void BM_ViewRollScrollOneLine(benchmark::State& state) {
    // The page is 486 * 5 = 2430 frame pixels tall, so a one-line scroll always has room to move.
    ViewScene scene(486 * 5, PAGE_ROLL);
    const double full = scene.FullRenderNanoseconds();
    double total = 0;
    int64_t count = 0;
    bool down = true;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        // Alternating 27 pixels down and up brings the view back to its start every two
        // iterations, so it never reaches the end of the page.
        scene.view->OnScrollBy(0, down ? 27 : -27);
        PaintPending();
        const auto t1 = std::chrono::steady_clock::now();
        total += std::chrono::duration<double, std::nano>(t1 - t0).count();
        ++count;
        down = !down;
    }
    state.counters["scroll_height"] = scene.view->GetScrollSize().cy;
    Report(state, total, count, full);
}
BENCHMARK(BM_ViewRollScrollOneLine)->Unit(benchmark::kMicrosecond);

}  // namespace
