// SIGTERM, SIGINT and SIGHUP end the program as closing its windows does, so that it
// releases its boards, folders and locks.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <memory>

class CExitSignals : public QObject {
public:
    CExitSignals();
    ~CExitSignals() override;

    // A signal came. One that arrives while a start-up dialog runs its own event loop ends
    // that loop, not the program's, so start-up asks here before entering the main loop.
    static bool Requested();
    // While the program starts, a signal also turns away every question and chooser, open
    // or still to come, as nobody may be there to answer them. Otherwise it closes the
    // main window as its close box does, questions included; a Cancel leaves every window
    // open, and the next signal asks again.
    void SetStartingUp(bool startingUp) { m_startingUp = startingUp; }

private:
    void CloseMainWindow();
    void RefuseDialogs();

    std::unique_ptr<QSocketNotifier> m_notifier;
    std::unique_ptr<QObject> m_refusal;
    QTimer m_waitForDialog;
    bool m_startingUp = false;
    bool m_closing = false;
};
