#include "platform/drivers/vsync_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

using namespace std::chrono_literals;
using platform::drivers::VSyncSource;

TEST(VSyncSourceTest, MissedFieldsCoalesceIntoOneCallThatCountsThem) {
    std::atomic<int> calls{0}, fields{0};
    VSyncSource source([&](int n) {
        if (calls++ == 0) std::this_thread::sleep_for(60ms);  // late: several fields pass
        fields += n;
    });
    auto start = std::chrono::steady_clock::now();
    source.Start(5ms, false);
    // Waits for a good run of fields however late a loaded machine schedules the clock.
    const auto deadline = start + 30s;
    while ((calls.load() < 2 || fields.load() < 40) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    source.Stop();
    auto elapsed = std::chrono::steady_clock::now() - start;
    int expectedMax = static_cast<int>(elapsed / 5ms);
    EXPECT_GE(calls.load(), 2);
    EXPECT_GE(fields.load(), 40);
    EXPECT_LT(calls.load(), fields.load());  // some call carried more than one field
    EXPECT_LE(fields.load(), expectedMax);   // never more fields than time went by
}

// The quarter-field calls come between the syncs, never in place of one: the fields still
// fall on their absolute deadlines.
TEST(VSyncSourceTest, BetweenCallsComeBetweenTheSyncsWithoutDelayingThem) {
    std::atomic<int> fields{0}, between{0}, betweenSinceField{0}, mostBetween{0};
    VSyncSource source(
        [&](int n) {
            fields += n;
            mostBetween = std::max(mostBetween.load(), betweenSinceField.exchange(0));
        },
        [&] {
            ++between;
            ++betweenSinceField;
        });
    const auto start = std::chrono::steady_clock::now();
    source.Start(8ms, false);
    const auto deadline = start + 30s;
    while (fields.load() < 20 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    source.Stop();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(fields.load(), 20);
    EXPECT_LE(fields.load(), static_cast<int>(elapsed / 8ms));
    EXPECT_GT(between.load(), 0);
    EXPECT_LE(mostBetween.load(), 3);  // at most three quarters between two syncs
}

TEST(VSyncSourceTest, ManualModeTicksOnlyByHand) {
    std::atomic<int> fields{0};
    VSyncSource source([&](int n) { fields += n; });
    source.Start(1ms, true);
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(fields.load(), 0);
    source.Tick(2);
    EXPECT_EQ(fields.load(), 2);
}

}  // namespace
