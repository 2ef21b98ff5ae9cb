/*
 * Builds the application and rejects shell switches with exit code 2. It then builds the globals
 * and signal handling and runs start-up with signals in start-up mode. The event loop runs only
 * when start-up succeeded and no exit signal came meanwhile, and ExitInstance gives the exit code.
 */
#include "app/startup/program_main.h"

#include <QApplication>
#include <QDir>
#include <cstdio>

#include "app/startup/command_line.h"
#include "app/startup/exit_signals.h"
#include "app/startup/program_globals.h"
#include "app/startup/qsettings_store.h"
#include "platform/process_signals.h"

int ProgramMain(int argc, char** argv, const std::function<void()>& beforeStart) {
    platform::IgnoreFileSizeSignal();
    // Taken first: start-up moves into the program's folder.
    const QString startFolder = QDir::currentPath();
    QApplication application(argc, argv);
    QApplication::setOrganizationName(kSettingsOrganization);
    QApplication::setApplicationName(kSettingsApplication);
    if (beforeStart) beforeStart();

    const CCommandLineInfo commandLine =
        ParseCommandLine(QApplication::arguments().mid(1), startFolder);
    if (!commandLine.refusedSwitch.isEmpty()) {
        // Embedding, automation, DDE and printing through the shell do not exist here.
        std::fprintf(stderr, "Miravelltone Tovik: %s is not supported on this system\n",
                     commandLine.refusedSwitch.toLocal8Bit().constData());
        return 2;
    }

    CProgramGlobals globals;
    CExitSignals exitSignals;
    CVexalApp& app = globals.App();
    exitSignals.SetStartingUp(true);
    const bool started = app.InitInstance(commandLine);
    exitSignals.SetStartingUp(false);
    // A signal during start-up may have ended only a dialog's own loop; entering exec then would
    // leave the program running after the request.
    if (started && !CExitSignals::Requested()) QApplication::exec();
    return app.ExitInstance();
}
