/*
 * Turns a board setting such as "trimova:pal, qx710" into board entries: each comma-separated
 * entry is trimmed, split at its first colon into type and standard, and kept only when both are
 * known. That example gives a PAL overlay board of type byte 0 and an NTSC capture board.
 */
#include "platform/drivers/sim_config.h"

#include <cstdlib>

namespace platform::drivers {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::optional<int> ParseStandard(std::string_view s) {
    // A missing or empty standard counts as NTSC.
    if (s.empty() || s == "ntsc") return 0;
    if (s == "pal") return 1;
    if (s == "hd") return 2;
    return std::nullopt;
}

}  // namespace

SimDriverConfig ParseBoardSetting(std::string_view setting) {
    SimDriverConfig config;
    while (!setting.empty()) {
        size_t comma = setting.find(',');
        std::string_view entry = Trim(setting.substr(0, comma));
        setting = comma == std::string_view::npos ? std::string_view{} : setting.substr(comma + 1);
        size_t colon = entry.find(':');
        std::string_view type = Trim(entry.substr(0, colon));
        std::optional<int> standard =
            ParseStandard(colon == std::string_view::npos ? "" : Trim(entry.substr(colon + 1)));
        // An unknown standard, like an unknown type below, drops just that entry, and parsing goes
        // on with the next.
        if (!standard) continue;
        SimBoardEntry board;
        board.standard = *standard;
        if (type == "trimova" || type == "trimova-preview") {
            board.overlay.standard = *standard;
            // An HD standard needs the HD board; the preview board is NTSC only.
            board.overlay.typeByte = type == "trimova-preview" ? 48 : (*standard == 2 ? 16 : 0);
        } else if (type == "qx710") {
            board.family = BoardFamily::Capture;
        } else {
            continue;
        }
        config.boards.push_back(board);
    }
    return config;
}

}  // namespace platform::drivers
