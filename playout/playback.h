// Plays a document's pages on air. A run thread walks the run's page range by play mode,
// prepares each page while the one before is on air, waits for the operator or the page's
// dwell, takes pages in and out through the transition engine, repeats the range and
// reports every step to its listener.
//
// The state word is shared with the operator's thread. The run thread only ever changes it
// by compare-and-swap from the value it read, so an operator's Take, Skip or Stop that
// lands in between is never overwritten, and Stop (5) is never left by anyone but the end
// of the run.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>

#include "devices/worker_stops.h"
#include "model/channel_set.h"
#include "model/page_array.h"
#include "model/page_effect.h"
#include "model/prepared_frames.h"
#include "model/run_settings.h"
#include "platform/local_clock.h"
#include "platform/stopwatch.h"
#include "playout/transition_engine.h"

class CArgbSurface;
class CClockObject;
class CPage;
class CPageObject;
class CRenderCanvas;
class CResidentClock;
class CTextObject;
class CVexalDoc;
class IMultiChannelUnit;
class IPlayoutListener;

enum PlayoutState : int {
    STATE_IDLE = 0,
    STATE_TAKE = 1,
    STATE_TIMED_WAIT = 2,
    STATE_OPERATOR_WAIT = 3,
    STATE_SKIP = 4,
    STATE_STOP = 5,
};

enum TakePhase : int { TAKE_NONE = 0, TAKE_IN = 1, TAKE_OUT = 2 };

// The run thread's change of the state word from the value it observed. Refused when the
// operator changed the word since, and out of a Stop, which only the end of the run leaves.
bool MoveRunState(std::atomic<int>& state, int& observed, int next);

class CPlayback {
public:
    CPlayback();
    ~CPlayback();
    CPlayback(const CPlayback&) = delete;
    CPlayback& operator=(const CPlayback&) = delete;

    // Once the output device is open: the two work images and the transition engine.
    void CreateEngine();
    // The same over a given output and clocks (tests, benchmarks).
    void CreateEngine(const TransitionOutput& output, StopwatchClock& clock, LocalClock& localTime);
    bool HasEngine() const { return m_engine != nullptr; }
    // Shut-down, before the output device goes: ends the run, frees the pages, the work
    // images and the engine.
    void DestroyEngine();

    void SetNotifyWindow(IPlayoutListener* listener) { m_listener.store(listener); }
    void SetMultiChannelUnit(IMultiChannelUnit* unit) { m_unit = unit; }

    // Clones the document's pages with its run settings (brought within the pages) and
    // channel set. Refused (false, nothing loaded) for an empty document or while a run is
    // active.
    bool LoadDocument(const CVexalDoc& doc);
    bool LoadPages(const CPageArray& pages, const RunSettings& settings,
                   const CChannelSet& channels);
    // Renders stale roll and crawl strips of the range; file errors pass to the caller.
    void UpdateStripCaches(int first, int last);

    // Starts the run thread; state 3 (wait for the first take) or 1. False when nothing is
    // loaded or a run is still active.
    bool Start(bool waitForFirstTake);
    void Take();
    void Pause(bool pause);
    // Ends the current wait (or the roll being fed) without a take; answers whether a roll
    // or crawl was being fed.
    bool Skip();
    void ChangeSpeed(int delta);
    void Stop();

    void SetNextPage(int index);
    int GetNextPage() const { return m_nNextPage.load(); }
    bool IsNextChosen() const { return m_bNextChosen.load() != 0; }
    int GetOnAirPage() const { return m_nOnAirPage.load(); }
    int GetPreparedPage() const { return m_nPreparedIndex.load(); }
    bool IsTaking() const { return m_nState.load() == STATE_TAKE; }
    bool IsWaiting() const { return m_nState.load() == STATE_OPERATOR_WAIT; }
    bool HasPages() const { return m_bHasPages.load(); }
    bool IsThreadRunning() const { return m_bThreadAlive.load(); }
    const RunSettings& GetRunSettings() const { return m_runSettings; }
    const CChannelSet& GetChannels() const { return m_channels; }

