#include "platform/drivers/vsync_source.h"

#include <algorithm>

#include "platform/thread_priority.h"

namespace platform::drivers {

void VSyncSource::Start(Clock::duration period, bool manual) {
    Stop();
    if (manual) return;
    m_stop = false;
    m_thread = std::thread([this, period] { Run(period); });
}

void VSyncSource::Stop() {
    if (!m_thread.joinable()) return;
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_cv.notify_all();
    m_thread.join();
}

void VSyncSource::Run(Clock::duration period) {
    // A board raises its sync as an interrupt: nothing that waits for it runs before it.
    platform::SetCurrentThreadPriority(platform::ThreadPriority::Interrupt);
    const int64_t slices = m_onBetween ? 4 : 1;
    const Clock::time_point start = Clock::now();
    int64_t done = 0;   // fields reported so far
    int64_t slice = 0;  // slices of fields gone by
    std::unique_lock lock(m_mutex);
    while (!m_stop) {
        // Every slices-th deadline is exactly a field's: start + n x period.
        const Clock::time_point deadline = start + period * (slice + 1) / slices;
        if (m_cv.wait_until(lock, deadline, [this] { return m_stop; })) break;
        const Clock::duration since = Clock::now() - start;
        slice = std::max(slice + 1, static_cast<int64_t>(since * slices / period));
        const int64_t due = since / period;
        lock.unlock();
        if (due > done) {
            const int fields = static_cast<int>(due - done);
            done = due;
            m_onFields(fields);
        } else if (m_onBetween) {
            m_onBetween();
        }
        lock.lock();
    }
}

}  // namespace platform::drivers
