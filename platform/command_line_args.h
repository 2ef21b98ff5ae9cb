// The program's command line without any toolkit: a document to open, or nothing for a new
// document, and the first of the shell's switches that this system cannot serve.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct CommandLineArgs {
    bool open = false;          // a document was named
    std::string fileName;       // the document, when `open`
    std::string refusedSwitch;  // empty when none came
};

// The shell's embedding, automation, printing, DDE and unregistration switch names.
bool IsShellSwitch(std::string_view name);

// `arguments` without the program name. A switch starts with '-', or with '/' when it is
// one of the shell's switch names (so that absolute paths stay paths); case does not matter.
// Unknown switches are ignored; the first other argument is the document.
CommandLineArgs ParseCommandLineArgs(const std::vector<std::string>& arguments);

}  // namespace platform
