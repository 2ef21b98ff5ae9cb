// Opening a catalogue of 1,000 fill items (40 x 40 icons), against reading its bytes with
// plain file I/O; one appending save after a rename, against writing the bytes it adds; and
// a full save of the catalogue, against writing its bytes in one call.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "bench/bench_reference.h"
#include "catalogue/catalogue.h"
#include "platform/file.h"

namespace {

constexpr int kItems = 1000;

// Builds the 1,000-item catalogue once per process and saves it with SaveFile(0); the process id
// in the name keeps concurrent runs apart. The rename benchmark later saves into this same file,
// so what the full-save benchmark loads has grown by its appends.
std::filesystem::path CatalogueFile() {
    static const std::filesystem::path path = [] {
        const auto p = std::filesystem::temp_directory_path() /
                       ("tovik_bench_" + std::to_string(::getpid()) + "_catalogue.cat");
        catalogue::CCatalogue cat;
        for (int i = 0; i < kItems; ++i) {
            auto item = std::make_shared<catalogue::CCatalogueOb>();
            item->SetName("Color " + std::to_string(i));
            // 40 x 40 is 1,600 pixels; adding i (below 1,000) to the opaque black gives every item
            // an icon of its own.
            catalogue::RawBitmap icon{40, 40, std::vector<uint32_t>(1600, 0xFF000000u + i)};
            item->SetIconFromBitmaps(icon, nullptr);
            // A 272-byte payload filled with the low byte of i.
            item->AddFormat(0xC000, "Miravelltone Tovik COLORSET",
                            std::vector<uint8_t>(272, static_cast<uint8_t>(i)));
            cat.InsertItem(i, std::move(item));
        }
        cat.SetPath(p);
        cat.SaveFile(0);
        return p;
    }();
    return path;
}

// Times `body` `rounds` times and keeps the fastest; a zero reading becomes 1 ns so the ratios
// never divide by zero.
template <class F>
double Best(int rounds, F&& body) {
    double best = 1e30;
    for (int r = 0; r < rounds; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        body();
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::nano>(t1 - t0).count());
    }
    return best > 0 ? best : 1.0;
}

// The reference for a save: the bytes written to a file beside `near` in one call, then
// synced (best of `rounds`).
double PlainWriteSync(const std::filesystem::path& near, const std::vector<uint8_t>& bytes,
                      int rounds = 5) {
    // The reference file sits beside `near`, on the same disk, and is deleted afterwards.
    const auto plainPath = near.string() + ".plain";
    const double plain = Best(rounds, [&] {
        platform::File f(plainPath, platform::File::Mode::Create);
        f.Write(bytes.data(), bytes.size());
        f.Sync();
    });
    std::filesystem::remove(plainPath);
    return plain;
}

void BM_CatalogueOpen1000(benchmark::State& state) {
    const auto path = CatalogueFile();
    const double plain = Best(5, [&] { benchmark::DoNotOptimize(platform::File::ReadAll(path)); });
    double best = 1e30;
    for (auto _ : state) {
        // Each iteration times one load and the minimum over the five is kept, so the counter is a
        // best, not the mean the framework reports.
        best = std::min(best, Best(1, [&] {
                            catalogue::CCatalogue cat;
                            cat.LoadFile(path);
                            benchmark::DoNotOptimize(cat.GetCount());
                        }));
    }
    // A 12 ms load against a 2 ms plain read gives 6.
    state.counters["x_plain_read"] = best / plain;
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(BM_CatalogueOpen1000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CatalogueRenameSave1000(benchmark::State& state) {
    const auto path = CatalogueFile();
    catalogue::CCatalogue cat;
    cat.LoadFile(path);
    double best = 1e30;
    uintmax_t added = 0;
    int n = 0;
    for (auto _ : state) {
        // A new name on each pass, such as "Renamed 1", then "Renamed 2", gives every save a real
        // change to write.
        cat.GetItem(500)->SetName("Renamed " + std::to_string(++n));
        const uintmax_t before = std::filesystem::file_size(path);
        best = std::min(best, Best(1, [&] { cat.SaveFile(1000); }));
        // The file grows on every pass; only the last pass's growth is kept as the byte count.
        added = std::filesystem::file_size(path) - before;
    }
    // The reference writes and syncs exactly as many bytes as the last save appended.
    state.counters["x_plain_write_sync"] =
        best / PlainWriteSync(path, std::vector<uint8_t>(added, 1));
    state.counters["bytes_appended"] = static_cast<double>(added);
}
BENCHMARK(BM_CatalogueRenameSave1000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CatalogueFullSave1000(benchmark::State& state) {
    const auto path = CatalogueFile();
    catalogue::CCatalogue cat;
    cat.LoadFile(path);
    // SaveAs writes to a separate ".full" file, so the shared catalogue on disk is left as it is.
    const auto savedPath = path.string() + ".full";
    std::vector<uint8_t> bytes;
    double best = 1e30, plain = 1e30;
    for (auto _ : state) {
        best = std::min(best, Best(1, [&] { cat.SaveAs(savedPath); }));
        // The reference in turn with the save: both meet the same load on the disk.
        if (bytes.empty()) bytes = platform::File::ReadAll(savedPath);
        plain = std::min(plain, PlainWriteSync(path, bytes, 1));
    }
    std::filesystem::remove(savedPath);
    state.counters["x_plain_write_sync"] = best / plain;
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_CatalogueFullSave1000)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
