// A local clock for tests whose time moves only when the code under test sleeps, and only
// as far as the test lets it: the sleeper is held at a gate (at first the start time), so
// that the test looks at the output while the worker stands still.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <limits>
#include <mutex>

#include "platform/local_clock.h"

class GatedLocalClock final : public LocalClock {
public:
    // Time starts at `start` (to the second) plus `milliseconds`.
    explicit GatedLocalClock(const std::tm& start, int64_t milliseconds = 0)
        : m_start(start), m_now(milliseconds), m_gate(milliseconds) {
        m_start.tm_isdst = -1;
    }

    std::tm Now() override {
        std::lock_guard lock(m_lock);
        return TimeAt(m_now);
    }
    // Moves time on; blocks while that would pass the gate.
    void Sleep(int milliseconds) override {
        std::unique_lock lock(m_lock);
        while (m_now + milliseconds + m_jump > m_gate) {
            m_held = true;
            m_heldChanged.notify_all();
            m_gateMoved.wait(lock);
        }
        m_held = false;
        m_now += milliseconds + m_jump;
        m_jump = 0;
    }

    // The sleeper stops before time passes `milliseconds`.
    void HoldAt(int64_t milliseconds) {
        {
            std::lock_guard lock(m_lock);
            m_gate = milliseconds;
            m_held = false;
        }
        m_gateMoved.notify_all();
    }
    // Time runs freely: every sleep passes at once.
    void Release() { HoldAt(std::numeric_limits<int64_t>::max() / 2); }
    // Holds the next sleeper where time stands now (call while nothing sleeps).
    void Freeze() { HoldAt(Milliseconds()); }
    // The next sleep also jumps time on by `milliseconds`: a worker that was kept waiting.
    void JumpOnNextSleep(int64_t milliseconds) {
        std::lock_guard lock(m_lock);
        m_jump = milliseconds;
    }
    // True once a sleeper is held at the gate (a generous bound against hangs).
    bool WaitHeld() {
        std::unique_lock lock(m_lock);
        return m_heldChanged.wait_for(lock, std::chrono::seconds(60), [&] { return m_held; });
    }
    int64_t Milliseconds() {
        std::lock_guard lock(m_lock);
        return m_now;
    }
    std::tm TimeAt(int64_t milliseconds) const {
        return LocalClock::Later(m_start, static_cast<int>(milliseconds / 1000));
    }

private:
    std::tm m_start;
    std::mutex m_lock;
    std::condition_variable m_gateMoved;
    std::condition_variable m_heldChanged;
    int64_t m_now;
    int64_t m_gate;
    int64_t m_jump = 0;
    bool m_held = false;
};
