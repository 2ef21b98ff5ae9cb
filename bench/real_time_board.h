// One simulated NTSC overlay board that runs on its own field clock, as the benchmarks that
// play onto a board use it: no bus settling waits, its EEPROM and lock names their own.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/drivers/sim_config.h"

namespace bench {

inline platform::drivers::SimDriverConfig RealTimeBoard(const std::filesystem::path& home,
                                                        const std::string& name) {
    platform::drivers::SimDriverConfig config;
    config.lockPrefix = name + "-" + std::to_string(::getpid()) + "-board";
    platform::drivers::SimBoardEntry entry;
    entry.overlay.realTiming = false;
    entry.overlay.manualVSync = false;
    entry.overlay.eepromFile = home / "eeprom";
    config.boards.push_back(entry);
    return config;
}

}  // namespace bench
