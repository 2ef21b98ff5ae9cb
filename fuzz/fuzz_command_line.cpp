// Arbitrary arguments (split at zero bytes) as the program's command line: the document and
// the refused switch are arguments as given, and a refused switch is one of the shell's.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/command_line_args.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> arguments(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            arguments.emplace_back();
        else
            arguments.back().push_back(static_cast<char>(data[i]));
    }
    const platform::CommandLineArgs args = platform::ParseCommandLineArgs(arguments);
    bool fileSeen = !args.open, switchSeen = args.refusedSwitch.empty();
    for (const std::string& a : arguments) {
        fileSeen = fileSeen || a == args.fileName;
        switchSeen = switchSeen || a == args.refusedSwitch;
    }
    if (!fileSeen || !switchSeen) std::abort();
    if (args.open && args.fileName.size() > 1 && args.fileName[0] == '-') std::abort();
    if (!args.open && !args.fileName.empty()) std::abort();
    if (!args.refusedSwitch.empty() &&
        (!platform::IsShellSwitch(std::string_view(args.refusedSwitch).substr(1)) ||
         (args.refusedSwitch[0] != '-' && args.refusedSwitch[0] != '/')))
        std::abort();
    // The first argument that is no switch is the document.
    for (const std::string& a : arguments) {
        const bool isSwitch = (a.size() > 1 && a[0] == '-') ||
                              (!a.empty() && a[0] == '/' && platform::IsShellSwitch(a.substr(1)));
        if (isSwitch) continue;
        if (!args.open || a != args.fileName) std::abort();
        break;
    }
    return 0;
}
