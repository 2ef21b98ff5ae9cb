#include "app/startup/program_main.h"

#include <QApplication>
#include <cstdio>

#include "app/startup/command_line.h"
#include "app/startup/exit_signals.h"
#include "app/startup/program_globals.h"
#include "app/startup/qsettings_store.h"
#include "platform/process_signals.h"

int ProgramMain(int argc, char** argv, const std::function<void()>& beforeStart) {
    platform::IgnoreFileSizeSignal();
    QApplication application(argc, argv);
    QApplication::setOrganizationName(kSettingsOrganization);
    QApplication::setApplicationName(kSettingsApplication);
    if (beforeStart) beforeStart();

    const CCommandLineInfo commandLine = ParseCommandLine(QApplication::arguments().mid(1));
    if (!commandLine.refusedSwitch.isEmpty()) {
        // Embedding, automation, DDE and printing through the shell do not exist here.
        std::fprintf(stderr, "Miravelltone Tovik: %s is not supported on this system\n",
                     commandLine.refusedSwitch.toLocal8Bit().constData());
        return 2;
    }

    CProgramGlobals globals;
    CExitSignals exitSignals;
    CVexalApp& app = globals.App();
    if (app.InitInstance(commandLine) && !CExitSignals::Requested()) QApplication::exec();
    return app.ExitInstance();
}
