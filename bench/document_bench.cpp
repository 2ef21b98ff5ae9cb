// Saving and loading a 500-page document with ten text objects on every page, against writing
// and reading the same number of bytes with plain file I/O; and opening documents of 50, 500
// and 5,000 pages as File > Open does, against reading their bytes, with the memory it takes.
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/bench_reference.h"
#include "model/page.h"
#include "model/page_object.h"
#include "model/text_object.h"
#include "model/vexal_doc.h"
#include "platform/atomic_file.h"
#include "platform/byte_stream.h"
#include "platform/file.h"
#include "platform/fw_archive.h"

namespace {

constexpr int kPages = 500;
constexpr int kTextsPerPage = 10;

// A line of a news page: Korean and Latin (code page 949), 24 cells and the end cell.
std::string LineText(int page, int line) {
    return "\xBF\xC0\xB4\xC3\xC0\xC7 \xC1\xD6\xBF\xE4 \xB4\xBA\xBD\xBA " +
           std::to_string(10000 + page * kTextsPerPage + line) + " Tovik";
}

// Each text object has a look and a fill of its own, shared by all its cells.
std::unique_ptr<CVexalDoc> MakeDocument(int pages) {
    auto d = std::make_unique<CVexalDoc>();
    for (int p = 0; p < pages; ++p) {
        d->GetPages().InsertNewPage(p);
        for (int line = 0; line < kTextsPerPage; ++line) {
            CTextObject* text = d->GetPage(p)->InsertText(CPoint(60, 40 + line * 44));
            CCharCell& end = text->GetCells().back();
            end.GetCharAttr()->Set(0x1234ABCD, line % 2, 0, 0, 36, 100, 0, 4, 0, 3, 1, 2, 0, 3, 4);
            ColorSet face, border, shadow;
            face.color1 = face.color2 = 0xFFFFFFFF;
            border.color1 = 0xFF000080, border.color2 = 0xFF0000FF;
            shadow.color1 = shadow.color2 = 0x80000000;
            end.GetColorAttr()->SetAll(face, border, shadow);
            text->SetText(LineText(p, line));
        }
    }
    return d;
}

CVexalDoc& Document() {
    static CVexalDoc* doc = MakeDocument(kPages).release();
    return *doc;
}

// A folder of the benchmark's own: a save looks through its folder for temporaries that
// killed writers left, and a shared temporary folder may hold tens of thousands of files.
class BenchFolder {
public:
    BenchFolder()
        : m_path(std::filesystem::temp_directory_path() /
                 ("tovik_bench_" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(m_path);
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    std::filesystem::path File(const char* name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

// Rounds on each side: on a shared machine the best of few runs is still disturbed.
constexpr int kRounds = 40;

template <class F>
double BestNanoseconds(F&& body) {
    double best = 1e30;
    for (int round = 0; round < kRounds; ++round) {
        const auto t0 = std::chrono::steady_clock::now();
        body();
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::nano>(t1 - t0).count());
    }
    return best > 0 ? best : 1.0;
}

// Plain write of n bytes to a file, and plain read of them back.
double PlainWriteNanoseconds(const std::vector<uint8_t>& bytes, const std::filesystem::path& p) {
    return BestNanoseconds([&] {
        platform::File f(p, platform::File::Mode::Create);
        f.Write(bytes.data(), bytes.size());
    });
}

// The same write made durable: a save is synced to the disk before it replaces the file.
double PlainWriteSyncNanoseconds(const std::vector<uint8_t>& bytes,
                                 const std::filesystem::path& p) {
    return BestNanoseconds([&] {
        platform::File f(p, platform::File::Mode::Create);
        f.Write(bytes.data(), bytes.size());
        f.Sync();
    });
}

// The whole file in one read into a buffer that is not cleared first.
double PlainReadNanoseconds(const std::filesystem::path& p) {
    return BestNanoseconds([&] {
        platform::File f(p, platform::File::Mode::Read);
        const size_t size = static_cast<size_t>(f.Size());
        const auto bytes = std::make_unique_for_overwrite<uint8_t[]>(size);
        benchmark::DoNotOptimize(f.Read(bytes.get(), size));
        benchmark::DoNotOptimize(bytes.get());
    });
}

// Best of the iterations on both sides: on a shared machine the best run is the one least
// disturbed by others, for the plain I/O and for the document alike.
class BestTimer {
public:
    template <class F>
    void Time(F&& body) {
        const auto t0 = std::chrono::steady_clock::now();
        body();
        const auto t1 = std::chrono::steady_clock::now();
        m_best = std::min(m_best, std::chrono::duration<double, std::nano>(t1 - t0).count());
    }
    double Best() const { return m_best; }

private:
    double m_best = 1e30;
};

void BM_DocumentSave(benchmark::State& state) {
    CVexalDoc& doc = Document();
    const BenchFolder folder;
    const auto path = folder.File("save.kvd");
    const std::vector<uint8_t> bytes = doc.ToBytes();
    const double plain = PlainWriteNanoseconds(bytes, path);
    const double synced = PlainWriteSyncNanoseconds(bytes, path);
    BestTimer timer;
    for (auto _ : state) timer.Time([&] { doc.WriteFile(path); });
    state.counters["x_plain_write"] = timer.Best() / plain;
    state.counters["x_plain_write_sync"] = timer.Best() / synced;
    state.counters["best_ms"] = timer.Best() / 1e6;
    state.counters["plain_ms"] = plain / 1e6;
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(BM_DocumentSave)->Unit(benchmark::kMillisecond)->Iterations(kRounds);

void BM_DocumentLoad(benchmark::State& state) {
    const BenchFolder folder;
    const auto path = folder.File("load.kvd");
    Document().WriteFile(path);
    const double plain = PlainReadNanoseconds(path);
    BestTimer timer;
    // Loading only: the document is made and dropped outside the timing.
    for (auto _ : state) {
        auto doc = std::make_unique<CVexalDoc>();
        timer.Time([&] { doc->InsertDocument(0, path); });
        benchmark::DoNotOptimize(doc->GetPageCount());
    }
    state.counters["x_plain_read"] = timer.Best() / plain;
    state.counters["best_ms"] = timer.Best() / 1e6;
    state.counters["plain_ms"] = plain / 1e6;
}
BENCHMARK(BM_DocumentLoad)->Unit(benchmark::kMillisecond)->Iterations(kRounds);

// The whole file read into a buffer that was made before: the least any open must do.
double ReadIntoBufferNanoseconds(const std::filesystem::path& p) {
    const auto size = static_cast<size_t>(std::filesystem::file_size(p));
    const auto buffer = std::make_unique_for_overwrite<uint8_t[]>(size);
    std::fill_n(buffer.get(), size, uint8_t{0});  // its pages are there before the timing
    return BestNanoseconds([&] {
        platform::File f(p, platform::File::Mode::Read);
        benchmark::DoNotOptimize(f.Read(buffer.get(), size));
        benchmark::DoNotOptimize(buffer.get());
    });
}

// A figure of /proc/self/status in bytes ("VmRSS:", "VmHWM:").
double StatusBytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word != key) continue;
        double kb = 0;
        status >> kb;
        return kb * 1024;
    }
    return 0;
}

// How far the resident memory rises above where it stood while `body` runs: in a child process
// whose free heap is given back first, so that memory freed before is not reused unseen, and
// whose high-water mark starts where it stands. Negative when it cannot be measured.
template <class F>
double PeakGrowthBytes(F&& body) {
    int out[2];
    if (::pipe(out) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        ::malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        const double before = StatusBytes("VmRSS:");
        body();
        const double growth = StatusBytes("VmHWM:") - before;
        [[maybe_unused]] const ssize_t sent = ::write(out[1], &growth, sizeof growth);
        ::_exit(0);
    }
    ::close(out[1]);
    double growth = -1;
    if (child < 0 || ::read(out[0], &growth, sizeof growth) != sizeof growth) growth = -1;
    ::close(out[0]);
    if (child > 0) ::waitpid(child, nullptr, 0);
    return growth;
}

// File > Open of a document of state.range(0) pages: the open of the program without its
// windows, into a fresh document (made and dropped outside the timing).
void BM_DocumentOpen(benchmark::State& state) {
    const BenchFolder folder;
    const auto path = folder.File("open.kvd");
    MakeDocument(static_cast<int>(state.range(0)))->WriteFile(path);
    const double fileBytes = static_cast<double>(std::filesystem::file_size(path));
    const double plain = ReadIntoBufferNanoseconds(path);
    BestTimer timer;
    for (auto _ : state) {
        auto doc = std::make_unique<CVexalDoc>();
        timer.Time([&] { benchmark::DoNotOptimize(doc->OnOpenDocument(path)); });
        benchmark::DoNotOptimize(doc->GetPageCount());
    }
    const double peak = PeakGrowthBytes([&] {
        CVexalDoc doc;
        doc.OnOpenDocument(path);
    });
    state.counters["x_read_bytes"] = timer.Best() / plain;
    state.counters["best_ms"] = timer.Best() / 1e6;
    state.counters["read_ms"] = plain / 1e6;
    state.counters["file_mb"] = fileBytes / 1e6;
    state.counters["peak_mb"] = peak / 1e6;
    state.counters["x_file_peak"] = peak / fileBytes;
}
BENCHMARK(BM_DocumentOpen)
    ->Arg(50)
    ->Arg(500)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kRounds);

}  // namespace
