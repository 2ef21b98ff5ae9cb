// The run thread: the walk through the page range, preparation ahead, waits, takes.
#include <exception>
#include <string>

#include "model/clock_object.h"
#include "model/page.h"
#include "model/page_object.h"
#include "platform/error_text.h"
#include "playout/multi_channel_port.h"
#include "playout/playback.h"
#include "playout/playout_listener.h"
#include "playout/resident_clock.h"
#include "render/render_canvas.h"

namespace {

bool IsAutomatic(int mode) {
    return mode == PLAY_AUTO_IN_OUT || mode == PLAY_AUTO_IN;
}

// Cut modes play every wipe and dissolve as a cut; 1..6 (nothing, roll, crawl) stay.
constexpr int32_t kLastKeptInCutModes = 6;

}  // namespace

bool MoveRunState(std::atomic<int>& state, int& observed, int next) {
    // The run reads the word before it moves on: a Stop seen there is kept, not replaced.
    if (observed == STATE_STOP) return false;
    return state.compare_exchange_strong(observed, next);
}

bool CPlayback::ChangeState(int& observed, int next) {
    if (!MoveRunState(m_nState, observed, next)) return false;
    m_nRunState = next;
    return true;
}

int64_t CPlayback::WaitAfterStep(int64_t tenths) {
    // What the take (or skip) left is the value the run moves on from; an operator's
    // request made since stays.
    int s = m_nState.load();
    // Only the operator's pause leaves the operator's wait behind a take in automatic modes.
    if (!AutoMode() || s == STATE_OPERATOR_WAIT) {
        ChangeState(s, STATE_OPERATOR_WAIT);
        return 0;
    }
    m_stopwatch->Start();
    ChangeState(s, STATE_TIMED_WAIT);
    return tenths;
}

int CPlayback::NextPageAfter(int index) const {
    return index + 1 > m_runSettings.end ? m_runSettings.start : index + 1;
}

void CPlayback::TakeChoice() {
    // A page chosen before the take and prepared for it is the one taken; one chosen since
    // the last preparation still waits to be prepared, and stands.
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_nNextPage.load() == m_nPreparedIndex.load()) m_bNextChosen.store(0);
}

void CPlayback::FollowOnAirPage() {
    // A page the operator chose while the take ran is the next one; otherwise the run goes
    // on from the page on air.
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_bNextChosen.exchange(0)) return;
    m_nNextPage.store(NextPageAfter(m_nOnAirPage.load()));
}

void CPlayback::Run() {
    const bool mapped = m_channels.m_bMapPageToChannel != 0;
    if (m_unit && !mapped) m_unit->SelectChannels(m_channels);
    m_bRunning.store(1);

    m_bAutomatic = IsAutomatic(m_runSettings.mode);
    m_nNextPage.store(m_runSettings.start);
    m_bNextChosen.store(0);
    m_reportedFailures.clear();
    m_bPreparedPosted = false;
    m_stopwatch->Start();
    Prepare(m_nNextPage.load());
    int64_t d = 0;
    int pass = 0;

    while (m_nState.load() != STATE_STOP && pass < m_runSettings.repeat) {
        // Arms the operator's wait, unless the operator already pressed something since
        // the run (or Start) last set the state.
        if (!AutoMode()) {
            int own = m_nRunState;
            ChangeState(own, STATE_OPERATOR_WAIT);
        }
        for (;;) {
            m_nOnAirPage.store(m_nPreparedIndex.load());
            if (Wait(d, true) == STATE_TAKE) {
                TakeChoice();
                TakeIn();
            }
            d = WaitAfterStep(m_onAirEffect.hold);
            FollowOnAirPage();
            if (TakesOut()) {
                if (Wait(d, false) == STATE_TAKE) TakeOut();
                d = WaitAfterStep(m_onAirEffect.extra);
                if (m_nState.load() == STATE_STOP) break;
            }
            if (m_nState.load() == STATE_STOP || m_nOnAirPage.load() == m_runSettings.end) break;
        }
        if (m_runSettings.repeat < RunSettings::kMaxRepeat) ++pass;
        d += m_runSettings.delay;
    }

    if (m_unit && !mapped) {
        m_unit->CaptureThumbnails(m_channels);
        m_unit->ReleaseAll();
    }
    m_nState.store(STATE_IDLE);
    m_bRunning.store(0);
    m_bThreadAlive.store(false);
    Post(PLAYOUT_FINISHED, 0);
}

