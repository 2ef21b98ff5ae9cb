/*
 * Drives the stage from automation commands. Receive passes bytes through the frame receiver, and
 * Execute answers simple commands at once. A take with a hold, or a play range, puts the session
 * into a state that Tick steps through, each step arming the stage's timer with Schedule. The
 * deferred reply carries the command's code and sequence and is sent by EndRun when the state
 * ends.
 */
#include "playout/automation_session.h"

using namespace automation;

namespace {
// Hold and repeat-delay parameters count in units of 100 ms: a hold of 25 waits 2500 ms.
constexpr int64_t kTenthMs = 100;
}

void CAutomationSession::Start(int prepared) {
    m_run = m_stage.DocumentRun();
    m_prepared = prepared;
    m_state = kIdle;
    m_receiver.Reset();
}

void CAutomationSession::Receive(const uint8_t* data, size_t size) {
    // Framing errors reply with sequence 0, since the frame's sequence may never have been read.
    for (size_t i = 0; i < size; ++i)
        m_receiver.ReceiveByte(
            data[i], [this](const Command& c) { Execute(c); },
            [this](uint8_t code) { Reply(code, 0); });
}

void CAutomationSession::Reply(uint8_t code, uint8_t sequence, const std::vector<int>& values) {
    m_line.Write(BuildFrame(code, sequence, values));
}

void CAutomationSession::Error(uint8_t code, uint8_t sequence) {
    // At most one error reply goes out per synchronisation; after it the receiver drops bytes
    // until the next four FF bytes.
    m_receiver.ReportError(code, [&](uint8_t c) { Reply(c, sequence); });
    m_receiver.Unsynchronise();
}

void CAutomationSession::Execute(const Command& command) {
    // While a hold or a range runs, every command except kStopRange is answered with kBusy.
    if (m_state != kIdle && command.code != kStopRange) return Error(kBusy, command.sequence);
    const int count = m_stage.PageCount();
    switch (command.code) {
        case kStatus:
            // Pages are reported 1-based: an internal run 0..4 is reported as 1 and 5.
            return Reply(kStatus, command.sequence, {count, m_run.start + 1, m_run.end + 1});
        case kPlayRange:
            return PlayRange(command);
        case kStopRange:
            m_stage.StopTimer();
            m_state = kIdle;
            return Reply(kStopRange, command.sequence);
        case kPrepare: {
            const int page = command.values[0];
            if (page < 1 || page > count) return Error(kOutOfRange, command.sequence);
            Reply(kPrepare, command.sequence);
            m_prepared = page - 1;
            return m_stage.PreparePage(m_prepared);
        }
        case kTakeIn:
        case kCutIn:
            return Take(command);
        case kTakeOut:
            // The on-air index is kept after a take-out; only kClear resets it to -1.
            if (m_onAir >= 0) m_stage.TakeOut(m_onAir);
            return Reply(kTakeOut, command.sequence);
        case kClear:
            m_stage.ClearOutput();
            m_onAir = -1;
            return Reply(kClear, command.sequence);
        default:
            return;
    }
}

void CAutomationSession::Take(const Command& command) {
    const int page = command.values[0];
    const int hold = command.values[1];
    const int count = m_stage.PageCount();
    // Page 0 keeps the prepared page, which must exist.
    const int index = page == 0 ? m_prepared : page - 1;
    // Page 0 with no prepared page, or a stale one beyond the count, fails the index check.
    if (page < 0 || page > count || index < 0 || index >= count)
        return Error(kOutOfRange, command.sequence);
    if (index != m_prepared) {
        m_prepared = index;
        m_stage.PreparePage(index);
    }
    m_stage.TakeIn(index, command.code == kCutIn);
    m_onAir = index;
    // A hold of 30 replies only after 3000 ms, when Tick in kHold takes the page out and EndRun
    // sends the reply.
    if (hold < 1) return Reply(command.code, command.sequence);
    m_state = kHold;
    m_pendingCode = command.code;
    m_pendingSequence = command.sequence;
    Schedule(hold * kTenthMs);
}

