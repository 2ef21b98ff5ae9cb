#include "app/startup/command_line.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLine, DocumentsAndShellSwitches) {
    struct Case {
        QStringList arguments;
        CCommandLineInfo::ShellCommand command;
        QString fileName;
        QString refused;
    };
    const Case cases[] = {
        {{}, CCommandLineInfo::FileNew, {}, {}},
        {{"/home/on air/뉴스.kvd"}, CCommandLineInfo::FileOpen, "/home/on air/뉴스.kvd", {}},
        {{"a.kvd", "b.kvd"}, CCommandLineInfo::FileOpen, "a.kvd", {}},
        {{"/Embedding"}, CCommandLineInfo::FileNew, {}, "/Embedding"},
        {{"-AUTOMATION", "x.kvd"}, CCommandLineInfo::FileOpen, "x.kvd", "-AUTOMATION"},
        {{"/pt", "x.kvd", "printer"}, CCommandLineInfo::FileOpen, "x.kvd", "/pt"},
        {{"-unregserver"}, CCommandLineInfo::FileNew, {}, "-unregserver"},
        // Absolute paths that look like a switch name only at their start stay paths.
        {{"/p/doc.kvd"}, CCommandLineInfo::FileOpen, "/p/doc.kvd", {}},
        {{"/dde2"}, CCommandLineInfo::FileOpen, "/dde2", {}},
        // Unknown switches are ignored.
        {{"-verbose", "doc.kvd"}, CCommandLineInfo::FileOpen, "doc.kvd", {}},
        {{"-"}, CCommandLineInfo::FileOpen, "-", {}},
    };
    for (const Case& c : cases) {
        const CCommandLineInfo info = ParseCommandLine(c.arguments);
        EXPECT_EQ(info.shellCommand, c.command) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(info.fileName, c.fileName) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(info.refusedSwitch, c.refused) << c.arguments.join(' ').toStdString();
    }
}

// Start-up enters the program's folder before the document is opened: a relative name is
// made whole against the folder the program was started in.
TEST(CommandLine, RelativeDocumentsAreTakenFromTheStartFolder) {
    const struct {
        QString argument, fileName;
    } cases[] = {
        {"shows/evening.kvd", "/home/op/desk/shows/evening.kvd"},
        {"./뉴스.kvd", "/home/op/desk/뉴스.kvd"},
        {"../late.kvd", "/home/op/late.kvd"},
        {"/srv/on air/a.kvd", "/srv/on air/a.kvd"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseCommandLine({c.argument}, "/home/op/desk").fileName, c.fileName)
            << c.argument.toStdString();
}

}  // namespace
