/*
 * Turns clock formats into text. FormatClockPicture walks a picture format a character at a time.
 * It copies code page 949 double-byte characters as literals, groups repeated ASCII characters
 * into runs and gives each run of a field letter to AppendField, which reads the broken-down time
 * and the UI language. FormatClockCounter picks one of six fixed layouts for a signed second
 * count. ClockPresetOf maps the preset numbers of old documents to a mode and one of those
 * formats.
 */
#include "model/clock_format.h"

#include <cstring>

#include "model/ui_language.h"
#include "platform/cp949.h"

namespace {

const char* const kWeekdaysEn[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                    "Thursday", "Friday", "Saturday"};
const char* const kMonthsEn[12] = {"January",   "February", "March",    "April",
                                   "May",       "June",     "July",     "August",
                                   "September", "October",  "November", "December"};
// 일요일 .. 토요일 and 일 .. 토 in code page 949.
const char* const kWeekdaysKo[7] = {"\xC0\xCF\xBF\xE4\xC0\xCF", "\xBF\xF9\xBF\xE4\xC0\xCF",
                                    "\xC8\xAD\xBF\xE4\xC0\xCF", "\xBC\xF6\xBF\xE4\xC0\xCF",
                                    "\xB8\xF1\xBF\xE4\xC0\xCF", "\xB1\xDD\xBF\xE4\xC0\xCF",
                                    "\xC5\xE4\xBF\xE4\xC0\xCF"};
constexpr char kMonthKo[] = "\xBF\xF9";       // 월
constexpr char kAmKo[] = "\xBF\xC0\xC0\xFC";  // 오전
constexpr char kPmKo[] = "\xBF\xC0\xC8\xC4";  // 오후

// Pads with a single zero only when asked, so minute 5 gives "05" padded and "5" otherwise.
void AppendNumber(std::string& out, int value, bool pad) {
    if (pad && value < 10) out += '0';
    out += std::to_string(value);
}

// One field: the letter and whether its run had two letters.
void AppendField(std::string& out, char letter, bool twoLetters, const std::tm& t) {
    const bool korean = UiIsKorean();
    // Wraps weekday and month into 0..6 and 0..11, negative values included, so the name tables
    // are never indexed outside their ranges; tm_mon 13 selects index 1.
    const int wday = (t.tm_wday % 7 + 7) % 7;
    const int mon = (t.tm_mon % 12 + 12) % 12;
    switch (letter) {
        case 'Y':
            // YY prints the full year and a single Y the last two digits, padded: tm_year 105
            // gives "2005" or "05".
            if (twoLetters) {
                out += std::to_string(t.tm_year + 1900);
            } else {
                AppendNumber(out, ((t.tm_year + 1900) % 100 + 100) % 100, true);
            }
            break;
        case 'M':
            AppendNumber(out, mon + 1, twoLetters);
            break;
        case 'D':
            AppendNumber(out, t.tm_mday, twoLetters);
            break;
        case 'A':
            if (korean) {
                // The short Korean name is the first syllable.
                out +=
                    twoLetters ? std::string(kWeekdaysKo[wday]) : std::string(kWeekdaysKo[wday], 2);
            } else {
                out +=
                    twoLetters ? std::string(kWeekdaysEn[wday]) : std::string(kWeekdaysEn[wday], 3);
            }
            break;
        case 'B':
            if (korean) {
                // A Korean month name is the number followed by the month suffix, for both B and
                // BB.
                out += std::to_string(mon + 1) + kMonthKo;
            } else {
                out += twoLetters ? std::string(kMonthsEn[mon]) : std::string(kMonthsEn[mon], 3);
            }
            break;
        case 'H':
            AppendNumber(out, t.tm_hour, twoLetters);
            break;
        case 'h':
            // Twelve-hour clock: hours 0 and 12 show 12, and hour 13 shows 1.
            AppendNumber(out, t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12, twoLetters);
            break;
        case 'm':
            AppendNumber(out, t.tm_min, twoLetters);
            break;
        case 's':
            AppendNumber(out, t.tm_sec, twoLetters);
            break;
        case 't':
            if (korean) {
                out += t.tm_hour < 12 ? kAmKo : kPmKo;
            } else {
                out += t.tm_hour < 12 ? "AM" : "PM";
            }
            break;
        default:
            break;
    }
}

bool IsFieldLetter(char c) {
    return std::strchr("YMDABHhmst", c) != nullptr;
}

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

std::string FormatClockPicture(std::string_view format, const std::tm& time) {
    std::string out;
    size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        // Measured before the run scan, so a trail byte equal to a field letter never starts a
        // field.
        const size_t charLength = platform::cp949::CharLength(format, i);
        if (charLength > 1) {
            // A double-byte character is a literal, whatever its trail byte looks like.
            out.append(format.substr(i, charLength));
            i += charLength;
            continue;
        }
        size_t run = 1;
        while (i + run < format.size() && format[i + run] == c) ++run;
        if (IsAsciiLetter(c)) {
            // Any unknown letter, or a run such as "hhh", makes the whole result empty rather than
            // a partial text.
            if (!IsFieldLetter(c) || run > 2) return {};
            AppendField(out, c, run == 2, time);
        } else {
            // The original format passed literal text through the C run-time's formatter,
            // where a percent sign had to be doubled; the text shows each sign once.
            out.append(run, c);
        }
        i += run;
    }
    return out;
}

std::string FormatClockCounter(std::string_view format, int64_t elapsed, int64_t start,
                               int64_t end) {
    // Counts down from start when end lies below it: start 300, end 0 and 10 seconds elapsed give
    // 290, which "m:ss" shows as "4:50".
    const int64_t value = end < start ? start - elapsed : start + elapsed;
    // The magnitude is formatted and the minus sign added afterwards, so start 5, end 0, 10
    // seconds elapsed and format "s" give "-5".
    const int64_t s = value < 0 ? -value : value;
    auto two = [](int64_t v) {
        std::string t = std::to_string(v);
        return t.size() < 2 ? "0" + t : t;
    };
    std::string text;
    if (format == "s") {
        text = std::to_string(s);
    } else if (format == "ss") {
        text = two(s);
    } else if (format == "m:ss") {
        text = std::to_string(s / 60) + ":" + two(s % 60);
    } else if (format == "mm:ss") {
        text = two(s / 60) + ":" + two(s % 60);
    } else if (format == "h:mm:ss") {
        text = std::to_string(s / 3600) + ":" + two(s / 60 % 60) + ":" + two(s % 60);
    } else if (format == "hh:mm:ss") {
        text = two(s / 3600) + ":" + two(s / 60 % 60) + ":" + two(s % 60);
    }
    // An unknown format stays empty, without a lone minus sign.
    if (value < 0 && !text.empty()) text.insert(text.begin(), '-');
    return text;
}

ClockPreset ClockPresetOf(int32_t preset) {
    static const char* const kFormats[kClockPresetCount] = {
        "hh:mm:ss", "h:mm:ss",  "hh:mm:ss tt", "h:mm:ss tt", "HH:mm:ss", "H:mm:ss", "mm:ss",
        "m:ss",     "hh:mm:ss", "h:mm:ss",     "mm:ss",      "m:ss",     "s"};
    // Presets above 7 are counters and presets 0 to 7 are times of day. A number outside 0..12
    // keeps its mode but gets no format, so a negative number is a time with an empty format.
    ClockPreset p{preset > 7 ? CLOCK_COUNTER : CLOCK_TIME, {}};
    if (preset >= 0 && preset < kClockPresetCount) p.format = kFormats[preset];
    return p;
}
