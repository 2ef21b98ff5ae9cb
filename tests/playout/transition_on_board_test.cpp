// Transitions on the simulated overlay board: the DMA path through the access library, and
// the double-buffered cut seen in the board's own scan-out.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

#include "board_output.h"
#include "boardaccess/sim_board_fixture.h"
#include "devices/trimova_device.h"
#include "platform/thread_priority.h"
#include "playout/effect_table.h"
#include "playout/transition_engine.h"

namespace {

struct BoardFormat {
    const char* name;
    int type, standard, width, height;
    double aspect;
};

// Overlay type bytes: analog (NTSC or PAL by standard) and HD.
constexpr BoardFormat kFormats[] = {
    {"NTSC", 0, 0, 720, 486, 0.9},
    {"PAL", 0, 1, 720, 576, 576.0 / 540},
    {"HD", 16, 2, 960, 540, 1.0},
};

std::vector<DWORD> MakePicture(int w, int h, DWORD salt) {
    std::vector<DWORD> img(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img[x + static_cast<size_t>(h - 1 - y) * w] = 0xFF000000u | ((y << 12) ^ x ^ salt);
    return img;
}

// The bottom-up picture as the board must scan it out, top line first.
std::vector<uint32_t> TopDown(const std::vector<DWORD>& img, int w, int h) {
    std::vector<uint32_t> t(img.size());
    for (int y = 0; y < h; ++y)
        std::copy_n(&img[static_cast<size_t>(h - 1 - y) * w], w, &t[static_cast<size_t>(y) * w]);
    return t;
}

class TransitionOnBoard : public SimBoardTest, public ::testing::WithParamInterface<BoardFormat> {
protected:
    void SetUp() override {
        SimBoardTest::SetUp();
        const BoardFormat& f = GetParam();
        AddBoard(Board(f.type, f.standard));
        Apply();
        ASSERT_EQ(m_device.Open(0, 0), 1);
        ASSERT_EQ(m_device.m_nWidth, f.width);
        ASSERT_EQ(m_device.m_nHeight, f.height);
        m_sim = drv::SimOverlayBoardAt(0);
        m_output = std::make_unique<BoardOutput>(m_device, f.aspect);
        m_engine = std::make_unique<CTransitionEngine>(m_output->Output());
        m_engine->SetRandomSeed(3);
    }
    void TearDown() override {
        m_engine.reset();
        m_device.Close();
        m_sim.reset();
        SimBoardTest::TearDown();
    }
    std::vector<uint32_t> Shown() {
        m_sim->Tick();
        return m_sim->Snapshot().pixels;
    }

    CTrimova m_device;
    std::shared_ptr<drv::SimOverlayBoard> m_sim;
    std::unique_ptr<BoardOutput> m_output;
    std::unique_ptr<CTransitionEngine> m_engine;
};

TEST_P(TransitionOnBoard, EachFamilyTakesInAndOutThroughTheBoard) {
    const BoardFormat& f = GetParam();
    const auto picture = MakePicture(f.width, f.height, 0x5A5A);
    const auto shownPicture = TopDown(picture, f.width, f.height);
    const std::vector<uint32_t> black(shownPicture.size(), 0);
    // One effect of each family, the cut and the dissolve.
    for (int effect : {0, 9, 8, 11, 32, 56, 70, 36, 92, 84, 83, 185, 183, 175}) {
        m_engine->Run(picture.data(), effect, effect == kDissolveEffect ? 1 : 0);
        EXPECT_EQ(Shown(), shownPicture) << f.name << " in " << effect;
        m_engine->Run(nullptr, effect, effect == kDissolveEffect ? 1 : 0);
        EXPECT_EQ(Shown(), black) << f.name << " out " << effect;
    }
}

TEST_P(TransitionOnBoard, CutShowsOnlyWholeFrames) {
    const BoardFormat& f = GetParam();
    // PAL frames do not fit twice in frame memory: the PAL cut writes the frame on show.
    if (f.standard == 1) GTEST_SKIP();
    const auto a = MakePicture(f.width, f.height, 1), b = MakePicture(f.width, f.height, 2);
    const auto shownA = TopDown(a, f.width, f.height), shownB = TopDown(b, f.width, f.height);
    m_engine->Run(a.data(), 0, 0);
    ASSERT_EQ(Shown(), shownA);
    // Scan out continuously from another thread while the cut runs.
    std::atomic<bool> done{false};
    int bad = 0, views = 0;
    std::thread watcher([&] {
        // It is the board's field clock here: the cut waits a bounded time for its sync,
        // so it must not be kept off the processor by the cut's time-critical thread.
        platform::SetCurrentThreadPriority(platform::ThreadPriority::Interrupt);
        while (!done.load()) {
            const auto seen = Shown();
            ++views;
            if (seen != shownA && seen != shownB) ++bad;
        }
    });
    for (int i = 0; i < 4; ++i) {
        m_engine->Run((i % 2 ? a : b).data(), 0, 0);
    }
    done = true;
    watcher.join();
    EXPECT_GT(views, 0);
    EXPECT_EQ(bad, 0) << f.name;
    EXPECT_EQ(Shown(), shownA);
}

// The same board with its own field clock: the beam reads each line at its time, so a cut
// that writes what is on show, or shows a copy the blitter has not finished, is seen torn.
class CutOnTheBeam : public TransitionOnBoard {
protected:
    void SetUp() override {
        SimBoardTest::SetUp();
        const BoardFormat& f = GetParam();
        drv::SimOverlayConfig c = Board(f.type, f.standard);
        c.manualVSync = false;
        AddBoard(c);
        Apply();
        ASSERT_EQ(m_device.Open(0, 0), 1);
        m_sim = drv::SimOverlayBoardAt(0);
        m_output = std::make_unique<BoardOutput>(m_device, f.aspect);
        m_engine = std::make_unique<CTransitionEngine>(m_output->Output());
    }
    void WaitFields(int n) {
        const uint64_t until = m_sim->FieldCount() + static_cast<uint64_t>(n);
        while (m_sim->FieldCount() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};

TEST_P(CutOnTheBeam, EveryFieldShowsAWholeFrame) {
    const BoardFormat& f = GetParam();
    if (f.standard == 1) GTEST_SKIP();  // the PAL cut writes the frame on show
    const auto a = MakePicture(f.width, f.height, 1), b = MakePicture(f.width, f.height, 2);
    const auto shownA = TopDown(a, f.width, f.height), shownB = TopDown(b, f.width, f.height);
    m_engine->Run(a.data(), 0, 0);
    WaitFields(2);
    m_sim->StartRecording();
    // Cuts back to back, and cuts that start anywhere within a field.
    constexpr int kCuts = 24;
    std::mt19937 random(5);
    std::uniform_int_distribution<int> phase(0, 16'683);
    uint64_t fields = 0;
    std::vector<drv::ScanOut> seen;
    const auto keep = [&](std::vector<drv::ScanOut> more) {
        for (drv::ScanOut& field : more) seen.push_back(std::move(field));
    };
    for (int i = 0; i < kCuts; ++i) {
        if (i >= kCuts / 3) std::this_thread::sleep_for(std::chrono::microseconds(phase(random)));
        const uint64_t first = m_sim->FieldCount();
        m_engine->Run((i % 2 ? a : b).data(), 0, 0);
        fields += m_sim->FieldCount() - first;
        keep(m_sim->TakeRecorded());  // the recording holds a few fields only
    }
    WaitFields(2);
    keep(m_sim->StopRecording());
    ASSERT_GE(seen.size(), static_cast<size_t>(kCuts));
    // A field clock that fell behind by several fields (a starved machine) lets the cut's
    // bounded wait for a sync run out; fields next to such a gap are the machine's.
    int torn = 0, showingB = 0;
    for (size_t i = 0; i < seen.size(); ++i) {
        const drv::ScanOut& field = seen[i];
        const bool steady = (i == 0 || field.field - seen[i - 1].field <= 2) &&
                            (i + 1 == seen.size() || seen[i + 1].field - field.field <= 2);
        if (field.pixels == shownB)
            ++showingB;
        else if (field.pixels != shownA && steady)
            ++torn;
    }
    EXPECT_EQ(torn, 0) << f.name << ": " << torn << " of " << seen.size() << " fields torn";
    EXPECT_GT(showingB, 0);
    EXPECT_EQ(seen.back().pixels, shownA);
    EXPECT_EQ(m_sim->BusyViolations(), 0);
    std::printf("%s: %d cuts in %llu fields\n", f.name, kCuts,
                static_cast<unsigned long long>(fields));
}

INSTANTIATE_TEST_SUITE_P(Standards, CutOnTheBeam, ::testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Standards, TransitionOnBoard, ::testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
