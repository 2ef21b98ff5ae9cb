/*
 * Builds the census of overlay boards, either by opening the real boards or from a text setting
 * that simulates them. It also answers which boards are free outputs and which one is the preview
 * board. TakeBoardCensus opens each board index once and closes it again. A board that fails to
 * open still gets an entry with opened false, so entry positions match board indices.
 * ParseBoardSetting adds an opened entry only for each accepted trimova entry.
 */
#include "devices/board_census.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "boardaccess/trimova_board.h"

namespace {

// Exact, case-sensitive match; the position in kNames is the standard number, so "pal" gives 1.
bool ParseStandard(std::string_view text, int& standard) {
    static constexpr std::string_view kNames[] = {"ntsc", "pal", "hd"};
    for (int i = 0; i < 3; ++i)
        if (text == kNames[i]) {
            standard = i;
            return true;
        }
    return false;
}

// Strips spaces and tabs only, from both ends.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

int BoardCensus::FreeOutputCount() const {
    return static_cast<int>(OutputBoards().size());
}

// Later matches overwrite earlier ones, so the highest-indexed opened preview board wins.
int BoardCensus::PreviewIndex() const {
    int index = -1;
    for (int i = 0; i < Count(); ++i)
        if (boards[i].opened && boards[i].type == kPreviewBoardType) index = i;
    return index;
}

std::vector<int> BoardCensus::OutputBoards() const {
    std::vector<int> result;
    for (int i = 0; i < Count(); ++i)
        if (boards[i].opened && boards[i].type != kPreviewBoardType) result.push_back(i);
    return result;
}

BoardCensus ParseBoardSetting(std::string_view text) {
    BoardCensus census;
    while (!text.empty()) {
        const size_t comma = text.find(',');
        const std::string_view entry = Trim(text.substr(0, comma));
        // The entry after the last comma empties text, which ends the loop.
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        // Empty entries, such as those between ",,", are skipped without a report.
        if (entry.empty()) continue;
        const size_t colon = entry.find(':');
        const std::string_view type = entry.substr(0, colon);
        int standard = 0;
        const bool standardOk =
            colon != std::string_view::npos && ParseStandard(entry.substr(colon + 1), standard);
        // A well-formed qx710 entry is dropped without a report and gets no census entry.
        if (standardOk && type == "qx710") continue;  // the capture board has its own library
        if (!standardOk || (type != "trimova" && type != "trimova-preview")) {
            std::fprintf(stderr, "TOVIK_BOARDS: ignoring \"%.*s\"\n",
                         static_cast<int>(entry.size()), entry.data());
            continue;
        }
        BoardCensusEntry board;
        board.opened = true;
        board.standard = standard;
        // A preview entry gets the preview type whatever its standard; otherwise hd gives 16 and
        // ntsc or pal give 0. For example, "trimova:hd" gives type 16 and standard 2.
        board.type = type == "trimova-preview" ? kPreviewBoardType : standard == 2 ? 16 : 0;
        census.boards.push_back(board);
    }
    return census;
}

BoardCensus TakeBoardCensus() {
    BoardCensus census;
    const int count = TrimovaGetBoardCount();
    for (int i = 0; i < count; ++i) {
        BoardCensusEntry entry;
        CTrimovaBoard board;
        if (board.Open(i, nullptr)) {
            entry.opened = true;
            entry.type = board.m_nBoardType;
            // Standards above 2 are clamped to 2.
            entry.standard = std::min(board.GetVideoStandard(), 2);
            board.Close();
        }
        census.boards.push_back(entry);
    }
    return census;
}
