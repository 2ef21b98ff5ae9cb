// When the display goes away (the X server ends, the Wayland compositor dies) Qt says so
// and calls exit(1) from whatever event loop runs, a question's as often as the program's.
// exit() would run the destructors of static objects while the stack still holds the
// application, the main window and the open dialog, and leave the temporary folder behind.
// While this object lives the program ends at Qt's message instead: `release` frees what
// would outlast the process, and the process ends with Qt's exit code and no destructors.
// One lives at a time.
#pragma once

#include <QString>
#include <functional>

class CDisplayLossExit {
public:
    explicit CDisplayLossExit(std::function<void()> release);
    ~CDisplayLossExit();
    CDisplayLossExit(const CDisplayLossExit&) = delete;
    CDisplayLossExit& operator=(const CDisplayLossExit&) = delete;

    // Whether a message of Qt's says that the display connection has broken.
    static bool SaysDisplayLost(const QString& message);

private:
    static void OnMessage(QtMsgType type, const QMessageLogContext& context,
                          const QString& message);
    [[noreturn]] void End();

    std::function<void()> m_release;
};
