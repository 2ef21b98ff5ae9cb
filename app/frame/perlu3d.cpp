/*
 * Reads the 3D program's folder from the settings at each call, derives the program's path from
 * it, checks that path is an executable file, and starts the program detached with a fixed
 * argument.
 */
#include "app/frame/perlu3d.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <cerrno>

#include "app/startup/qsettings_store.h"

namespace {

QString ProgramPath() {
    const QString folder = Perlu3DFolder();
    // A missing setting gives an empty path, so the program is reported as not installed instead
    // of a bare file name being tested.
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QLatin1String(kPerlu3DProgram));
}

}  // namespace

QString Perlu3DFolder() {
    QSettings settings(kSettingsOrganization, kSettingsApplication);
    return settings.value(QStringLiteral("Perlu3DPath")).toString();
}

bool IsPerlu3DInstalled() {
    const QString path = ProgramPath();
    if (path.isEmpty()) return false;
    const QFileInfo program(path);
    return program.isFile() && program.isExecutable();
}

QStringList Perlu3DArguments() {
    return {QStringLiteral("/MiravelltoneTovik")};
}

int LaunchPerlu3D() {
    if (!IsPerlu3DInstalled()) return ENOENT;
    QProcess process;
    process.setProgram(ProgramPath());
    process.setArguments(Perlu3DArguments());
    process.setWorkingDirectory(Perlu3DFolder());
    // The started program reads its input from the null device.
    process.setStandardInputFile(QProcess::nullDevice());
    // 0 on success, ENOEXEC when the process cannot be started.
    return process.startDetached() ? 0 : ENOEXEC;
}
