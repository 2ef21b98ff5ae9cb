/*
 * Runs each job given to Start on one worker thread, made at the first Start and joined by the
 * destructor. Caller and thread meet under the mutex: Start sets m_asked, Run clears it and later
 * sets m_done, and Wait waits for m_done and rethrows what the job threw.
 */
#include "platform/background_job.h"

#include <utility>

namespace platform {

BackgroundJob::~BackgroundJob() {
    if (!m_thread.joinable()) return;
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_cv.notify_all();
    m_thread.join();
}

void BackgroundJob::Start(std::function<void()> job) {
    // A thread that cannot be made leaves nothing started.
    if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
    {
        std::lock_guard lock(m_mutex);
        m_job = std::move(job);
        m_error = nullptr;
        m_done = false;
        m_asked = true;
    }
    m_started = true;
    m_cv.notify_all();
}

void BackgroundJob::Wait() {
    if (!m_started) return;
    std::unique_lock lock(m_mutex);
    m_cv.wait(lock, [this] { return m_done; });
    // Cleared so that a second Wait returns at once.
    m_started = false;
    m_done = false;
    if (m_error) std::rethrow_exception(std::exchange(m_error, nullptr));
}

void BackgroundJob::Run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_cv.wait(lock, [this] { return m_asked || m_quit; });
        // A job asked for is done even when quitting: what it uses is still there.
        if (!m_asked) return;
        m_asked = false;
        std::function<void()> job = std::move(m_job);
        // The job runs unlocked, so that Wait and the destructor can take the mutex meanwhile.
        lock.unlock();
        std::exception_ptr error;
        try {
            job();
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        m_error = error;
        m_done = true;
        m_cv.notify_all();
    }
}

}  // namespace platform
