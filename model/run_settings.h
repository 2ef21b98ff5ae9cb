// How a run plays a document: play mode, page range, repeats.
#pragma once

#include <cstdint>

namespace platform {
class FwArchive;
}

enum PlayMode : int32_t {
    PLAY_MANUAL_IN_OUT = 0,
    PLAY_MANUAL_IN = 1,
    PLAY_AUTO_IN_OUT = 2,
    PLAY_AUTO_IN = 3,
    PLAY_CUT_IN_OUT = 4,
    PLAY_CUT_IN = 5,
};

struct RunSettings {
    static constexpr int32_t kMaxRepeat = 100;  // repeats without end
    static constexpr int32_t kMaxDelay = 999;   // tenths of a second

    int32_t mode = PLAY_MANUAL_IN_OUT;
    int32_t start = 0;  // page indexes
    int32_t end = 0;
    int32_t repeat = 1;
    int32_t delay = 0;  // tenths of a second between passes

    // Five int32 in the order above; a negative start page reads as 0.
    void Serialize(platform::FwArchive& ar);
    // Brings every value into what the run settings page allows for a document of that many
    // pages: mode 0..5 (else 0), 0 <= start <= end <= pages - 1 (0 without pages),
    // repeat 1..100, delay 0..999.
    void Clamp(int pageCount);

    bool operator==(const RunSettings&) const = default;
};
