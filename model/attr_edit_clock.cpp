#include "model/attr_edit_clock.h"

#include <atomic>
#include <chrono>
#include <cstdint>

namespace {

// Far from any first reading, so that the first edit records its step.
std::atomic<int> g_lastEdit{INT32_MIN};
std::function<int()> g_clock;

// Milliseconds of the monotonic clock, wrapping at 2^32: differences stay right over any
// span shorter than 24 days, and neither minutes nor clock changes mix steps together.
int MonotonicMs() {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<int>(static_cast<uint32_t>(ms));
}

}  // namespace

int AttrEditNow() {
    return g_clock ? g_clock() : MonotonicMs();
}

int GetLastAttrEditTime() {
    return g_lastEdit.load();
}

void SetLastAttrEditTime(int ms) {
    g_lastEdit.store(ms);
}

bool AttrEditStartsNewStep(int now) {
    const auto d =
        static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(g_lastEdit.load()));
    return d > 500 || d < -500;
}

void SetAttrEditClock(std::function<int()> clock) {
    g_clock = std::move(clock);
}
