/*
 * The system clock behind LocalClock: one function-local instance reads local time through
 * localtime_r and sleeps the calling thread, while Later does calendar arithmetic.
 */
#include "platform/local_clock.h"

#include <chrono>
#include <thread>

namespace {

class SystemLocalClock final : public LocalClock {
public:
    std::tm Now() override {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        return local;
    }
    void Sleep(int milliseconds) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
};

}  // namespace

LocalClock& LocalClock::System() {
    static SystemLocalClock clock;
    return clock;
}

std::tm LocalClock::Later(const std::tm& time, int seconds) {
    std::tm copy = time;
    // mktime normalises the fields first, so 23:59:50 plus 15 seconds comes back as 00:00:05 of
    // the next day.
    const std::time_t t = std::mktime(&copy) + seconds;
    std::tm later{};
    localtime_r(&t, &later);
    return later;
}
