// Which overlay boards the machine has and which of them this instance could open.
#pragma once

#include <string_view>
#include <vector>

inline constexpr int kPreviewBoardType = 48;  // the NTSC preview board

struct BoardCensusEntry {
    bool opened = false;  // false when another instance uses it or it fails to open
    int type = 0;         // board-type byte: 0 analog, 16 HD, 32 digital, 48 NTSC preview
    int standard = 0;     // 0 NTSC, 1 PAL, 2 HD
};

struct BoardCensus {
    std::vector<BoardCensusEntry> boards;  // by board index

    int Count() const { return static_cast<int>(boards.size()); }
    // Boards that opened and are not of the preview type.
    int FreeOutputCount() const;
    // The last preview board that opened, -1 when none did.
    int PreviewIndex() const;
    // Indices of the boards that opened and are not preview boards, in index order.
    std::vector<int> OutputBoards() const;
};

// Counts the overlay boards and opens each once to read its type and video standard.
BoardCensus TakeBoardCensus();

// The simulated-board setting: comma-separated "<type>:<standard>" entries where type is
// trimova, trimova-preview or qx710 (a capture board, which is not an overlay board) and
// standard is ntsc, pal or hd. Entries that do not parse are reported on standard error
// and left out.
BoardCensus ParseBoardSetting(std::string_view text);
