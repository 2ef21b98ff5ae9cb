// A local date and time for clock tests, its weekday filled in as the calendar has it.
#pragma once

#include <ctime>

inline std::tm CalendarTime(int year, int month, int day, int hour, int minute = 0,
                            int second = 0) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;  // whatever the zone keeps on that day
    std::tm normalised = t;
    std::mktime(&normalised);
    t.tm_wday = normalised.tm_wday;
    t.tm_yday = normalised.tm_yday;
    return t;
}
