// How late the kernel may wake this thread from a sleep, for a scope. Threads that pace
// video ask for the least: the default slack (50 microseconds) adds up over the short pauses
// of a transition run.
#pragma once

namespace platform {

class ScopedTimerSlack {
public:
    explicit ScopedTimerSlack(unsigned long nanoseconds);
    ~ScopedTimerSlack();
    ScopedTimerSlack(const ScopedTimerSlack&) = delete;
    ScopedTimerSlack& operator=(const ScopedTimerSlack&) = delete;

private:
    long m_saved = -1;  // the thread's slack before, or -1 when it could not be read
};

}  // namespace platform
