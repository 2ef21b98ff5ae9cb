/*
 * Writes and reads the five run values in a fixed order, and pulls each into the range the run
 * settings page allows for a document.
 */
#include "model/run_settings.h"

#include <algorithm>

#include "platform/fw_archive.h"

void RunSettings::Serialize(platform::FwArchive& ar) {
    if (ar.IsStoring()) {
        for (int32_t v : {mode, start, end, repeat, delay}) ar.WriteInt(v);
        return;
    }
    RunSettings read;
    for (int32_t* v : {&read.mode, &read.start, &read.end, &read.repeat, &read.delay})
        *v = ar.ReadInt();
    if (read.start < 0) read.start = 0;
    *this = read;
}

void RunSettings::Clamp(int pageCount) {
    if (mode < PLAY_MANUAL_IN_OUT || mode > PLAY_CUT_IN) mode = PLAY_MANUAL_IN_OUT;
    const int32_t last = std::max(pageCount - 1, 0);
    // End is clamped first so that start can then be held at or below it; with 0 pages, both
    // become 0.
    end = std::clamp(end, 0, last);
    start = std::clamp(start, 0, end);
    repeat = std::clamp(repeat, 1, kMaxRepeat);
    delay = std::clamp(delay, 0, kMaxDelay);
}
