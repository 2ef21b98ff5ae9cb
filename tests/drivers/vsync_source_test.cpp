#include "platform/drivers/vsync_source.h"

#include <gtest/gtest.h>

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
    std::this_thread::sleep_for(200ms);
    source.Stop();
    auto elapsed = std::chrono::steady_clock::now() - start;
    int expectedMax = static_cast<int>(elapsed / 5ms);
    EXPECT_LT(calls.load(), fields.load());  // some call carried more than one field
    EXPECT_LE(fields.load(), expectedMax);
    EXPECT_GE(fields.load(), expectedMax / 2);  // generous: loaded machines run late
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
