// Drift-free waits in microseconds measured from one Start: callers step through the points
// of an interval with growing offsets, so late steps never push later ones back. The wait
// sleeps in slices while more than one slice remains and spins on the clock for the rest,
// which is what keeps transition steps even.
#pragma once

#include <cstdint>

// The counter the stopwatch reads. Tests inject a fake one; frequency 0 means "no counter".
class StopwatchClock {
public:
    virtual ~StopwatchClock() = default;
    virtual int64_t Frequency() = 0;  // ticks per second
    virtual bool Query(int64_t& count) = 0;
    virtual void Sleep(int milliseconds) = 0;

    // steady_clock in nanoseconds.
    static StopwatchClock& System();
};

class CStopwatch {
public:
    CStopwatch();
    explicit CStopwatch(StopwatchClock& clock);
    virtual ~CStopwatch() = default;

    // Remembers the frequency once per clock.
    void QueryFrequency();
    bool Start();
    // Waits until `microseconds` after Start; `sleepSlice` in ms (0 = pure busy wait).
    void WaitUntil(int64_t microseconds, int sleepSlice);
    bool HasElapsedMicroseconds(int64_t microseconds);
    bool HasElapsedMilliseconds(int64_t milliseconds);

    int64_t StartCount() const { return m_start; }
    int64_t CurrentCount() const { return m_current; }

private:
    StopwatchClock& m_clock;
    int64_t m_frequency = -1;  // not yet asked
    int64_t m_current = 0;
    int64_t m_start = 0;
};