void CAutomationSession::PlayRange(const Command& command) {
    IAutomationStage::Run run = m_stage.DocumentRun();
    const int count = m_stage.PageCount();
    const int start = command.values[0], end = command.values[1];
    // A 0 for start or end keeps the document's own value.
    if (start < 0 || end < 0 || start > count || end > count)
        return Error(kOutOfRange, command.sequence);
    if (start != 0) run.start = start - 1;
    if (end != 0) run.end = end - 1;
    run.repeat = command.values[2];
    run.repeatDelay = command.values[3];
    // With 10 pages, start 3 and end 0 on a document run ending at 9, the run becomes 2..9.
    if (run.start < 0 || run.start > run.end || run.end >= count || run.repeat < 1 ||
        run.repeatDelay < 0)
        return Error(kOutOfRange, command.sequence);
    m_run = run;
    m_pendingCode = kPlayRange;
    m_pendingSequence = command.sequence;
    const int mode = run.playMode;
    // Modes 0, 2 and 4 take each page out before the next one goes in; other modes take each page
    // in over the last.
    m_state = (mode == 0 || mode == 2 || mode == 4) ? kInAndOut : kInOnly;
    m_pass = 0;
    m_ending = false;
    m_takeOutNext = false;
    m_next = run.start;
    m_prepared = run.start;
    m_stage.PreparePage(run.start);
    // The first step runs at once and takes in the run's first page.
    Tick();
}

bool CAutomationSession::Advance() {
    // With run 2..4 and page 4 on air, the next page wraps to 2 and the pass count rises.
    m_next = m_onAir + 1;
    if (m_next <= m_run.end) return false;
    m_next = m_run.start;
    ++m_pass;
    return true;
}

void CAutomationSession::EndRun() {
    m_stage.StopTimer();
    m_state = kIdle;
    Reply(m_pendingCode, m_pendingSequence);
}

// Negative delays are clamped to 0.
void CAutomationSession::Schedule(int64_t ms) { m_stage.StartTimer(ms < 0 ? 0 : ms); }

void CAutomationSession::Tick() {
    switch (m_state) {
        case kIdle:
            return;
        case kHold:
            if (m_onAir >= 0) m_stage.TakeOut(m_onAir);
            return EndRun();
        case kInAndOut:
            // The first step takes a page in and waits its dwell; the next takes it out, prepares
            // the following page and waits the out time, plus the repeat delay after a wrap.
            if (m_takeOutNext) {
                m_stage.TakeOut(m_onAir);
                m_takeOutNext = false;
                const bool wrapped = Advance();
                if (m_pass >= m_run.repeat) return EndRun();
                m_prepared = m_next;
                m_stage.PreparePage(m_next);
                return Schedule(m_stage.OutWaitMs(m_onAir) +
                                (wrapped ? m_run.repeatDelay * kTenthMs : 0));
            }
            m_stage.TakeIn(m_next, false);
            m_onAir = m_next;
            m_takeOutNext = true;
            return Schedule(m_stage.DwellMs(m_onAir));
        case kInOnly: {
            // The run ends one step after the last take-in, so the last page still gets its dwell
            // before the reply.
            if (m_ending) return EndRun();
            m_stage.TakeIn(m_next, false);
            m_onAir = m_next;
            const bool wrapped = Advance();
            // With run 2..3 and repeat 1, the steps take in 2, then take in 3 and wrap to pass 1,
            // and the third step ends the run.
            m_ending = m_pass >= m_run.repeat;
            if (!m_ending) {
                m_prepared = m_next;
                m_stage.PreparePage(m_next);
            }
            return Schedule(m_stage.DwellMs(m_onAir) +
                            (wrapped && !m_ending ? m_run.repeatDelay * kTenthMs : 0));
        }
    }
}
