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

private:
    std::unique_ptr<QSocketNotifier> m_notifier;
};
