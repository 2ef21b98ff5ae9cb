// One job at a time on a thread of its own, started when the first job comes. Whoever starts
// a job leaves what it touches alone until Wait has returned.
#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

class BackgroundJob {
public:
    BackgroundJob() = default;
    // Waits for a job under way; what it threw is dropped.
    ~BackgroundJob();
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    // None may be under way. Throws std::system_error, with nothing started, when the
    // thread cannot be made.
    void Start(std::function<void()> job);
    bool Busy() const { return m_started; }
    // Waits for the job; rethrows what it threw. Returns at once when none was started.
    void Wait();

private:
    void Run();

    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::thread m_thread;
    // Under the mutex:
    std::function<void()> m_job;
    std::exception_ptr m_error;
    bool m_asked = false;  // a job waits for the thread
    bool m_done = false;   // and has ended
    bool m_quit = false;
    // The caller's own: a job was started and not yet waited for.
    bool m_started = false;
};

}  // namespace platform
