#include "platform/thread_priority.h"

#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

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
        case ThreadPriority::Interrupt:
            return -20;
    }
    return 0;
}

bool SetFifo(int priority) {
    sched_param param{};
    param.sched_priority = priority;
    return pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
}

// Without CAP_SYS_NICE the soft RLIMIT_RTPRIO is the highest priority a thread may take.
int RtprioLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_RTPRIO, &limit) != 0) return 0;
    if (limit.rlim_cur == RLIM_INFINITY) return 99;
    return static_cast<int>(std::min<rlim_t>(limit.rlim_cur, 99));
}

// Asks for SCHED_FIFO at `wanted`, or at the limit when only that much is granted.
bool TakeRealTime(int wanted) {
    if (SetFifo(wanted)) return true;
    const int limit = RtprioLimit();
    return limit > 0 && limit < wanted && SetFifo(limit);
}

void LeaveRealTime() {
    sched_param param{};
    int policy = SCHED_OTHER;
    if (pthread_getschedparam(pthread_self(), &policy, &param) != 0 || policy == SCHED_OTHER)
        return;
    param.sched_priority = 0;
    (void)pthread_setschedparam(pthread_self(), SCHED_OTHER, &param);
}

}  // namespace

int RealTimePriorityFor(ThreadPriority priority) {
    switch (priority) {
        case ThreadPriority::AboveNormal:
            return 10;
        case ThreadPriority::Highest:
            return 20;
        case ThreadPriority::TimeCritical:
            return 30;
        case ThreadPriority::Interrupt:
            return 40;
        default:
            return 0;
    }
}

int ProbeRealTimeCeiling() {
    // On a thread of its own, so that no thread of the program changes its policy.
    int ceiling = 0;
    std::thread([&] {
        const int wanted = RealTimePriorityFor(ThreadPriority::Interrupt);
        if (!TakeRealTime(wanted)) return;
        sched_param param{};
        int policy = SCHED_OTHER;
        if (pthread_getschedparam(pthread_self(), &policy, &param) == 0 && policy == SCHED_FIFO)
            ceiling = param.sched_priority;
    }).join();
    return ceiling;
}

int RealTimeCeiling() {
    static const int ceiling = ProbeRealTimeCeiling();
    return ceiling;
}

std::string RealTimeReport() {
    const int ceiling = RealTimeCeiling();
    if (ceiling >= RealTimePriorityFor(ThreadPriority::Interrupt))
        return "field-paced threads real-time (SCHED_FIFO)";
    if (ceiling > 0)
        return "field-paced threads real-time (SCHED_FIFO, at most priority " +
               std::to_string(ceiling) + ")";
    return "field-paced threads at nice values (no real-time permission)";
}

ThreadPriority SetCurrentThreadPriority(ThreadPriority priority) {
    const ThreadPriority previous = t_priority;
    t_priority = priority;
    const int realTime = RealTimePriorityFor(priority);
    if (realTime == 0 || !TakeRealTime(realTime)) {
        LeaveRealTime();
        // Per-thread nice value; EPERM for a raise is expected and ignored.
        const auto tid = static_cast<id_t>(syscall(SYS_gettid));
        (void)setpriority(PRIO_PROCESS, tid, NiceFor(priority));
    }
    // A time-critical thread sleeps in 1 ms slices and must wake on time, as real-time
    // threads do: no timer slack. Any other priority goes back to the thread's default slack.
    const bool onTime =
        priority == ThreadPriority::TimeCritical || priority == ThreadPriority::Interrupt;
    (void)prctl(PR_SET_TIMERSLACK, onTime ? 1UL : 0UL, 0, 0, 0);
    return previous;
}

}  // namespace platform
