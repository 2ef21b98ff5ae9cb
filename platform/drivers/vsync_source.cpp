#include "platform/drivers/vsync_source.h"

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
    const Clock::time_point start = Clock::now();
    int64_t done = 0;  // fields reported so far
    std::unique_lock lock(m_mutex);
    while (!m_stop) {
        Clock::time_point deadline = start + period * (done + 1);
        if (m_cv.wait_until(lock, deadline, [this] { return m_stop; })) break;
        int64_t due = (Clock::now() - start) / period;
        if (due <= done) continue;
        int fields = static_cast<int>(due - done);
        done = due;
        lock.unlock();
        m_onFields(fields);
        lock.lock();
    }
}

}  // namespace platform::drivers
