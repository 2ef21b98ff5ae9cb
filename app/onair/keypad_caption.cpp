#include "app/onair/keypad_display.h"

#include "platform/cp949.h"
#include "playout/keypad_remote.h"

std::string KeypadCaptionRow(const std::string& line) {
    const std::string shown = KeypadDisplayBytes(line.substr(0, line.find('\r')));
    std::string row = ">";
    for (size_t i = 0; i < shown.size();) {
        const size_t length = platform::cp949::CharLength(shown, i);
        // A character the row has no room for whole is left out: half of one would show
        // as some other character.
        if (row.size() + length > IKeypadDisplay::kColumns) break;
        row.append(shown, i, length);
        i += length;
    }
    row.resize(IKeypadDisplay::kColumns, ' ');
    return row;
}
