// A roll page and a crawl page played by the engine on the simulated overlay board with its
// own field clock running in real time, watched through the board's scan-out.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "board_output.h"
#include "devices/frame_geometry.h"
#include "devices/working_folders.h"
#include "model/page.h"
#include "model/page_array.h"
#include "model/shape_object.h"
#include "model/text_object.h"
#include "model/vexal_doc.h"
#include "playback_fixture.h"
#include "playout/playback.h"
#include "support/device_on_board_fixture.h"
#include "support/temp_folder.h"

namespace {

constexpr int kWidth = 720, kHeight = 486;
constexpr int kBarThickness = 20;
// Level 9 (page speed 0) on a standard-definition board: 16 lines or columns a field.
constexpr int kStep = 16;
constexpr DWORD kBarColours[] = {0xFFC02020u, 0xFF20C020u, 0xFF2020C0u};
constexpr int kBarStarts[] = {100, 520, 900};  // strip lines where the bars begin
constexpr int kStripLines = 920;

// Bars across a roll (rows) or down a crawl (columns) at the strip lines above.
std::unique_ptr<CPage> BarPage(int type, bool runOut) {
    auto page = std::make_unique<CPage>();
    for (int i = 0; i < 3; ++i) {
        auto* s = new CShapeObject(page.get());
        const bool roll = type == PAGE_ROLL;
        s->SetPosition(roll ? CPoint(0, kBarStarts[i]) : CPoint(kBarStarts[i], 0));
        s->SetFrame(roll ? CRect(0, 0, 200, kBarThickness) : CRect(0, 0, kBarThickness, 200));
        ColorSet face;
        face.color1 = face.color2 = kBarColours[i];
        s->GetColorAttr().SetAll(face, face, face);
        s->SetFlags(OBJ_PLACED);
        page->InsertObject(s);
    }
    CPageEffect fx;
    fx.ChangeType(type);
    fx.inSpeed = 0;
    if (!runOut) fx.outEffect = 0;
    page->SetEffect(fx);
    return page;
}

// The strip position a scan-out shows, from the leading edge of a bar seen whole, or -1.
// A roll brings strip line P - H + y to frame row y; a crawl line P - W + x to column x.
int PositionShown(const std::vector<uint32_t>& pixels, bool roll) {
    const int extent = roll ? kHeight : kWidth;
    auto at = [&](int i) {  // along the scroll, 10 pixels into the bars
        return roll ? pixels[static_cast<size_t>(i) * kWidth + 10]
                    : pixels[static_cast<size_t>(10) * kWidth + i];
    };
    for (int b = 0; b < 3; ++b) {
        // The last step's lines may still be on their way in: only earlier rows count.
        for (int i = 1; i + kBarThickness < extent - kStep; ++i) {
            if (at(i) != kBarColours[b] || at(i - 1) == kBarColours[b]) continue;
            bool whole = true;
            for (int k = 0; k < kBarThickness; ++k) whole = whole && at(i + k) == kBarColours[b];
            if (whole && at(i + kBarThickness) != kBarColours[b]) return kBarStarts[b] + extent - i;
        }
    }
    return -1;
}

class PlaybackOnBoard : public DeviceOnBoardTest {
protected:
    void SetUp() override {
        DeviceOnBoardTest::SetUp();
        SetFrameGeometry(kWidth, kHeight, 0);
        m_savedTemp = g_tempDir;
        g_tempDir = m_temp.Path();
        OpenOnBoard(RealTimeBoard());
        if (HasFatalFailure()) return;
        m_output = std::make_unique<BoardOutput>(m_device);
        m_playback.CreateEngine(m_output->Output(), StopwatchClock::System(), LocalClock::System());
        m_playback.SetNotifyWindow(&m_listener);
    }
    void TearDown() override {
        m_playback.DestroyEngine();
        g_tempDir = m_savedTemp;
        DeviceOnBoardTest::TearDown();
    }

