#include "platform/thread_priority.h"

#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

namespace {

thread_local ThreadPriority t_priority = ThreadPriority::Normal;

int NiceFor(ThreadPriority p) {
    switch (p) {
        case ThreadPriority::Idle:
            return 19;
        case ThreadPriority::Normal:
            return 0;
        case ThreadPriority::AboveNormal:
            return -5;
        case ThreadPriority::Highest:
            return -10;
        case ThreadPriority::TimeCritical:
            return -15;
    }
    return 0;
}

}  // namespace

ThreadPriority SetCurrentThreadPriority(ThreadPriority priority) {
    const ThreadPriority previous = t_priority;
    t_priority = priority;
    // Per-thread nice value; EPERM for a raise is expected and ignored.
    const auto tid = static_cast<id_t>(syscall(SYS_gettid));
    (void)setpriority(PRIO_PROCESS, tid, NiceFor(priority));
    // A time-critical thread sleeps in 1 ms slices and must wake on time, as real-time
    // threads do: no timer slack. Any other priority goes back to the thread's default slack.
    (void)prctl(PR_SET_TIMERSLACK, priority == ThreadPriority::TimeCritical ? 1UL : 0UL, 0, 0, 0);
    return previous;
}

}  // namespace platform
