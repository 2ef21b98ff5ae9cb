// Texts of clocks and counters: the time of day through a picture format ("hh:mm:ss tt"),
// elapsed seconds through a counter format ("mm:ss"), and the presets of old documents.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

enum ClockMode : int { CLOCK_TIME = 0, CLOCK_COUNTER = 1 };

// The picture format applied to a broken-down local time. Runs of one or two of the letters
// Y M D A B H h m s t are fields; a run of any other letter, or of three or more, empties
// the whole text. Other characters (double-byte ones whole) are copied.
std::string FormatClockPicture(std::string_view format, const std::tm& time);
// start - elapsed when end < start, else start + elapsed, through "s", "ss", "m:ss",
// "mm:ss", "h:mm:ss" or "hh:mm:ss"; any other format gives an empty text.
std::string FormatClockCounter(std::string_view format, int64_t elapsed, int64_t start,
                               int64_t end);

// Old documents store a preset number instead of the mode and format.
struct ClockPreset {
    int mode;
    std::string format;  // empty for a number without a preset
};
ClockPreset ClockPresetOf(int32_t preset);
constexpr int kClockPresetCount = 13;