    // Re-clones the run's page at the index when the given page's stamp differs. When it is
    // the page prepared next, or the one being prepared, it is prepared again before its take,
    // unless the edit came after the take was asked for or fell due.
    void ReplacePage(int index, const CPage& page);
    // The given page differs from the run's at the index (an edit not handed over yet).
    bool PageDiffers(int index, const CPage& page) const;
    // The run's clone at the index (null outside). Only valid while the caller keeps the
    // pages loaded and no run replaces or prepares it: during a run, use WithRunPage.
    const CPage* GetRunPage(int index) const;
    // Calls `use` with the run's clone at the index under the lock that the run prepares and
    // replaces pages under, so the operator's thread can draw it while the run goes on;
    // false (and no call) outside the pages.
    bool WithRunPage(int index, const std::function<void(CPage&)>& use);

    // Renders the page (or nothing) into the preview image and hands it to the listener.
    void RenderPreview(CPage* page);
    const CArgbSurface* GetPreviewImage() const;

    // Ends any run, then frees the prepared pixels, the resident clock and every clone.
    void FreePages();
    // Stops the run, ends the transition or roll in progress within a step and joins the
    // run thread.
    void WaitForThread();

    // Blacks the output at once (and what the resident clock puts back under it).
    void ClearOutputFrame();
    // Takes a resident clock on air off (its background back) until the next take.
    void StopResidentClock();

    std::atomic<int> m_nState{STATE_IDLE};
    std::atomic<int> m_nTakePhase{TAKE_NONE};
    std::atomic<int> m_bFeeding{0};
    std::atomic<int> m_bRunning{0};

    static constexpr int64_t kMicrosecondsPerTenth = 100000;
    static constexpr int64_t kTypingMicrosecondsPerCell = 100000;

private:
    void ThreadProc();
    void Run();
    void Prepare(int index);
    // The page at the index is prepared and was not replaced since.
    bool IsPrepared(int index) const;
    // The page at the index is prepared with every edit up to the given count.
    bool IsPreparedWith(int index, uint64_t edits) const;
    // Waits while the state is a wait; a take-in (`takesIn`) first prepares the next page
    // again if it was chosen, or edited before the take, since its preparation.
    int Wait(int64_t tenths, bool takesIn);
    // A take was asked for, or fell due, when the given number of edits had been handed over.
    void RecordTake(uint64_t edits);
    // Posts the preparation that the run keeps, once: one overtaken by an edit is posted
    // only when it airs all the same.
    void PostPrepared();
    // A failed preparation is reported once per run for each page and reason; a page that
    // prepares again may report a new failure.
    void ReportPreparation(int index, const std::string& failure);
    void TakeIn();
    void TakeOut();
    void RunObjectEffect(CPageObject* object);
    void RunTypingObject(CTextObject* object);
    void RunTimerObject(CClockObject* object);
    // Play modes 0 and 1 wait for the operator's take before a typing or clock object;
    // false when the run should not play it.
    bool WaitForObjectTake();
    void RunResidentClock(const CPage& page);
    int CurrentSecond();

