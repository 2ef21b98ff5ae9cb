// Fields lost by a roll and a crawl at speed 9 on the simulated overlay board with its own
// field clock: each plays for a while (60 s unless the first argument says otherwise), once
// alone and once beside eight busy threads that this program starts. Every field the board
// scans out is looked at; the shares of lost fields and of fields that showed part of a move
// are printed. Goal: at most 0.1 % lost alone and 1 % beside the load.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/field/field_motion.h"
#include "bench/real_time_board.h"
#include "devices/frame_geometry.h"
#include "devices/trimova_device.h"
#include "platform/byte_stream.h"
#include "platform/drivers/sim_config.h"
#include "platform/drivers/sim_driver.h"
#include "platform/thread_priority.h"
#include "playout/transition_engine.h"
#include "render/run_length_encoder.h"

namespace {

namespace drv = platform::drivers;
using fieldbench::FieldMotion;

constexpr int kWidth = 720, kHeight = 486;
constexpr int kStep = 16;    // level 9 on a standard-definition board, rolls and crawls
constexpr int kFastest = 0;  // the page speed of level 9
constexpr double kFieldRate = 60000.0 / 1001.0;
constexpr int kBusyThreads = 8;

// A strip of `count` lines (or columns) of `across` pixels, each carrying its number.
std::vector<uint8_t> MakeStrip(int count, int across) {
    platform::MemoryStream out;
    CRunLengthFileWriter writer(4, out);
    std::vector<uint32_t> line(static_cast<size_t>(across));
    for (int i = 0; i < count; ++i) {
        line.assign(line.size(), fieldbench::StripPixel(i));
        writer.EncodeRow(line.data(), across);
    }
    return out.TakeBytes();
}

// Threads that keep every processor busy until they go.
class BusyThreads {
public:
    explicit BusyThreads(int count) {
        for (int i = 0; i < count; ++i)
            m_threads.emplace_back([this] {
                volatile uint64_t x = 1;
                while (!m_stop.load(std::memory_order_relaxed)) x = x * 6364136223846793005u + 1;
            });
    }
    ~BusyThreads() {
        m_stop = true;
        for (std::thread& t : m_threads) t.join();
    }
    BusyThreads(const BusyThreads&) = delete;
    BusyThreads& operator=(const BusyThreads&) = delete;

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

void Report(const char* what, const char* load, const FieldMotion& motion, uint64_t overruns) {
    const double fields = static_cast<double>(std::max<uint64_t>(motion.Fields(), 1));
    const double recorded = static_cast<double>(std::max<uint64_t>(motion.RecordedFields(), 1));
    std::printf(
        "%-5s %-12s %7llu fields: lost %6.3f %%  part-move %6.3f %%  still %6.3f %%  "
        "double moves %llu  (fields not recorded %llu)\n",
        what, load, static_cast<unsigned long long>(motion.Fields()),
        100.0 * static_cast<double>(motion.LostFields()) / fields,
        100.0 * static_cast<double>(motion.PartMoveFields()) / recorded,
        100.0 * static_cast<double>(motion.StillFields()) / fields,
        static_cast<unsigned long long>(motion.DoubleMoves()),
        static_cast<unsigned long long>(overruns));
    std::fflush(stdout);
}

// Plays one feed of about `seconds` on a board of its own and looks at every field.
void Play(bool roll, double seconds, const char* load, const std::filesystem::path& home) {
    drv::ConfigureSimDriver(bench::RealTimeBoard(home, "field-bench"));
    {
        CTrimova device;
        if (device.Open(0, 0) != 1) {
            std::fprintf(stderr, "the simulated board did not open\n");
            std::exit(1);
        }
        std::vector<DWORD> staging(static_cast<size_t>(device.m_nPitch) * device.m_nLines);
        TransitionOutput out;
        out.device = &device;
        out.deviceKind = 1;
        out.staging = staging.data();
        out.frame = CSize(kWidth, kHeight);
        CTransitionEngine engine(out);

        const int count = static_cast<int>(std::ceil(seconds * kFieldRate * kStep));
        const std::vector<uint8_t> strip = MakeStrip(count, roll ? kWidth : kHeight);
        auto board = drv::SimOverlayBoardAt(0);
        FieldMotion motion(roll, kStep);
        board->StartRecording(64);
        std::atomic<bool> done{false};
        std::thread watcher([&] {
            while (!done.load()) {
                board->VisitRecorded([&](const drv::ScanOut& field) { motion.Look(field); });
                std::this_thread::sleep_for(std::chrono::milliseconds(4));
            }
        });
        {
            // The feed runs where the playout engine's run thread would.
            platform::ScopedThreadPriority priority(platform::ThreadPriority::Highest);
            if (roll)
                engine.Roll(strip.data(), strip.size(), count, kFastest, false);
            else
                engine.Crawl(strip.data(), strip.size(), count, kFastest, false);
        }
        done = true;
        watcher.join();
        for (const drv::ScanOut& field : board->StopRecording()) motion.Look(field);
        Report(roll ? "roll" : "crawl", load, motion, board->RecordingOverruns());
        board.reset();
        device.Close();
    }
    drv::ConfigureSimDriver({});
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 60.0;
    if (!(seconds > 0)) {
        std::fprintf(stderr, "usage: %s [seconds a feed plays, 60 by default]\n", argv[0]);
        return 2;
    }
    SetFrameGeometry(kWidth, kHeight, 0);
    const auto home = std::filesystem::temp_directory_path() /
                      ("tovik-field-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home);
    std::printf("Roll and crawl at speed 9 for %.0f s each on the simulated board; %s\n", seconds,
                platform::RealTimeReport().c_str());
    for (bool roll : {true, false}) Play(roll, seconds, "alone", home);
    {
        BusyThreads busy(kBusyThreads);
        for (bool roll : {true, false}) Play(roll, seconds, "8 busy", home);
    }
    std::filesystem::remove_all(home);
    return 0;
}
