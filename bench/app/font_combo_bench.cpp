// The font combo over the installed faces: the time per list item drawn in its own face, as
// a ratio to drawing the same name in the application's font ("x_plain_item").
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <cstdlib>

#include "app/controls/font_combo.h"
#include "app/controls/font_item_pictures.h"
#include "app/bench_application.h"
#include "bench_reference.h"

namespace {

QApplication& App() {
    return BenchApplication();
}

const QRect kItemRect(0, 0, 240, CFontComboDelegate::kItemHeight);

// What one item of the open list is drawn on.
struct ItemCanvas {
    QImage image{kItemRect.size(), QImage::Format_ARGB32_Premultiplied};
    QPainter painter{&image};
};

// Draws every item of the combo's list once, as scrolling through the open list does.
void DrawAll(CFontCombo& combo, QPainter& painter) {
    QStyleOptionViewItem option;
    option.rect = kItemRect;
    for (int i = 0; i < combo.count(); ++i)
        combo.Delegate()->paint(&painter, option, combo.model()->index(i, 0));
}

// Nanoseconds per name of the installed faces drawn in the application's own font (best of
// several rounds).
double PlainItemNanoseconds() {
    App();
    CFontCombo combo;
    combo.FillFromFontList();
    ItemCanvas canvas;
    double best = 1e30;
    for (int round = 0; round < 5; ++round) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < combo.count(); ++i) {
            canvas.painter.fillRect(kItemRect, Qt::white);
            canvas.painter.drawText(kItemRect, Qt::AlignVCenter | Qt::AlignLeft, combo.itemText(i));
        }
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::nano>(t1 - t0).count());
    }
    return best / std::max(combo.count(), 1);
}

// The timer reports per pass over the list; per item is the pass over the item count.
void CountPerItem(benchmark::State& state, int items) {
    state.counters["x_plain_item"] = state.counters["x_plain_item"] / std::max(items, 1);
    state.counters["items"] = items;
}

// The operator's first opening of the list: the program drew the pictures ahead while it
// was idle, as after start-up (x_plain_item); the idle drawing itself per item beside it
// (ahead_x_plain_item), and a first opening before any of it (cold_x_plain_item).
void BM_FontComboFirstOpen(benchmark::State& state) {
    const double plain = PlainItemNanoseconds();
    ItemCanvas canvas;
    CFontItemPictures& pictures = CFontItemPictures::Instance();
    int items = 0;
    double aheadNs = 0, coldNs = 0;
    {
        bench::RatioTimer timer(state, plain, "x_plain_item");
        for (auto _ : state) {
            pictures.Clear();
            {
                CFontCombo cold;
                cold.FillFromFontList();
                const auto t0 = std::chrono::steady_clock::now();
                DrawAll(cold, canvas.painter);
                coldNs += std::chrono::duration<double, std::nano>(
                              std::chrono::steady_clock::now() - t0)
                              .count();
            }
            pictures.Clear();
            CFontCombo combo;
            combo.FillFromFontList();
            items = combo.count();
            const auto t0 = std::chrono::steady_clock::now();
            while (!pictures.AheadDone()) QCoreApplication::processEvents();
            aheadNs +=
                std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0)
                    .count();
            timer.Time([&] { DrawAll(combo, canvas.painter); });
        }
    }
    CountPerItem(state, items);
    const double perItem = static_cast<double>(state.iterations()) * std::max(items, 1) * plain;
    state.counters["ahead_x_plain_item"] = aheadNs / perItem;
    state.counters["cold_x_plain_item"] = coldNs / perItem;
}
BENCHMARK(BM_FontComboFirstOpen)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FontComboScroll(benchmark::State& state) {
    const double plain = PlainItemNanoseconds();
    CFontCombo combo;
    combo.FillFromFontList();
    ItemCanvas canvas;
    DrawAll(combo, canvas.painter);  // the fonts are made while the list first shows
    {
        bench::RatioTimer timer(state, plain, "x_plain_item");
        for (auto _ : state) timer.Time([&] { DrawAll(combo, canvas.painter); });
    }
    CountPerItem(state, combo.count());
    state.counters["pictures_kept"] = CFontItemPictures::Instance().Count();
}
BENCHMARK(BM_FontComboScroll)->Unit(benchmark::kMillisecond);

}  // namespace
