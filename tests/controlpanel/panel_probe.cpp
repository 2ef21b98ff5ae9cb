// Holds a board from a second process: "overlay <index> <ms>" or "capture <index> <ms>".
// Prints the open result, keeps the board for the time given, then closes it.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "boardaccess/trimova_board.h"
#include "boardlib/QX710Lib.h"

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    const int index = std::atoi(argv[2]);
    const auto hold = std::chrono::milliseconds(std::atoi(argv[3]));
    if (std::strcmp(argv[1], "overlay") == 0) {
        CTrimovaBoard board;
        int error = -1;
        std::printf("%d\n", board.Open(index, &error));
        std::fflush(stdout);
        std::this_thread::sleep_for(hold);
        board.Close();
    } else {
        const int r = QX710_Open(index, 1);
        std::printf("%d\n", r);
        std::fflush(stdout);
        std::this_thread::sleep_for(hold);
        if (r == 0) QX710_Close(index);
    }
    return 0;
}
