// SIGTERM, SIGINT and SIGHUP end the program as closing its windows does, so that it
// releases its boards, folders and locks.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <memory>

class CExitSignals : public QObject {
public:
    CExitSignals();
    ~CExitSignals() override;

    // A signal came. One that arrives while a start-up dialog runs its own event loop ends
    // that loop, not the program's, so start-up asks here before entering the main loop.
    static bool Requested();

private:
    std::unique_ptr<QSocketNotifier> m_notifier;
};
