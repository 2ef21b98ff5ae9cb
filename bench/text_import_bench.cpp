// Importing 1 MB of Korean and Latin text onto roll pages (the scripture case), as a ratio to
// making the same cells (their codes and attributes, one list per text) in the same run: the
// work an import cannot do without. The ratio to reading the file's bytes is printed beside.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "bench/bench_reference.h"
#include "bench/bench_text.h"
#include "model/char_cell.h"
#include "model/page.h"
#include "model/text_object.h"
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

// The cells of every text object of the document: one row of (code, attributes) per text.
using CellRows = std::vector<std::vector<CCharCell::Record>>;

CellRows CellsOf(CVexalDoc& doc) {
    CellRows rows;
    for (int p = 0; p < doc.GetPages().GetCount(); ++p)
        for (int layer = 0; layer < kLayerCount; ++layer)
            for (CPageObject* object : doc.GetPage(p)->GetLayer(layer)) {
                if (object->GetType() != OBJ_TEXT) continue;
                auto& row = rows.emplace_back();
                for (const CCharCell& cell : static_cast<CTextObject*>(object)->GetCells())
                    row.push_back({cell.GetCode(), cell.GetCharAttr(), cell.GetColorAttr()});
            }
    return rows;
}

// Best nanoseconds of making those cells into lists of their own, and freeing them.
double MakeCellsNanoseconds(const CellRows& rows) {
    double best = 1e30;
    for (int round = 0; round < 5; ++round) {
        const auto t0 = std::chrono::steady_clock::now();
        {
            std::vector<CellList> lists(rows.size());
            for (size_t i = 0; i < rows.size(); ++i)
                for (const CCharCell::Record& r : rows[i])
                    lists[i].push_back(std::make_unique<CCharCell>(r.code, r.attr, r.fill));
            benchmark::DoNotOptimize(lists.data());
        }
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::nano>(t1 - t0).count());
    }
    return best;
}

void BM_ImportMegabyteOntoRollPages(benchmark::State& state) {
    bench::BenchText scope;
    const auto path = WriteMegabyteText();
    double importNs = 0, makeCellsNs = 0;
    int64_t cells = 0;
    for (auto _ : state) {
        CVexalDoc doc;
        doc.GetPages().InsertNewPage(0);
        doc.GetPage(0)->SetEffectType(PAGE_ROLL);
        CTextImportReader reader;
        reader.m_charAttr.Set(bench::BenchFonts().GetAt(0).GetFontId(), 0, 0, 0, 24, 100, 0, 4,
                              0, 0, 0, 0, 0, 3, 0);
        reader.m_rcMargins = CRect(64, 72, 656, CTextImportReader::kRollBottom);
        reader.m_nLineHeight = 24;
        const auto t0 = std::chrono::steady_clock::now();
        reader.Open(path);
        benchmark::DoNotOptimize(doc.InsertTextPages(0, reader));
        importNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0)
                        .count();
        state.PauseTiming();
        const CellRows rows = CellsOf(doc);
        cells = 0;
        for (const auto& row : rows) cells += static_cast<int64_t>(row.size());
        makeCellsNs += MakeCellsNanoseconds(rows);
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["x_make_cells"] = importNs / makeCellsNs;
    state.counters["x_file_read"] = importNs / n / ReadNanoseconds(path);
    state.counters["cells"] = static_cast<double>(cells);
    std::filesystem::remove(path);
}
BENCHMARK(BM_ImportMegabyteOntoRollPages)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
