// For targets that reach text. fontconfig knows one face, the committed test font, set up
// before the first input: a search of the machine's installed faces for every character a
// face lacks would take most of the run, and what a run finds would depend on the machine.
// The readers still reach every path: faces are enumerated, matched and searched as always.
// Included by the target's one source file.
#pragma once

#include <fontconfig/fontconfig.h>

#include <cstdlib>

// fontconfig keeps blocks of its parsed configuration until exit, which are not our leaks.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    FcConfig* config = FcConfigCreate();
    if (!config ||
        !FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(TOVIK_FUZZ_FONT)) ||
        !FcConfigSetCurrent(config))
        std::abort();
    return 0;
}
