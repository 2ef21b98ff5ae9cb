// A stopwatch counter that moves only as its users ask it: each query a microsecond, each
// sleep its length (slept for real as well, so that waits do not spin). It reads the time
// that the engine itself spent, however busy the machine is.
#pragma once

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/stopwatch.h"

class VirtualClock final : public StopwatchClock {
public:
    int64_t Frequency() override { return 1'000'000; }
    bool Query(int64_t& count) override {
        count = m_now.fetch_add(1) + 1;
        return true;
    }
    void Sleep(int milliseconds) override {
        m_now += int64_t{milliseconds} * 1000;
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
    std::chrono::microseconds Now() const { return std::chrono::microseconds(m_now.load()); }
    // Work that took the run's time without a query: a slow render, say.
    void Advance(std::chrono::microseconds span) { m_now += span.count(); }

private:
    std::atomic<int64_t> m_now{0};
};