    // The run thread's changes of the state word; false when the operator changed it first.
    bool ChangeState(int& observed, int next);
    // Marks the roll or crawl feeding once the feed has cleared the abort flag.
    void OnFeedStarted();
    // Clears a previous abort before a transition, unless the run is being shut down.
    void ArmEngine();
    // After a take or skip: the timed wait of the given length in automatic modes (the
    // answer), else the operator's wait; a pause pressed during the take holds the run in
    // the operator's wait in every mode.
    int64_t WaitAfterStep(int64_t tenths);
    int NextPageAfter(int index) const;
    // At a take: a choice that the taken page fulfils is spent.
    void TakeChoice();
    // After a take-in: the next page is the operator's choice made meanwhile, if any, else
    // the one after the page on air.
    void FollowOnAirPage();
    void Post(int code, int page);
    void ReportError(const std::string& message);
    void Sleep(int milliseconds);
    bool AutoMode() const { return m_bAutomatic; }
    bool ManualOperatorMode() const {
        return m_runSettings.mode == PLAY_MANUAL_IN_OUT || m_runSettings.mode == PLAY_MANUAL_IN;
    }
    bool TakesOut() const {
        return m_runSettings.mode == PLAY_MANUAL_IN_OUT || m_runSettings.mode == PLAY_AUTO_IN_OUT ||
               m_runSettings.mode == PLAY_CUT_IN_OUT;
    }
    void FreePrepared();

    std::atomic<IPlayoutListener*> m_listener{nullptr};
    IMultiChannelUnit* m_unit = nullptr;

    CPageArray m_pages;
    std::atomic<bool> m_bHasPages{false};
    RunSettings m_runSettings;
    CChannelSet m_channels;

    std::unique_ptr<CRenderCanvas> m_work;     // prepared pages (run thread)
    std::unique_ptr<CRenderCanvas> m_preview;  // preview renders (operator's thread)
    std::unique_ptr<CTransitionEngine> m_engine;
    StopwatchClock* m_clock = &StopwatchClock::System();
    LocalClock* m_localTime = &LocalClock::System();
    std::unique_ptr<CStopwatch> m_stopwatch;

    std::atomic<int> m_nOnAirPage{0};
    std::atomic<int> m_nNextPage{0};
    std::atomic<int> m_bNextChosen{0};
    std::atomic<int> m_nPreparedIndex{-1};
    // Edits count from 1, in the order they are handed over (changed under m_lock).
    static constexpr uint64_t kNoEdit = UINT64_MAX;
    std::atomic<uint64_t> m_nEdits{0};
    // The first edit of the page prepared next since its clone was taken (kNoEdit while
    // none). A take asked for before that edit airs the preparation; one after it, the page
    // prepared again.
    std::atomic<uint64_t> m_nPreparedOvertaken{kNoEdit};
    // The edits handed over when a take was last asked for or fell due: the take airs every
    // one of them. Each take is later than the one before, so the count only grows. A run
    // started with a take needs none of its own: its first page is cloned after the start.
    std::atomic<uint64_t> m_nEditsAtTake{0};
    // Under m_lock: the page being prepared outside the lock, and the first edit of it
    // meanwhile.
    int m_nPreparing = -1;
    uint64_t m_nPreparingOvertaken = kNoEdit;

    // Run thread only, apart from FreePages once the thread has ended.
    std::unique_ptr<CPage> m_preparedPage;
    PreparedFrames m_prepared;
    bool m_bPrepareFailed = false;
    std::string m_preparedFailure;
    bool m_bPreparedPosted = false;
    std::set<std::pair<int, std::string>> m_reportedFailures;
    CPageEffect m_onAirEffect;
    bool m_bAutomatic = false;
    // The state as the run thread (or Start) last set it.
    int m_nRunState = STATE_IDLE;
    // Replaced by the run thread; the operator's Clear reaches it under the lock.
    std::unique_ptr<CResidentClock> m_residentClock;
    std::mutex m_clockLock;

    // Guards the pages, their replacement and the hand-over of a preparation; never held
    // while a page is drawn.
    mutable std::mutex m_lock;

    // Guards the thread object, and the shut-down flag against the run thread's ArmEngine.
    std::mutex m_threadLock;
    std::thread m_thread;
    std::atomic<bool> m_bThreadAlive{false};
    bool m_bQuitting = false;

    // Last: shut-down reaches the run thread through it while everything else still exists.
    std::unique_ptr<CWorkerStopRegistration> m_stopRegistration;
};

extern CPlayback g_playback;
