// A playout engine over a small memory device, with a listener that records every
// notification, and an operator that can press Take whenever the run waits for one.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "devices/frame_geometry.h"
#include "devices/working_folders.h"
#include "memory_frame_buffer.h"
#include "model/page.h"
#include "model/page_array.h"
#include "model/shape_object.h"
#include "playout/playback.h"
#include "playout/playout_listener.h"
#include "support/shape_page.h"
#include "support/temp_folder.h"

using Note = std::pair<int, int>;  // code, page

class RecordingListener final : public IPlayoutListener {
public:
    void Notify(int code, int page) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_notes.emplace_back(code, page);
        m_changed.notify_all();
    }
    void ReportError(const std::string& message) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_errors.push_back(message);
    }
    std::vector<Note> Notes() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_notes;
    }
    std::vector<std::string> Errors() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_errors;
    }
    size_t Count() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_notes.size();
    }
    // Waits until a notification with the code has come (generous limit); false on time-out.
    bool WaitFor(int code, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, limit, [&] {
            for (const Note& n : m_notes)
                if (n.first == code) return true;
            return false;
        });
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_notes.clear();
        m_errors.clear();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Note> m_notes;
    std::vector<std::string> m_errors;
};

// Calls `onReport` with each report on the run thread, then passes the report on to the
// recording listener: a test acts exactly at a report.
class ReportHook final : public IPlayoutListener {
public:
    ReportHook(RecordingListener& record, std::function<void(int code)> onReport)
        : m_record(record), m_onReport(std::move(onReport)) {}
    void Notify(int code, int page) override {
        m_onReport(code);
        m_record.Notify(code, page);
    }
    void ReportError(const std::string& message) override { m_record.ReportError(message); }

private:
    RecordingListener& m_record;
    std::function<void(int code)> m_onReport;
};

// A cut page with one shape whose colour tells the pages apart.
inline std::unique_ptr<CPage> ShapePage(DWORD colour, const CPageEffect& effect = {}) {
    return SolidShapePage(colour, CRect(20, 20, 80, 60), effect);
}

// Loads copies of the pages, in order, as a run with the settings.
inline bool LoadRun(CPlayback& playback, std::initializer_list<const CPage*> pages,
                    const RunSettings& settings = RunSettings()) {
    CPageArray array;
    for (const CPage* page : pages) array.InsertPageCopy(array.GetCount(), *page);
    return playback.LoadPages(array, settings, CChannelSet());
}

// Polls every millisecond until the condition holds.
template <class Condition>
void WaitUntil(Condition&& condition) {
    while (!condition()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Polls every millisecond until the condition holds; false after a generous limit, so that a
// run that never gets there fails the test instead of hanging it.
template <class Condition>
bool WaitWithin(Condition&& condition, std::chrono::seconds limit = std::chrono::seconds(20)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The operator's Take once the run waits for it.
inline void TakeWhenWaiting(CPlayback& playback) {
    WaitUntil([&] { return playback.IsWaiting(); });
    playback.Take();
}

// Ends the run and gives the notifications back to `listener` when the scope ends, also when
// an assertion leaves the test early: the run thread never outlives the hooks it reports to.
class RunEndsWithScope {
public:
    RunEndsWithScope(CPlayback& playback, IPlayoutListener& listener)
        : m_playback(playback), m_listener(listener) {}
    ~RunEndsWithScope() {
        m_playback.Stop();
        m_playback.WaitForThread();
        m_playback.SetNotifyWindow(&m_listener);
    }
    RunEndsWithScope(const RunEndsWithScope&) = delete;
    RunEndsWithScope& operator=(const RunEndsWithScope&) = delete;

private:
    CPlayback& m_playback;
    IPlayoutListener& m_listener;
};

class PlaybackTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;

    void SetUp() override {
        SetFrameGeometry(kWidth, kHeight, 0);
        m_savedTemp = g_tempDir;
        g_tempDir = m_temp.Path();
        m_device = std::make_unique<MemoryFrameBuffer>(kWidth, kHeight, 0);
        UseClock(StopwatchClock::System());
        m_playback.SetNotifyWindow(&m_listener);
    }
    // The engine anew over the device, paced by the clock.
    void UseClock(StopwatchClock& clock) {
        TransitionOutput out;
        out.device = m_device.get();
        out.deviceKind = 0;
        out.frame = CSize(kWidth, kHeight);
        m_playback.CreateEngine(out, clock, LocalClock::System());
    }
    void TearDown() override {
        m_playback.FreePages();
        g_tempDir = m_savedTemp;
    }

    // n cut pages with the given dwell and wait after the take-out (tenths of a second).
    void LoadShapePages(int n, const RunSettings& settings, int hold = 0, int extra = 0) {
        CPageArray pages;
        CPageEffect fx;
        fx.hold = hold;
        fx.extra = extra;
        for (int i = 0; i < n; ++i)
            pages.InsertPageCopy(i, *ShapePage(0xFF000000u | (0x101010u * (i + 1)), fx));
        ASSERT_TRUE(m_playback.LoadPages(pages, settings, CChannelSet()));
    }

    // Presses Take whenever the run waits for the operator, until the run ends.
    void OperateUntilFinished(std::chrono::seconds limit = std::chrono::seconds(30)) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (m_playback.IsThreadRunning() && std::chrono::steady_clock::now() < until) {
            if (m_playback.IsWaiting()) m_playback.Take();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(m_listener.WaitFor(PLAYOUT_FINISHED));
    }

    TempFolder m_temp;
    std::filesystem::path m_savedTemp;
    std::unique_ptr<MemoryFrameBuffer> m_device;
    RecordingListener m_listener;
    CPlayback m_playback;
};
