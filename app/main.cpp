// Entry point of the program.
#include "app/startup/program_main.h"

int main(int argc, char** argv) {
    return ProgramMain(argc, argv);
}
