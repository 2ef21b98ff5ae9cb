// The external 3D titling program: whether it is installed, and starting it. Its folder is
// the setting "Perlu3DPath"; the program file in it is "Perlu3D". Nothing in the editor calls
// these yet.
#pragma once

#include <QString>
#include <QStringList>

inline constexpr const char* kPerlu3DProgram = "Perlu3D";

// The folder of the 3D program, empty when the setting is missing.
QString Perlu3DFolder();
bool IsPerlu3DInstalled();
// The argument the 3D program is started with: it names the version of this program.
QStringList Perlu3DArguments();
// Starts the 3D program in its folder, never through a shell: 0, or ENOENT when it is not
// installed, or the error of starting it.
int LaunchPerlu3D();
