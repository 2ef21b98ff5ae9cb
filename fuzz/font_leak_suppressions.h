// For targets that reach text through the installed faces: fontconfig keeps blocks of its
// parsed configuration until exit, which are not our leaks. Included by the target's one
// source file.
#pragma once

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
