// Best-effort thread priorities. An unprivileged process cannot raise its priority on Linux,
// so raising is attempted and silently ignored when refused; nothing may depend on it.
#pragma once

namespace platform {

enum class ThreadPriority { Idle, Normal, AboveNormal, Highest, TimeCritical };

// Sets the calling thread's priority; returns the previous one (as last set through here).
// Time-critical also takes the thread's timer slack to its minimum, so its sleeps end on time.
ThreadPriority SetCurrentThreadPriority(ThreadPriority priority);

// Restores the priority the calling thread had when it was constructed.
class ScopedThreadPriority {
public:
    explicit ScopedThreadPriority(ThreadPriority priority)
        : m_previous(SetCurrentThreadPriority(priority)) {}
    ~ScopedThreadPriority() { SetCurrentThreadPriority(m_previous); }
    ScopedThreadPriority(const ScopedThreadPriority&) = delete;
    ScopedThreadPriority& operator=(const ScopedThreadPriority&) = delete;

private:
    ThreadPriority m_previous;
};

}  // namespace platform
