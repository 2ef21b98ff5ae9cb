// A kernel event: manual- or auto-reset, waited on with a bound.
#pragma once

#include <condition_variable>
#include <mutex>

namespace platform::drivers {

class SimEvent {
public:
    SimEvent(bool manualReset, bool initialState)
        : m_manualReset(manualReset), m_signalled(initialState) {}

    void Set() {
        {
            std::lock_guard lock(m_mutex);
            m_signalled = true;
        }
        if (m_manualReset)
            m_cv.notify_all();
        else
            m_cv.notify_one();
    }
    void Reset() {
        std::lock_guard lock(m_mutex);
        m_signalled = false;
    }
    // true when signalled within the bound; an auto-reset event is consumed.
    bool Wait(int milliseconds) {
        std::unique_lock lock(m_mutex);
        bool ok = m_cv.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                [this] { return m_signalled; });
        if (ok && !m_manualReset) m_signalled = false;
        return ok;
    }
    bool IsSet() {
        std::lock_guard lock(m_mutex);
        return m_signalled;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    const bool m_manualReset;
    bool m_signalled;
};

}  // namespace platform::drivers