    // Plays the page alone and watches the fields the board scans out line by line: every
    // position seen with its field. The feed never writes into the frame on show.
    std::vector<std::pair<uint64_t, int>> PlayAndWatch(const CPage& page, bool roll) {
        RunSettings settings;
        settings.mode = PLAY_AUTO_IN;
        m_listener.Clear();
        EXPECT_TRUE(LoadRun(m_playback, {&page}, settings));
        m_playback.UpdateStripCaches(0, 0);
        std::vector<std::pair<uint64_t, int>> seen;
        const auto look = [&](const std::vector<drv::ScanOut>& fields) {
            for (const drv::ScanOut& field : fields) {
                const int p = PositionShown(field.pixels, roll);
                if (p >= 0) seen.emplace_back(field.field, p);
            }
        };
        const uint64_t writesOnShow = m_sim->HostWritesOnShow();
        m_sim->StartRecording();
        EXPECT_TRUE(m_playback.Start(false));
        while (!m_listener.WaitFor(PLAYOUT_FINISHED, std::chrono::milliseconds(10)))
            look(m_sim->TakeRecorded());
        look(m_sim->StopRecording());
        EXPECT_EQ(m_sim->HostWritesOnShow(), writesOnShow);
        EXPECT_EQ(m_sim->BusyViolations(), 0);
        m_device.Flush();
        m_lastFrame = m_sim->Snapshot().pixels;
        return seen;
    }

    // Whole steps only, never backwards and never more than one step a field. How many
    // fields a busy machine loses is the machine's, not the feed's: the field benchmark
    // measures that. The scroll thread moves the frame on show right after a sync; when the
    // machine wakes it late the beam overtakes the blitter and the field shows part of a
    // move. Those fields say nothing about the motion and are left out.
    static void ExpectSteadyMotion(std::vector<std::pair<uint64_t, int>> seen) {
        const size_t all = seen.size();
        // The last move may be short: it ends where the strip ends.
        std::erase_if(seen,
                      [](const auto& s) { return s.second != kStripLines && s.second % kStep; });
        std::printf("%zu of %zu fields showed part of a move\n", all - seen.size(), all);
        ASSERT_GE(seen.size(), 3u);
        for (size_t i = 1; i < seen.size(); ++i) {
            EXPECT_GE(seen[i].second, seen[i - 1].second);
            const uint64_t fields = seen[i].first - seen[i - 1].first;
            // A field the beam read before the move shows the step before: one step more
            // may follow it.
            EXPECT_LE(seen[i].second - seen[i - 1].second, kStep * static_cast<int>(fields + 1))
                << "ahead of the fields at field " << seen[i].first;
        }
        const uint64_t fields = seen.back().first - seen.front().first;
        const int travel = seen.back().second - seen.front().second;
        std::printf("%d lines in %llu fields\n", travel, static_cast<unsigned long long>(fields));
        EXPECT_GT(travel, 0);
    }

    TempFolder m_temp;
    std::filesystem::path m_savedTemp;
    std::unique_ptr<BoardOutput> m_output;
    RecordingListener m_listener;
    CPlayback m_playback;
    std::vector<uint32_t> m_lastFrame;
};

TEST_F(PlaybackOnBoard, RollAdvancesOneStepAFieldAndRunsOut) {
    const auto page = BarPage(PAGE_ROLL, /*runOut=*/true);
    ExpectSteadyMotion(PlayAndWatch(*page, true));
    EXPECT_TRUE(m_listener.Errors().empty());
    // Run out: the content has left the frame.
    EXPECT_TRUE(
        std::all_of(m_lastFrame.begin(), m_lastFrame.end(), [](uint32_t p) { return p == 0; }));
}

TEST_F(PlaybackOnBoard, CrawlWithoutRunOutStopsWithItsEndOnScreen) {
    const auto page = BarPage(PAGE_CRAWL, /*runOut=*/false);
    ExpectSteadyMotion(PlayAndWatch(*page, false));
    // The strip's last column has just come in at the right edge.
    EXPECT_EQ(PositionShown(m_lastFrame, false), kStripLines);
}

TEST_F(PlaybackOnBoard, StripIsReusedUntilThePageChanges) {
    auto page = BarPage(PAGE_ROLL, true);
    const auto path = m_temp.Path() / "0.Roll";
    auto identity = [&] {
        struct stat st {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0);
        return std::make_pair(st.st_ino, st.st_mtim.tv_nsec + st.st_mtim.tv_sec * 1000000000L);
    };
    PlayAndWatch(*page, true);
    const auto first = identity();
    PlayAndWatch(*page, true);
    EXPECT_EQ(identity(), first);  // the same file, untouched
    page->MarkChanged();
    PlayAndWatch(*page, true);
    EXPECT_NE(identity(), first);  // rendered again
}

TEST_F(PlaybackOnBoard, SkipDuringARollAbortsItAtOnce) {
    auto page = BarPage(PAGE_ROLL, true);
    CPageEffect slowest = page->GetEffect();
    slowest.inSpeed = 99;  // a line every second field: most of a minute
    page->SetEffect(slowest);
    RunSettings settings;
    settings.mode = PLAY_AUTO_IN;
    ASSERT_TRUE(LoadRun(m_playback, {page.get()}, settings));
    ASSERT_TRUE(m_playback.Start(false));
    WaitUntil([&] { return m_playback.m_bFeeding.load(); });
    const auto begin = std::chrono::steady_clock::now();
    EXPECT_TRUE(m_playback.Skip());
    ASSERT_TRUE(m_listener.WaitFor(PLAYOUT_TAKE_IN_DONE));
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(2));
    ASSERT_TRUE(m_listener.WaitFor(PLAYOUT_FINISHED));
}

