#include "platform/thread_priority.h"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>
#include <utility>

namespace {

using platform::ThreadPriority;

unsigned long TimerSlack() {
    return static_cast<unsigned long>(prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0));
}

// The calling thread's policy and real-time priority.
std::pair<int, int> Scheduling() {
    int policy = -1;
    sched_param param{};
    pthread_getschedparam(pthread_self(), &policy, &param);
    return {policy, param.sched_priority};
}

// On a thread of its own: the slack it starts with is that thread's default.
TEST(ThreadPriority, TimeCriticalSleepsWithoutTimerSlackUntilItsScopeEnds) {
    std::thread([] {
        const unsigned long standard = TimerSlack();
        {
            platform::ScopedThreadPriority critical(ThreadPriority::TimeCritical);
            // A real-time thread has no slack whatever it asks for.
            if (Scheduling().first != SCHED_FIFO) {
                EXPECT_EQ(TimerSlack(), 1u);
            }
            {
                platform::ScopedThreadPriority normal(ThreadPriority::Normal);
                EXPECT_EQ(TimerSlack(), standard);
            }
            if (Scheduling().first != SCHED_FIFO) {
                EXPECT_EQ(TimerSlack(), 1u);
            }
        }
        EXPECT_EQ(TimerSlack(), standard);
        EXPECT_EQ(platform::SetCurrentThreadPriority(ThreadPriority::Highest),
                  ThreadPriority::Normal);
    }).join();
}

// What each level gets here: real-time in the levels' order up to what the process may
// take, or the normal policy when it may take none; Normal and Idle always the normal one.
TEST(ThreadPriority, RaisedLevelsAreRealTimeWhereThePermissionAllows) {
    const int ceiling = platform::RealTimeCeiling();
    std::thread([ceiling] {
        int below = 0;
        for (ThreadPriority p : {ThreadPriority::AboveNormal, ThreadPriority::Highest,
                                 ThreadPriority::TimeCritical, ThreadPriority::Interrupt}) {
            platform::ScopedThreadPriority raised(p);
            const auto [policy, priority] = Scheduling();
            if (ceiling == 0) {
                EXPECT_EQ(policy, SCHED_OTHER);
                continue;
            }
            EXPECT_EQ(policy, SCHED_FIFO);
            EXPECT_EQ(priority, std::min(platform::RealTimePriorityFor(p), ceiling));
            EXPECT_GE(priority, below);
            below = priority;
        }
        for (ThreadPriority p : {ThreadPriority::Normal, ThreadPriority::Idle}) {
            platform::ScopedThreadPriority plain(p);
            EXPECT_EQ(Scheduling().first, SCHED_OTHER);
        }
        EXPECT_EQ(Scheduling().first, SCHED_OTHER);  // back where it began
    }).join();
}

// The calling thread (and the threads it starts) without CAP_SYS_NICE.
bool DropSysNice() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &header, data) != 0) return false;
    const unsigned bit = 1u << (CAP_SYS_NICE % 32);
    data[CAP_SYS_NICE / 32].effective &= ~bit;
    data[CAP_SYS_NICE / 32].permitted &= ~bit;
    data[CAP_SYS_NICE / 32].inheritable &= ~bit;
    return syscall(SYS_capset, &header, data) == 0;
}

// In a child process without the capability and with RLIMIT_RTPRIO set to `limit`: exits 0
// when the probe, the levels and the report all agree with that limit.
[[noreturn]] void CheckUnderLimit(rlim_t limit) {
    rlimit r{};
    getrlimit(RLIMIT_RTPRIO, &r);
    r.rlim_cur = limit;
    if (!DropSysNice() || setrlimit(RLIMIT_RTPRIO, &r) != 0) std::_Exit(3);
    const int ceiling = platform::ProbeRealTimeCeiling();
    if (ceiling != static_cast<int>(limit)) std::_Exit(4);
    int status = 0;
    std::thread([&] {
        platform::SetCurrentThreadPriority(ThreadPriority::TimeCritical);
        const auto [policy, priority] = Scheduling();
        if (limit == 0 && policy != SCHED_OTHER) status = 5;
        if (limit > 0 && (policy != SCHED_FIFO || priority != static_cast<int>(limit))) status = 6;
    }).join();
    std::_Exit(status);
}

TEST(ThreadPriorityDeathTest, WithoutPermissionTheLevelsFallBackToNiceValues) {
    EXPECT_EXIT(CheckUnderLimit(0), ::testing::ExitedWithCode(0), "");
}

TEST(ThreadPriorityDeathTest, AnRtprioLimitCapsThePriorityTaken) {
    // Only where this machine grants real-time scheduling at all.
    if (platform::RealTimeCeiling() < platform::RealTimePriorityFor(ThreadPriority::Interrupt))
        GTEST_SKIP() << platform::RealTimeReport();
    rlimit r{};
    getrlimit(RLIMIT_RTPRIO, &r);
    if (r.rlim_max != RLIM_INFINITY && r.rlim_max < 15)
        GTEST_SKIP() << "the hard RLIMIT_RTPRIO is below 15";
    EXPECT_EXIT(CheckUnderLimit(15), ::testing::ExitedWithCode(0), "");
}

TEST(ThreadPriority, TheReportSaysWhatTheThreadsGet) {
    const std::string report = platform::RealTimeReport();
    if (platform::RealTimeCeiling() > 0)
        EXPECT_EQ(report.rfind("field-paced threads real-time (SCHED_FIFO", 0), 0u) << report;
    else
        EXPECT_EQ(report, "field-paced threads at nice values (no real-time permission)");
}

}  // namespace
