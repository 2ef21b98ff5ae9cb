#include "app/startup/display_loss_exit.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

// What Qt's platform plugins say right before they call exit(1).
constexpr const char* kLostDisplayMessages[] = {
    "The X11 connection broke",
    "The Wayland connection broke",
    "The Wayland connection experienced a fatal error",
};
constexpr int kQtExitCode = 1;

std::atomic<CDisplayLossExit*> g_active{nullptr};
std::atomic<bool> g_ending{false};
std::atomic<QtMessageHandler> g_previousHandler{nullptr};

void PassOn(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (const QtMessageHandler previous = g_previousHandler.load()) {
        previous(type, context, message);
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

bool OnGuiThread() {
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

}  // namespace

void CDisplayLossExit::OnMessage(QtMsgType type, const QMessageLogContext& context,
                                 const QString& message) {
    PassOn(type, context, message);
    // The plugins report it from the GUI thread's event processing, where nothing else of
    // the program runs meanwhile; stopping the workers from another thread could wait on
    // that very thread.
    CDisplayLossExit* active = g_active.load();
    if (active && OnGuiThread() && SaysDisplayLost(message) && !g_ending.exchange(true))
        active->End();
}

void CDisplayLossExit::End() {
    if (m_release) m_release();
    std::fflush(nullptr);
    std::_Exit(kQtExitCode);
}

CDisplayLossExit::CDisplayLossExit(std::function<void()> release) : m_release(std::move(release)) {
    g_previousHandler.store(qInstallMessageHandler(OnMessage));
    g_active.store(this);
}

CDisplayLossExit::~CDisplayLossExit() {
    g_active.store(nullptr);
    qInstallMessageHandler(g_previousHandler.exchange(nullptr));
}

bool CDisplayLossExit::SaysDisplayLost(const QString& message) {
    for (const char* text : kLostDisplayMessages)
        if (message.startsWith(QLatin1String(text))) return true;
    return false;
}
