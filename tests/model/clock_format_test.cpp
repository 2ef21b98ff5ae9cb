/*
 * Tests clock text. FormatClockPicture fills a picture string from a std::tm, FormatClockCounter
 * formats a count of seconds against start and end values, and ClockPresetOf maps the preset
 * numbers that old documents stored. Names come out in English or Korean according to SetUiKorean,
 * which is global state, so each test sets it before formatting.
 */
#include "model/clock_format.h"

#include <gtest/gtest.h>

#include "model/ui_language.h"
#include "support/calendar_time.h"

namespace {

// Monday 2026-03-02 14:05:09.
std::tm Afternoon() {
    return CalendarTime(2026, 3, 2, 14, 5, 9);
}

struct PictureCase {
    const char* format;
    const char* english;
};

class ClockPictureTest : public ::testing::TestWithParam<PictureCase> {};

// English is set here because other tests switch to Korean.
TEST_P(ClockPictureTest, FormatsTheTime) {
    SetUiKorean(false);
    EXPECT_EQ(FormatClockPicture(GetParam().format, Afternoon()), GetParam().english);
}

// Per the cases: h and hh give the 12-hour clock and HH the 24-hour clock, YY gives a four-digit
// year and Y a two-digit one, AA and BB give full weekday and month names and A and B short ones.
// A run such as hhh, or any other letter, empties the whole result, while punctuation and %% are
// copied unchanged.
INSTANTIATE_TEST_SUITE_P(
    Formats, ClockPictureTest,
    ::testing::Values(PictureCase{"hh:mm:ss tt", "02:05:09 PM"}, PictureCase{"h:m:s t", "2:5:9 PM"},
                      PictureCase{"HH:mm", "14:05"}, PictureCase{"YY-M-D", "2026-3-2"},
                      PictureCase{"Y/MM/DD", "26/03/02"}, PictureCase{"AA, BB", "Monday, March"},
                      PictureCase{"A B", "Mon Mar"}, PictureCase{"hhh", ""},
                      PictureCase{"Hello", ""}, PictureCase{"mm%ss", "05%09"},
                      PictureCase{"100%% H", "100%% 14"}, PictureCase{"", ""},
                      PictureCase{"x H", ""}));

TEST(ClockPicture, MidnightAndNoonOnTheTwelveHourClock) {
    SetUiKorean(false);
    std::tm t = Afternoon();
    t.tm_hour = 0;
    // Worked: hour 0 shows as 12 AM and hour 12 shows as 12 PM.
    EXPECT_EQ(FormatClockPicture("h tt", t), "12 AM");
    t.tm_hour = 12;
    EXPECT_EQ(FormatClockPicture("h tt", t), "12 PM");
}

TEST(ClockPicture, DoubleByteCharactersAreCopiedWhole) {
    SetUiKorean(false);
    // "H시 m분" in code page 949.
    EXPECT_EQ(FormatClockPicture("H\xBD\xC3 m\xBA\xD0", Afternoon()), "14\xBD\xC3 5\xBA\xD0");
    // A trail byte that looks like a letter is still part of its character: 0x81 0x41.
    EXPECT_EQ(FormatClockPicture("H\x81\x41", Afternoon()), "14\x81\x41");
}

TEST(ClockPicture, KoreanNames) {
    SetUiKorean(true);
    EXPECT_EQ(FormatClockPicture("tt h", Afternoon()), "\xBF\xC0\xC8\xC4 2");
    EXPECT_EQ(FormatClockPicture("AA", Afternoon()), "\xBF\xF9\xBF\xE4\xC0\xCF");
    // Set back to English for the tests that follow.
    SetUiKorean(false);
}

struct CounterCase {
    const char* format;
    int64_t elapsed, start, end;
    const char* text;
};

class ClockCounterTest : public ::testing::TestWithParam<CounterCase> {};

TEST_P(ClockCounterTest, FormatsTheCount) {
    const CounterCase& c = GetParam();
    EXPECT_EQ(FormatClockCounter(c.format, c.elapsed, c.start, c.end), c.text);
}

// Worked from the cases: when start is not above end, the count is start + elapsed, so 0 and 75
// give 75; when start is above end, it is start - elapsed, so 600 - 75 = 525 gives 08:45 and 30 -
// 45 gives -00:15. Minutes take in the hours when there is no hour field, so 3723 gives 62:03, and
// a two-digit field widens to fit 125.
INSTANTIATE_TEST_SUITE_P(
    Formats, ClockCounterTest,
    ::testing::Values(
        CounterCase{"s", 75, 0, 100, "75"}, CounterCase{"ss", 5, 0, 100, "05"},
        CounterCase{"ss", 125, 0, 0, "125"}, CounterCase{"m:ss", 3723, 0, 0, "62:03"},
        CounterCase{"mm:ss", 75, 600, 0, "08:45"}, CounterCase{"mm:ss", 45, 30, 0, "-00:15"},
        CounterCase{"mm:ss", 3723, 0, 0, "62:03"}, CounterCase{"hh:mm:ss", 3723, 0, 0, "01:02:03"},
        CounterCase{"h:mm:ss", 3723, 0, 0, "1:02:03"}, CounterCase{"h:mm:ss", 0, 0, 0, "0:00:00"},
        CounterCase{"x", 5, 0, 0, ""}, CounterCase{"s", 1, 0, 0, "1"},
        // Values from a file cannot overflow the arithmetic.
        CounterCase{"s", 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, "4294967294"},
        CounterCase{"s", 0x7FFFFFFF, -0x7FFFFFFF - 1, -0x7FFFFFFF - 1, "-1"}));

TEST(ClockPreset, OldDocumentsTable) {
    const char* const formats[] = {
        "hh:mm:ss", "h:mm:ss",  "hh:mm:ss tt", "h:mm:ss tt", "HH:mm:ss", "H:mm:ss", "mm:ss",
        "m:ss",     "hh:mm:ss", "h:mm:ss",     "mm:ss",      "m:ss",     "s"};
    for (int p = 0; p < kClockPresetCount; ++p) {
        const ClockPreset preset = ClockPresetOf(p);
        EXPECT_EQ(preset.format, formats[p]) << p;
        // Presets 0 to 7 are times and the rest are counters.
        EXPECT_EQ(preset.mode, p > 7 ? CLOCK_COUNTER : CLOCK_TIME) << p;
    }
    // Numbers outside the table give an empty format.
    EXPECT_EQ(ClockPresetOf(13).format, "");
    EXPECT_EQ(ClockPresetOf(-1).format, "");
    EXPECT_EQ(ClockPresetOf(0x7FFFFFFF).format, "");
}

}  // namespace
