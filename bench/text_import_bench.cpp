// Importing 1 MB of Korean and Latin text onto roll pages (the scripture case), as a ratio to
// reading the same file's bytes in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "bench/bench_reference.h"
#include "bench/bench_text.h"
#include "model/page.h"
#include "model/text_import.h"
#include "model/vexal_doc.h"
#include "platform/file.h"

namespace {

// About 1 MB in lines of 60 bytes, half Hangul.
std::filesystem::path WriteMegabyteText() {
    const auto path = std::filesystem::temp_directory_path() /
                      ("tovik-import-bench-" + std::to_string(getpid()) + ".txt");
    std::string line;
    for (int i = 0; i < 15; ++i) line += "\xC7\xD1 ab";
    line += "\r\n";
    std::ofstream out(path, std::ios::binary);
    for (size_t written = 0; written < (1u << 20); written += line.size()) out << line;
    return path;
}

double ReadNanoseconds(const std::filesystem::path& path) {
    double best = 1e30;
    for (int round = 0; round < 20; ++round) {
        const auto t0 = std::chrono::steady_clock::now();
        auto bytes = platform::File::ReadAll(path);
        benchmark::DoNotOptimize(bytes.data());
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::nano>(t1 - t0).count());
    }
    return best;
}

void BM_ImportMegabyteOntoRollPages(benchmark::State& state) {
    bench::BenchText scope;
    const auto path = WriteMegabyteText();
    bench::RatioTimer timer(state, ReadNanoseconds(path), "x_file_read");
    for (auto _ : state) {
        CVexalDoc doc;
        doc.GetPages().InsertNewPage(0);
        doc.GetPage(0)->SetEffectType(PAGE_ROLL);
        CTextImportReader reader;
        reader.m_charAttr.Set(bench::BenchFonts().GetAt(0).GetFontId(), 0, 0, 0, 24, 100, 0, 4,
                              0, 0, 0, 0, 0, 3, 0);
        reader.m_rcMargins = CRect(64, 72, 656, CTextImportReader::kRollBottom);
        reader.m_nLineHeight = 24;
        timer.Time([&] {
            reader.Open(path);
            benchmark::DoNotOptimize(doc.InsertTextPages(0, reader));
        });
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_ImportMegabyteOntoRollPages)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
