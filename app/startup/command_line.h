// The program's command line: a document to open, or nothing for a new document. The
// shell's embedding, automation, printing, DDE and unregistration switches have no
// counterpart here and are refused.
#pragma once

#include <QString>
#include <QStringList>

struct CCommandLineInfo {
    enum ShellCommand { FileNew, FileOpen };
    ShellCommand shellCommand = FileNew;
    QString fileName;
    QString refusedSwitch;  // the first switch of the shell that this system cannot serve
};

// `arguments` without the program name. A switch starts with '-', or with '/' when it is
// one of the shell's switch names (so that absolute paths stay paths); case does not matter.
// Unknown switches are ignored; the first other argument is the document, made whole against
// `startFolder`, the folder the program was started in (as given, when that is empty).
CCommandLineInfo ParseCommandLine(const QStringList& arguments, const QString& startFolder = {});
