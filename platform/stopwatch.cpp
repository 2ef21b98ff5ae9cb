/*
 * Implements the stopwatch over an injectable StopwatchClock, by default steady_clock counted in
 * nanoseconds. Start records the counter as the base, and WaitUntil and the HasElapsed checks
 * compare the counter against that base plus an offset converted to ticks. A frequency of 0 makes
 * Start fail, waits return at once and elapsed checks answer true.
 */
#include "platform/stopwatch.h"

#include <chrono>
#include <thread>

namespace {

class SteadyClock final : public StopwatchClock {
public:
    int64_t Frequency() override { return 1'000'000'000; }
    bool Query(int64_t& count) override {
        count = std::chrono::duration_cast<std::chrono::nanoseconds>(
                    std::chrono::steady_clock::now().time_since_epoch())
                    .count();
        return true;
    }
    void Sleep(int milliseconds) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
};

}  // namespace

StopwatchClock& StopwatchClock::System() {
    // One function-local instance serves every default-constructed stopwatch and is initialised
    // once.
    static SteadyClock clock;
    return clock;
}

CStopwatch::CStopwatch() : CStopwatch(StopwatchClock::System()) {}

CStopwatch::CStopwatch(StopwatchClock& clock) : m_clock(clock) {
    QueryFrequency();
}

void CStopwatch::QueryFrequency() {
    // -1 means not yet asked; a zero or negative frequency is stored as 0, which disables timing.
    if (m_frequency == -1) {
        const int64_t f = m_clock.Frequency();
        m_frequency = f > 0 ? f : 0;
    }
}

bool CStopwatch::Start() {
    if (m_frequency == 0) return false;
    // On a failed query the base keeps its previous value.
    if (!m_clock.Query(m_current)) return false;
    m_start = m_current;
    return true;
}

void CStopwatch::WaitUntil(int64_t microseconds, int sleepSlice) {
    if (m_frequency == 0) return;
    // 128-bit product: a long wait at a nanosecond clock would overflow 64 bits.
    const int64_t target =
        m_start + static_cast<int64_t>(static_cast<__int128>(microseconds) * m_frequency / 1000000);
    // The slice is in ticks: 1 ms at 1,000,000,000 Hz gives (1,000,000,000 + 1) / 1000 =
    // 1,000,000.
    const int64_t slice = (static_cast<int64_t>(sleepSlice) * m_frequency + 1) / 1000;
    if (m_current >= target) return;
    for (;;) {
        // Sleeps only while more than a whole slice remains, then spins on Query so the wait ends
        // close to the target.
        if (slice > 0 && m_current < target - slice) m_clock.Sleep(sleepSlice);
        if (!m_clock.Query(m_current)) return;
        if (m_current >= target) return;
    }
}

bool CStopwatch::HasElapsedMicroseconds(int64_t microseconds) {
    if (m_frequency == 0) return true;
    // A failed query counts as elapsed, so a polling loop cannot run forever.
    if (!m_clock.Query(m_current)) return true;
    // For example, 1500 microseconds at a nanosecond clock is 1,500,000 ticks after the base.
    return m_current >= m_start + static_cast<int64_t>(static_cast<__int128>(microseconds) *
                                                       m_frequency / 1000000);
}

bool CStopwatch::HasElapsedMilliseconds(int64_t milliseconds) {
    if (m_frequency == 0) return true;
    if (!m_clock.Query(m_current)) return true;
    return m_current >=
           m_start + static_cast<int64_t>(static_cast<__int128>(milliseconds) * m_frequency / 1000);
}