// A document read from its file whose pages were never drawn: a still page, a roll and a
// crawl, each with text that lays itself out when first drawn. Every play mode plays the
// range twice while the editor hands each page over again once it is on air, as its idle
// phase does. On each pass the strip's lines reach the board and nothing is reported.
TEST_F(PlaybackOnBoard, PagesReadFromAFileAirTheirStripsOnEveryPass) {
    const std::filesystem::path file = m_temp.Path() / "strips.kvd";
    {
        CVexalDoc doc;
        const int types[] = {PAGE_CUT, PAGE_ROLL, PAGE_CRAWL};
        for (int i = 0; i < 3; ++i) {
            // The still page has text alone, so that no bar on air is its.
            auto page = i == 0 ? std::make_unique<CPage>() : BarPage(types[i], /*runOut=*/true);
            CPageEffect fx = page->GetEffect();
            fx.hold = fx.extra = 0;
            page->SetEffect(fx);
            page->InsertText(CPoint(300, 60))->SetText("READ FROM THE FILE");
            doc.GetPages().InsertPageCopy(i, *page);
        }
        ASSERT_TRUE(doc.OnSaveDocument(file));
    }
    for (int mode = PLAY_MANUAL_IN_OUT; mode <= PLAY_CUT_IN; ++mode) {
        SCOPED_TRACE(mode);
        CVexalDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(file));
        doc.GetRunSettings().mode = mode;
        doc.GetRunSettings().end = 2;
        doc.GetRunSettings().repeat = 2;
        m_listener.Clear();
        ReportHook handOver(m_listener, [&](int report) {
            const int page = m_playback.GetOnAirPage();
            if (report == PLAYOUT_TAKE_IN_DONE) m_playback.ReplacePage(page, *doc.GetPage(page));
        });
        m_playback.SetNotifyWindow(&handOver);
        const RunEndsWithScope runEnds(m_playback, m_listener);
        ASSERT_TRUE(m_playback.LoadDocument(doc));
        m_playback.UpdateStripCaches(0, 2);

        // The passes in which a bar of the roll (page 2) or the crawl (page 3) was seen.
        std::set<int> rollPasses, crawlPasses;
        const auto takesOf = [](const std::vector<Note>& notes, int page) {
            return static_cast<int>(
                std::count(notes.begin(), notes.end(), Note(PLAYOUT_TAKE_IN_STARTED, page)));
        };
        const auto look = [&](const std::vector<drv::ScanOut>& fields) {
            const auto notes = m_listener.Notes();
            for (const drv::ScanOut& field : fields) {
                if (PositionShown(field.pixels, true) >= 0) rollPasses.insert(takesOf(notes, 1));
                if (PositionShown(field.pixels, false) >= 0) crawlPasses.insert(takesOf(notes, 2));
            }
        };
        const bool automatic = mode == PLAY_AUTO_IN_OUT || mode == PLAY_AUTO_IN;
        m_sim->StartRecording();
        ASSERT_TRUE(m_playback.Start(!automatic));
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (!m_listener.WaitFor(PLAYOUT_FINISHED, std::chrono::milliseconds(5)) &&
               std::chrono::steady_clock::now() < until) {
            if (m_playback.IsWaiting()) m_playback.Take();
            look(m_sim->TakeRecorded());
        }
        look(m_sim->StopRecording());
        ASSERT_TRUE(m_listener.WaitFor(PLAYOUT_FINISHED, std::chrono::milliseconds(0)));
        m_playback.WaitForThread();
        m_playback.SetNotifyWindow(&m_listener);
        EXPECT_EQ(rollPasses, (std::set<int>{1, 2}));
        EXPECT_EQ(crawlPasses, (std::set<int>{1, 2}));
        EXPECT_EQ(m_listener.Errors(), std::vector<std::string>());
        m_playback.FreePages();
    }
}

}  // namespace
