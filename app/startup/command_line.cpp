#include "app/startup/command_line.h"

namespace {

const char* const kShellSwitches[] = {"Embedding", "Automation", "p",          "pt",
                                      "dde",       "Unregister", "Unregserver"};

bool IsShellSwitch(const QString& name) {
    for (const char* known : kShellSwitches)
        if (name.compare(QLatin1String(known), Qt::CaseInsensitive) == 0) return true;
    return false;
}

}  // namespace

CCommandLineInfo ParseCommandLine(const QStringList& arguments) {
    CCommandLineInfo info;
    for (const QString& argument : arguments) {
        const bool dash = argument.startsWith('-') && argument.size() > 1;
        const bool slash = argument.startsWith('/') && IsShellSwitch(argument.mid(1));
        if (dash || slash) {
            if (IsShellSwitch(argument.mid(1)) && info.refusedSwitch.isEmpty())
                info.refusedSwitch = argument;
            continue;
        }
        if (info.shellCommand == CCommandLineInfo::FileNew) {
            info.shellCommand = CCommandLineInfo::FileOpen;
            info.fileName = argument;
        }
    }
    return info;
}
