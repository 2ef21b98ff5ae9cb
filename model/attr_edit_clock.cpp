#include "model/attr_edit_clock.h"

#include <atomic>
#include <chrono>
#include <cstdlib>

namespace {

std::atomic<int> g_lastEdit{0};
std::function<int()> g_clock;

int SystemMsOfMinute() {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    return static_cast<int>(ms % 60000);
}

}  // namespace

int AttrEditNow() {
    return g_clock ? g_clock() : SystemMsOfMinute();
}

int GetLastAttrEditTime() {
    return g_lastEdit.load();
}

void SetLastAttrEditTime(int ms) {
    g_lastEdit.store(ms);
}

bool AttrEditStartsNewStep(int now) {
    return std::abs(now - g_lastEdit.load()) > 500;
}

void SetAttrEditClock(std::function<int()> clock) {
    g_clock = std::move(clock);
}
