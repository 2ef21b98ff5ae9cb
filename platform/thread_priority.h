// Thread priorities. The field-paced threads (the board's field clock, scroll, transition,
// playout run and resident clock) ask for the real-time policy, SCHED_FIFO, which a process
// may take when it holds CAP_SYS_NICE or its RLIMIT_RTPRIO allows it. Without that the raised
// levels fall back to nice values, which an unprivileged process cannot lower either; the
// request is then ignored. Nothing may depend on the priority a thread actually got.
#pragma once

#include <string>

namespace platform {

// Interrupt is the board's own field clock, above every thread that waits for its syncs.
enum class ThreadPriority { Idle, Normal, AboveNormal, Highest, TimeCritical, Interrupt };

// Sets the calling thread's priority; returns the previous one (as last set through here).
// Time-critical and above also take the thread's timer slack to its minimum, so its sleeps
// end on time.
ThreadPriority SetCurrentThreadPriority(ThreadPriority priority);

// The real-time priority (1..99) a raised level asks for, 0 for the levels that stay under
// the normal scheduler.
int RealTimePriorityFor(ThreadPriority priority);

// What the raised levels get in this process, asked once on a short-lived thread: the
// highest SCHED_FIFO priority granted, or 0 when they fall back to nice values.
int RealTimeCeiling();
// The same, asked anew (after a change of limits or capabilities).
int ProbeRealTimeCeiling();
// For the start-up line: which scheduling the field-paced threads get.
std::string RealTimeReport();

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
