// An auto-reset event as a driver signals it: Set wakes one waiter (or the next one to
// wait), a wait is bounded.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

class CSyncEvent {
public:
    void Set() {
        {
            std::lock_guard lock(m_mutex);
            m_signalled = true;
        }
        m_cv.notify_one();
    }
    void Reset() {
        std::lock_guard lock(m_mutex);
        m_signalled = false;
    }
    // True when the event came within the bound; the event is consumed.
    bool Wait(std::chrono::milliseconds bound) {
        std::unique_lock lock(m_mutex);
        if (!m_cv.wait_for(lock, bound, [this] { return m_signalled; })) return false;
        m_signalled = false;
        return true;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_signalled = false;
};