bool CPlayback::IsPrepared(int index) const {
    return index == m_nPreparedIndex.load() && m_nPreparedOvertaken.load() == kNoEdit;
}

bool CPlayback::IsPreparedWith(int index, uint64_t edits) const {
    return index == m_nPreparedIndex.load() && m_nPreparedOvertaken.load() > edits;
}

void CPlayback::Prepare(int index) {
    if (!IsPrepared(index)) {
        // Cloned under the lock, drawn outside it: for a roll that is the whole strip, and the
        // editor's hand-over and the bar's drawing must not wait for it.
        std::unique_ptr<CPage> page;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (index >= 0 && index < m_pages.GetCount())
                page = m_pages.GetAt(index)->Clone(nullptr);
            m_nPreparing = index;
            m_nPreparingOvertaken = kNoEdit;
        }
        PreparedFrames frames;
        std::string failure;
        bool failed = !page;
        if (page) {
            try {
                page->PrepareFrames(*m_work, index, frames);
            } catch (const std::exception& e) {
                // The page stays in the run but plays as nothing; the run goes on.
                frames.Reset();
                failed = true;
                failure = platform::DescribeException(e);
            }
            if (m_runSettings.mode == PLAY_CUT_IN_OUT || m_runSettings.mode == PLAY_CUT_IN) {
                CPageEffect effect = page->GetEffect();
                if (effect.inEffect > kLastKeptInCutModes) effect.inEffect = 0;
                if (effect.outEffect > kLastKeptInCutModes) effect.outEffect = 0;
                page->SetEffect(effect);
            }
        }
        {
            // Kept even when edited meanwhile: a take asked for before that edit airs it, and
            // nothing is left unprepared for a skip or stop that comes first.
            std::lock_guard<std::mutex> lock(m_lock);
            m_nPreparing = -1;
            m_preparedPage = std::move(page);
            m_prepared = std::move(frames);
            m_bPrepareFailed = failed;
            m_preparedFailure = std::move(failure);
            m_bPreparedPosted = false;
            m_nPreparedOvertaken.store(m_nPreparingOvertaken);
            m_nPreparedIndex.store(index);
        }
        // Edited meanwhile: the wait prepares the page again and posts that one.
        if (!IsPrepared(index)) return;
    }
    PostPrepared();
}

void CPlayback::PostPrepared() {
    if (m_bPreparedPosted) return;
    m_bPreparedPosted = true;
    const int index = m_nPreparedIndex.load();
    ReportPreparation(index, m_preparedFailure);
    Post(PLAYOUT_PREPARED, index);
}

void CPlayback::ReportPreparation(int index, const std::string& failure) {
    if (failure.empty()) {
        // Prepared: a failure of this page is news again.
        m_reportedFailures.erase(m_reportedFailures.lower_bound({index, std::string()}),
                                 m_reportedFailures.lower_bound({index + 1, std::string()}));
        return;
    }
    // A full disk would otherwise open a box at every hand-over of the page's edits, and for
    // every failing page on every pass of a repeating run.
    if (!m_reportedFailures.emplace(index, failure).second) return;
    ReportError("Page " + std::to_string(index + 1) + " could not be prepared: " + failure);
}

void CPlayback::RecordTake(uint64_t edits) {
    // The operator's take and the run's own may record at once: the later count stands.
    uint64_t recorded = m_nEditsAtTake.load();
    while (recorded < edits && !m_nEditsAtTake.compare_exchange_weak(recorded, edits)) {
    }
}

