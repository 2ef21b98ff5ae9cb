// The wall clock the on-air clocks follow: local time to the second, and the short sleeps
// of their polling loops. Tests inject a fake whose Sleep moves time on.
#pragma once

#include <ctime>

class LocalClock {
public:
    virtual ~LocalClock() = default;
    virtual std::tm Now() = 0;
    virtual void Sleep(int milliseconds) = 0;

    // localtime_r of the system time.
    static LocalClock& System();
    // The local time `seconds` after `time` (across minutes, days and clock changes).
    static std::tm Later(const std::tm& time, int seconds);
};
