// The font combo over the installed faces: the time per list item drawn in its own face, as
// a ratio to drawing the same name in the application's font ("x_plain_item"). The first
// opening makes every face's font; scrolling again draws from the kept fonts.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <cstdlib>

#include "app/controls/font_combo.h"
#include "app/bench_application.h"
#include "bench_reference.h"

namespace {

QApplication& App() {
    return BenchApplication();
}

// Draws every item of the combo's list once, as scrolling through the open list does.
void DrawAll(CFontCombo& combo, QPainter& painter) {
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 240, CFontComboDelegate::kItemHeight);
    for (int i = 0; i < combo.count(); ++i)
        combo.Delegate()->paint(&painter, option, combo.model()->index(i, 0));
}

// Nanoseconds per name drawn in the application's own font (best of several rounds).
double PlainItemNanoseconds(CFontCombo& combo) {
    QImage image(240, CFontComboDelegate::kItemHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    const QRect rect(0, 0, 240, CFontComboDelegate::kItemHeight);
    double best = 1e30;
    for (int round = 0; round < 5; ++round) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < combo.count(); ++i) {
            painter.fillRect(rect, Qt::white);
            painter.drawText(rect, Qt::AlignVCenter | Qt::AlignLeft, combo.itemText(i));
        }
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::nano>(t1 - t0).count());
    }
    return best / std::max(combo.count(), 1);
}

void BM_FontComboFirstOpen(benchmark::State& state) {
    App();
    CFontCombo reference;
    reference.FillFromFontList();
    const double plain = PlainItemNanoseconds(reference);
    QImage image(240, CFontComboDelegate::kItemHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    int items = 0;
    {
        bench::RatioTimer timer(state, plain, "x_plain_item");
        for (auto _ : state) {
            CFontCombo combo;  // no fonts made yet
            combo.FillFromFontList();
            items = combo.count();
            timer.Time([&] { DrawAll(combo, painter); });
        }
    }
    // The timer reports per pass over the list; per item is the pass over the item count.
    state.counters["x_plain_item"] = state.counters["x_plain_item"] / std::max(items, 1);
    state.counters["items"] = items;
}
BENCHMARK(BM_FontComboFirstOpen)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FontComboScroll(benchmark::State& state) {
    App();
    CFontCombo combo;
    combo.FillFromFontList();
    const double plain = PlainItemNanoseconds(combo);
    QImage image(240, CFontComboDelegate::kItemHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    DrawAll(combo, painter);  // the fonts are made while the list first shows
    {
        bench::RatioTimer timer(state, plain, "x_plain_item");
        for (auto _ : state) timer.Time([&] { DrawAll(combo, painter); });
    }
    state.counters["x_plain_item"] = state.counters["x_plain_item"] / std::max(combo.count(), 1);
    state.counters["items"] = combo.count();
    state.counters["fonts_kept"] = combo.Delegate()->CachedFonts();
}
BENCHMARK(BM_FontComboScroll)->Unit(benchmark::kMillisecond);

}  // namespace
