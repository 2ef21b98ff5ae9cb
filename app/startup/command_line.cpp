#include "app/startup/command_line.h"

#include <string>
#include <vector>

#include "platform/command_line_args.h"

CCommandLineInfo ParseCommandLine(const QStringList& arguments) {
    std::vector<std::string> utf8;
    for (const QString& argument : arguments) utf8.push_back(argument.toStdString());
    const platform::CommandLineArgs args = platform::ParseCommandLineArgs(utf8);
    CCommandLineInfo info;
    if (args.open) {
        info.shellCommand = CCommandLineInfo::FileOpen;
        info.fileName = QString::fromStdString(args.fileName);
    }
    info.refusedSwitch = QString::fromStdString(args.refusedSwitch);
    return info;
}
