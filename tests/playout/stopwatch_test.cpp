/*
 * Tests CStopwatch against FakeClock, whose count moves only by perQuery on each Query and by the
 * slept time on each Sleep, so every wait ends by counting without real time passing. The tests
 * read the fake's query and sleep counts to check how WaitUntil reaches its target, that targets
 * are measured from the start count, and how a clock with frequency 0 or 1 GHz is handled.
 */
#include "platform/stopwatch.h"

#include <gtest/gtest.h>

namespace {

// A counter that advances only when the stopwatch sleeps or by a fixed amount per query.
class FakeClock final : public StopwatchClock {
public:
    int64_t frequency = 1'000'000;  // 1 tick per microsecond
    int64_t now = 0;
    int64_t perQuery = 10;
    int queries = 0;
    int sleeps = 0;
    int64_t Frequency() override { return frequency; }
    bool Query(int64_t& count) override {
        ++queries;
        now += perQuery;
        count = now;
        return true;
    }
    void Sleep(int ms) override {
        ++sleeps;
        // Converts milliseconds to counts: one millisecond at 1 MHz adds 1000.
        now += ms * frequency / 1000;
    }
};

TEST(Stopwatch, WaitsFromOneStartWithoutDrift) {
    FakeClock clock;
    CStopwatch sw(clock);
    ASSERT_TRUE(sw.Start());
    const int64_t start = sw.StartCount();
    for (int i = 1; i <= 100; ++i) {
        // Each target is measured from the start, not from the end of the previous wait, so
        // lateness in one wait does not add to the next.
        sw.WaitUntil(i * 16683, 1);
        // Each wait ends at its own target, however late the previous one was.
        EXPECT_GE(sw.CurrentCount(), start + i * 16683);
        // Allowed overshoot is one query step plus one slept millisecond, 1000 counts at this
        // frequency.
        EXPECT_LT(sw.CurrentCount(), start + i * 16683 + clock.perQuery + 1000);
    }
}

TEST(Stopwatch, SleepsInSlicesThenSpins) {
    FakeClock clock;
    // One count per query keeps busy-waiting slow, so sleeping must cover most of the wait.
    clock.perQuery = 1;
    CStopwatch sw(clock);
    sw.Start();
    sw.WaitUntil(10'000, 1);  // 10 ms
    // Sleeps while more than one slice remains, then busy-waits the last millisecond.
    EXPECT_GE(clock.sleeps, 8);
    EXPECT_LE(clock.sleeps, 10);
    EXPECT_GE(sw.CurrentCount() - sw.StartCount(), 10'000);
}

TEST(Stopwatch, PassedTargetReturnsWithoutQueryOrSleep) {
    FakeClock clock;
    CStopwatch sw(clock);
    sw.Start();
    sw.WaitUntil(100, 1);
    const int queries = clock.queries, sleeps = clock.sleeps;
    // 50 lies behind the count already reached (at least 100), so the wait ends before querying.
    sw.WaitUntil(50, 1);  // already passed, judged on the last count
    EXPECT_EQ(clock.queries, queries);
    EXPECT_EQ(clock.sleeps, sleeps);
}

TEST(Stopwatch, ZeroSliceNeverSleeps) {
    FakeClock clock;
    CStopwatch sw(clock);
    sw.Start();
    // With slice 0 only queries move the clock, about 500 of them at 10 counts each.
    sw.WaitUntil(5'000, 0);
    EXPECT_EQ(clock.sleeps, 0);
    EXPECT_GE(sw.CurrentCount() - sw.StartCount(), 5'000);
}

TEST(Stopwatch, WithoutCounterEverythingEndsAtOnce) {
    FakeClock clock;
    // Frequency 0 stands for no counter: Start fails, and waits and elapsed checks end at once
    // without querying.
    clock.frequency = 0;
    CStopwatch sw(clock);
    EXPECT_FALSE(sw.Start());
    sw.WaitUntil(1'000'000, 1);
    EXPECT_EQ(clock.queries, 0);
    EXPECT_TRUE(sw.HasElapsedMicroseconds(1'000'000));
    EXPECT_TRUE(sw.HasElapsedMilliseconds(1'000));
}

TEST(Stopwatch, ElapsedTests) {
    FakeClock clock;
    // perQuery 0 so the count moves only when the test adds to now.
    clock.perQuery = 0;
    CStopwatch sw(clock);
    sw.Start();
    EXPECT_FALSE(sw.HasElapsedMicroseconds(1));
    clock.now += 2'000;
    // Exactly 2000 counts at 1 MHz counts as 2000 microseconds elapsed: the limit is inclusive.
    EXPECT_TRUE(sw.HasElapsedMicroseconds(2'000));
    EXPECT_TRUE(sw.HasElapsedMilliseconds(2));
    EXPECT_FALSE(sw.HasElapsedMilliseconds(3));
}

TEST(Stopwatch, LongTargetsDoNotOverflowAtNanosecondClocks) {
    FakeClock clock;
    clock.frequency = 1'000'000'000;
    clock.perQuery = 0;
    CStopwatch sw(clock);
    sw.Start();
    // 5000 s at 1 GHz is 5e12 counts; targets near 5e9 microseconds must still compare correctly
    // on either side of it.
    clock.now += int64_t{5000} * 1'000'000'000;  // 5000 s later
    EXPECT_TRUE(sw.HasElapsedMicroseconds(int64_t{4999} * 1'000'000));
    EXPECT_FALSE(sw.HasElapsedMicroseconds(int64_t{5001} * 1'000'000));
}

}  // namespace
