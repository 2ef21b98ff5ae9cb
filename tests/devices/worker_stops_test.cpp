#include "devices/worker_stops.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

TEST(WorkerStops, StopsEveryWorkerLastRegisteredFirstAndOnlyOnce) {
    std::vector<int> order;
    RegisterWorkerStop(&order, [&] { order.push_back(1); });
    int second = 0;
    RegisterWorkerStop(&second, [&] { order.push_back(2); });
    int third = 0;
    RegisterWorkerStop(&third, [&] { order.push_back(3); });
    UnregisterWorkerStop(&third);
    StopAllWorkers();
    StopAllWorkers();
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
}

TEST(WorkerStops, ARunningThreadIsJoinedBeforeItsBufferGoes) {
    auto buffer = std::make_unique<std::vector<int>>(1000);
    std::atomic<bool> stop{false};
    std::atomic<int> passes{0};
    std::thread worker([&, data = buffer.get()] {
        while (!stop) {
            for (int& v : *data) ++v;
            ++passes;
        }
    });
    {
        // The worker unregisters itself as it is stopped, as a real one does when it ends.
        CWorkerStopRegistration registration(&worker, [&] {
            stop = true;
            worker.join();
        });
        while (passes == 0) std::this_thread::yield();
        StopAllWorkers();
        EXPECT_FALSE(worker.joinable());
    }
    buffer.reset();  // the address sanitizer catches a write after this
}

}  // namespace

// A holder of static storage made before the first worker registered is destroyed after the
// registry's own statics would be: its unregistering at exit must still find the registry.
TEST(WorkerStopsDeathTest, UnregisteringDuringExitFindsTheRegistry) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            struct Holder {
                ~Holder() { UnregisterWorkerStop(this); }
            };
            static Holder holder;
            RegisterWorkerStop(&holder, [] {});
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
