// The program from its first line to its exit code, for main() and for tools that start the
// program in-process (the start-up benchmark's probe).
#pragma once

#include <functional>

// `beforeStart` runs once the application object exists, before anything of the program.
int ProgramMain(int argc, char** argv, const std::function<void()>& beforeStart = {});
