#include "app/startup/exit_signals.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <atomic>
#include <csignal>

namespace {

int g_signalSockets[2] = {-1, -1};
std::atomic<bool> g_exitRequested{false};
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

void OnSignal(int) {
    // Only async-signal-safe work here: the GUI thread picks the byte up.
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalSockets[0], &byte, 1);
}

}  // namespace

CExitSignals::CExitSignals() {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalSockets) != 0) return;
    m_notifier = std::make_unique<QSocketNotifier>(g_signalSockets[1], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [] {
        char byte;
        [[maybe_unused]] const ssize_t n = ::read(g_signalSockets[1], &byte, 1);
        g_exitRequested.store(true);
        QApplication::closeAllWindows();
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals) ::sigaction(signal, &action, nullptr);
}

bool CExitSignals::Requested() {
    return g_exitRequested.load();
}

CExitSignals::~CExitSignals() {
    for (int signal : kSignals) std::signal(signal, SIG_DFL);
    m_notifier.reset();
    for (int& fd : g_signalSockets) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}
