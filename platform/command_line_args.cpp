/*
 * Splits the program's arguments into one document to open and the first refused shell switch,
 * with no toolkit involved. IsShellSwitch decides two things: whether a '/' argument counts as a
 * switch, and whether a switch is recorded.
 */
#include "platform/command_line_args.h"

namespace platform {

namespace {

constexpr std::string_view kShellSwitches[] = {"Embedding", "Automation", "p",          "pt",
                                               "dde",       "Unregister", "Unregserver"};

char FoldAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    return true;
}

}  // namespace

bool IsShellSwitch(std::string_view name) {
    for (std::string_view known : kShellSwitches)
        if (SameNoCase(name, known)) return true;
    return false;
}

CommandLineArgs ParseCommandLineArgs(const std::vector<std::string>& arguments) {
    CommandLineArgs args;
    for (const std::string& argument : arguments) {
        // The name drops the first character, whatever it is, so "-pt" and "/pt" both give "pt". A
        // lone "-" is too short to be a dash switch and becomes the document. Example: {"-pt",
        // "a.hwp", "/tmp/b"} gives refusedSwitch "-pt" and fileName "a.hwp"; "/tmp/b" is not a
        // shell switch and comes after the document, so it is dropped.
        const std::string_view name = std::string_view(argument).substr(argument.empty() ? 0 : 1);
        const bool dash = argument.size() > 1 && argument[0] == '-';
        const bool slash = !argument.empty() && argument[0] == '/' && IsShellSwitch(name);
        if (dash || slash) {
            if (IsShellSwitch(name) && args.refusedSwitch.empty()) args.refusedSwitch = argument;
            continue;
        }
        if (!args.open) {
            args.open = true;
            args.fileName = argument;
        }
    }
    return args;
}

}  // namespace platform
