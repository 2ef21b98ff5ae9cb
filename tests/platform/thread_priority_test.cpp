#include "platform/thread_priority.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>

#include <thread>

namespace {

unsigned long TimerSlack() {
    return static_cast<unsigned long>(prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0));
}

// On a thread of its own: the slack it starts with is that thread's default.
TEST(ThreadPriority, TimeCriticalSleepsWithoutTimerSlackUntilItsScopeEnds) {
    std::thread([] {
        using platform::ThreadPriority;
        const unsigned long standard = TimerSlack();
        {
            platform::ScopedThreadPriority critical(ThreadPriority::TimeCritical);
            EXPECT_EQ(TimerSlack(), 1u);
            {
                platform::ScopedThreadPriority normal(ThreadPriority::Normal);
                EXPECT_EQ(TimerSlack(), standard);
            }
            EXPECT_EQ(TimerSlack(), 1u);
        }
        EXPECT_EQ(TimerSlack(), standard);
        EXPECT_EQ(platform::SetCurrentThreadPriority(ThreadPriority::Highest),
                  ThreadPriority::Normal);
        EXPECT_EQ(TimerSlack(), standard);
    }).join();
}

}  // namespace
