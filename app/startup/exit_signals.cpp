#include "app/startup/exit_signals.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <atomic>
#include <csignal>

#include "app/frame/app_context.h"
#include "app/frame/main_frame.h"

namespace {

int g_signalSockets[2] = {-1, -1};
std::atomic<bool> g_exitRequested{false};
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Cancels the dialog once its own event loop runs: a question whose box has no close
// button ignores closeAllWindows.
void RejectSoon(QDialog* dialog) {
    QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
}

// Turns away every dialog as it shows, so that the questions after the first one do not
// wait for an answer either.
class CDialogRefusal : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isWindow())
                RejectSoon(dialog);
        return false;
    }
};

void OnSignal(int) {
    // Only async-signal-safe work here: the GUI thread picks the byte up.
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalSockets[0], &byte, 1);
}

}  // namespace

CExitSignals::CExitSignals() {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalSockets) != 0) return;
    m_notifier = std::make_unique<QSocketNotifier>(g_signalSockets[1], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] {
        char byte;
        [[maybe_unused]] const ssize_t n = ::read(g_signalSockets[1], &byte, 1);
        g_exitRequested.store(true);
        if (m_startingUp) {
            RefuseDialogs();
            QApplication::closeAllWindows();
            QCoreApplication::quit();
            return;
        }
        CloseMainWindow();
    });
    // A dialog that stands when a signal comes is left to the operator; the main window is
    // asked once it has gone.
    m_waitForDialog.setSingleShot(true);
    m_waitForDialog.setInterval(100);
    connect(&m_waitForDialog, &QTimer::timeout, this, &CExitSignals::CloseMainWindow);
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals) ::sigaction(signal, &action, nullptr);
}

bool CExitSignals::Requested() {
    return g_exitRequested.load();
}

void CExitSignals::CloseMainWindow() {
    // Its questions stand already, whether a signal or the operator closed it: their
    // answers answer this signal too.
    CMainFrame* frame = g_appContext.GetMainFrame();
    if (m_closing || (frame && frame->IsAskingToClose())) return;
    if (!frame || !frame->isVisible()) {
        QCoreApplication::quit();
        return;
    }
    // Its close box does nothing under a modal dialog either.
    if (QApplication::activeModalWidget()) {
        m_waitForDialog.start();
        return;
    }
    // Only the main window decides: Qt's quit would offer the close to every window in
    // no set order, and the monitor or the preview would go before the questions, or
    // turn the quit down before the main window is asked. Once it has closed, it ends the
    // program and the other windows go with it.
    m_closing = true;
    frame->close();
    m_closing = false;
}

void CExitSignals::RefuseDialogs() {
    if (m_refusal) return;
    m_refusal = std::make_unique<CDialogRefusal>();
    qApp->installEventFilter(m_refusal.get());
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible())
            RejectSoon(dialog);
}

CExitSignals::~CExitSignals() {
    for (int signal : kSignals) std::signal(signal, SIG_DFL);
    m_notifier.reset();
    for (int& fd : g_signalSockets) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}
