#include "app/onair/keypad_display.h"

std::string KeypadCaptionRow(const std::string& line) {
    std::string row = ">";
    for (char c : line) {
        if (c == '\r' || row.size() >= IKeypadDisplay::kColumns) break;
        const auto byte = static_cast<unsigned char>(c);
        row += byte >= 0x20 && byte < 0x7F ? c : ' ';
    }
    row.resize(IKeypadDisplay::kColumns, ' ');
    return row;
}
