/*
 * Converts Qt's arguments to UTF-8 strings for the platform parser and maps its result onto
 * CCommandLineInfo. An opened file's name is made absolute against the start folder.
 */
#include "app/startup/command_line.h"

#include <QDir>
#include <string>
#include <vector>

#include "platform/command_line_args.h"

CCommandLineInfo ParseCommandLine(const QStringList& arguments, const QString& startFolder) {
    std::vector<std::string> utf8;
    for (const QString& argument : arguments) utf8.push_back(argument.toStdString());
    const platform::CommandLineArgs args = platform::ParseCommandLineArgs(utf8);
    CCommandLineInfo info;
    if (args.open) {
        info.shellCommand = CCommandLineInfo::FileOpen;
        // Start-up enters the program's folder later: a relative name means the start folder.
        const QString name = QString::fromStdString(args.fileName);
        // For example, start folder /home/op and name shows/../a.vxl give /home/op/a.vxl; an
        // absolute name passes through absoluteFilePath unchanged.
        info.fileName = startFolder.isEmpty()
                            ? name
                            : QDir::cleanPath(QDir(startFolder).absoluteFilePath(name));
    }
    info.refusedSwitch = QString::fromStdString(args.refusedSwitch);
    return info;
}
