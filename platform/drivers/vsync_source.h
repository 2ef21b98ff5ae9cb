// Vertical syncs at field rate on absolute deadlines: field n falls at start + n x period,
// so no drift builds up. Fields missed under load coalesce into one call of the tick
// function, which is told how many fields went by. In manual mode only Tick() advances.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace platform::drivers {

class VSyncSource {
public:
    using Clock = std::chrono::steady_clock;
    // onFields(n): n >= 1 fields have passed since the last call.
    explicit VSyncSource(std::function<void(int)> onFields) : m_onFields(std::move(onFields)) {}
    // onBetween() also at each quarter of a field between the syncs (real time only), so that
    // work that follows the beam is done as it goes rather than all at the sync.
    VSyncSource(std::function<void(int)> onFields, std::function<void()> onBetween)
        : m_onFields(std::move(onFields)), m_onBetween(std::move(onBetween)) {}
    ~VSyncSource() { Stop(); }
    VSyncSource(const VSyncSource&) = delete;
    VSyncSource& operator=(const VSyncSource&) = delete;

    // Starts the field clock (a thread) unless manual; the period is in nanoseconds.
    void Start(Clock::duration period, bool manual);
    void Stop();  // joins the thread
    // One field by hand (manual mode), or extra fields in real time.
    void Tick(int fields = 1) { m_onFields(fields); }

private:
    void Run(Clock::duration period);

    std::function<void(int)> m_onFields;
    std::function<void()> m_onBetween;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_stop = false;
    std::thread m_thread;
};

}  // namespace platform::drivers
