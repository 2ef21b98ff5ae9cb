// The automation peer's commands played on a stage: status, page ranges, prepare, takes and
// clear, with their replies on the line. Runs on one thread; the stage's timer calls Tick.
#pragma once

#include <cstdint>

#include "platform/serial_line.h"
#include "playout/automation_frame.h"

// What the session plays on. Page indices are 0-based.
class IAutomationStage {
public:
    struct Run {
        int playMode = 0;
        int start = 0;
        int end = 0;
        int repeat = 1;
        int repeatDelay = 0;  // tenths of a second
    };
    virtual ~IAutomationStage() = default;
    virtual int PageCount() = 0;
    virtual Run DocumentRun() = 0;
    virtual void PreparePage(int index) = 0;
    virtual void TakeIn(int index, bool cut) = 0;
    virtual void TakeOut(int index) = 0;
    virtual void ClearOutput() = 0;
    // How long a page stays in, and the wait after its out-effect, in milliseconds.
    virtual int64_t DwellMs(int index) = 0;
    virtual int64_t OutWaitMs(int index) = 0;
    // One single-shot timer: (re)starts it, or stops it.
    virtual void StartTimer(int64_t ms) = 0;
    virtual void StopTimer() = 0;
};

class CAutomationSession {
public:
    enum State { kIdle = 0, kInAndOut = 1, kInOnly = 2, kHold = 3 };

    CAutomationSession(IAutomationStage& stage, platform::ISerialLine& line)
        : m_stage(stage), m_line(line) {}

    // Starts synchronised with the document's run, `prepared` (or -1) prepared.
    void Start(int prepared);
    void Receive(const uint8_t* data, size_t size);
    void Tick();

    State GetState() const { return m_state; }
    int GetPrepared() const { return m_prepared; }
    int GetOnAir() const { return m_onAir; }
    const IAutomationStage::Run& GetRun() const { return m_run; }

private:
    void Execute(const automation::Command& command);
    void Reply(uint8_t code, uint8_t sequence, const std::vector<int>& values = {});
    void Error(uint8_t code, uint8_t sequence);
    void PlayRange(const automation::Command& command);
    void Take(const automation::Command& command);
    bool Advance();
    void EndRun();
    void Schedule(int64_t ms);

    IAutomationStage& m_stage;
    platform::ISerialLine& m_line;
    automation::CFrameReceiver m_receiver;
    IAutomationStage::Run m_run;
    State m_state = kIdle;
    int m_prepared = -1;
    int m_onAir = -1;
    int m_next = -1;
    int m_pass = 0;
    bool m_takeOutNext = false;
    bool m_ending = false;
    uint8_t m_pendingCode = 0;
    uint8_t m_pendingSequence = 0;
};