int CPlayback::Wait(int64_t tenths, bool takesIn) {
    const int64_t due = tenths * kMicrosecondsPerTenth;
    for (;;) {
        int s = m_nState.load();
        const int next = m_nNextPage.load();
        if (takesIn && s == STATE_TAKE) {
            // The take airs the page with every edit handed over before it was asked for or
            // fell due, and a page chosen since its preparation. Later edits wait for the
            // page's next airing: edits that keep coming never hold a take back. The count is
            // read anew each time, as the operator may have paused, edited and taken again
            // while the page was prepared, with the run seeing none of it.
            if (IsPreparedWith(next, m_nEditsAtTake.load())) {
                PostPrepared();
                return s;
            }
            Prepare(next);
            continue;
        }
        if (s != STATE_TIMED_WAIT && s != STATE_OPERATOR_WAIT) return s;
        // The dwell is looked at before any new preparation, so that edits cannot hold it.
        if (s == STATE_TIMED_WAIT && m_stopwatch->HasElapsedMicroseconds(due)) {
            RecordTake(m_nEdits.load());
            ChangeState(s, STATE_TAKE);
            continue;
        }
        if (!IsPrepared(next)) {
            Prepare(next);
            continue;
        }
        Sleep(1);
    }
}

void CPlayback::TakeIn() {
    m_nTakePhase.store(TAKE_IN);
    const int index = m_nPreparedIndex.load();
    m_nOnAirPage.store(index);
    if (m_preparedPage) m_onAirEffect.CopyFrom(m_preparedPage->GetEffect());
    if (m_residentClock) m_residentClock->Stop();
    Post(PLAYOUT_TAKE_IN_STARTED, index);

    if (m_preparedPage && !m_bPrepareFailed) {
        ArmEngine();
        const CPageEffect& fx = m_onAirEffect;
        if (fx.type == PAGE_ROLL || fx.type == PAGE_CRAWL) {
            const bool runOut = fx.outEffect == kStripOutEffect;
            const auto started = [this] { OnFeedStarted(); };
            const bool fed = fx.type == PAGE_ROLL
                                 ? m_engine->Roll(m_prepared.pixels.get(), m_prepared.bytes,
                                                  m_prepared.lines, fx.inSpeed, runOut, started)
                                 : m_engine->Crawl(m_prepared.pixels.get(), m_prepared.bytes,
                                                   m_prepared.lines, fx.inSpeed, runOut, started);
            m_bFeeding.store(0);
            if (!fed)
                ReportError("Page " + std::to_string(index + 1) +
                            ": the roll or crawl could not be played to its end.");
        } else {
            m_engine->Run(reinterpret_cast<const DWORD*>(m_prepared.pixels.get()), fx.inEffect,
                          fx.inSpeed);
            CPage& page = *m_preparedPage;
            if (fx.type == PAGE_REVEAL) {
                for (int i = 0, n = page.CountObjectsOfType(OBJ_TEXT); i < n; ++i)
                    RunObjectEffect(page.GetObjectOfType(i, OBJ_TEXT));
            }
            for (int i = 0, n = page.CountObjectsOfType(OBJ_CLOCK); i < n; ++i)
                RunObjectEffect(page.GetObjectOfType(i, OBJ_CLOCK));
            RunResidentClock(page);
        }
    }

    Post(PLAYOUT_TAKE_IN_DONE, index);
    if (m_unit && m_channels.m_bMapPageToChannel) m_unit->TakeToChannel(index);
    if (m_residentClock) m_residentClock->Start();
    m_nTakePhase.store(TAKE_NONE);
}

void CPlayback::RunResidentClock(const CPage& page) {
    const int count = page.CountObjectsOfType(OBJ_RESIDENT_CLOCK);
    if (count == 0) return;
    const auto* last = static_cast<const CResidentClockObject*>(
        page.GetObjectOfType(count - 1, OBJ_RESIDENT_CLOCK));
    std::lock_guard<std::mutex> guard(m_clockLock);
    m_residentClock.reset();
    m_residentClock =
        std::make_unique<CResidentClock>(*last, m_engine->Output().device, *m_localTime);
}

void CPlayback::TakeOut() {
    m_nTakePhase.store(TAKE_OUT);
    const int index = m_nOnAirPage.load();
    if (m_residentClock) m_residentClock->Stop();
    Post(PLAYOUT_TAKE_OUT_STARTED, index);
    ArmEngine();
    m_engine->Run(nullptr, m_onAirEffect.outEffect, m_onAirEffect.outSpeed);
    Post(PLAYOUT_TAKE_OUT_DONE, index);
    if (m_residentClock) m_residentClock->Start();
    m_nTakePhase.store(TAKE_NONE);
}
