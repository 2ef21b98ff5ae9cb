// Joins the keypad remote to the on-air bar: the bar writes the LCD through it, and the
// remote's keys arrive at the bar as WM_USER+111. Also connects the remote to the port the
// settings name, reporting a failure to the operator.
#pragma once

#include <QObject>
#include <mutex>

#include "app/onair/keypad_display.h"
#include "playout/keypad_remote.h"

class CRunBar;
class QWidget;

class CKeypadLink final : public IKeypadDisplay, public IKeypadListener {
public:
    explicit CKeypadLink(CKeypadRemote& remote) : m_remote(remote) {}
    ~CKeypadLink() override;

    // The window that receives the keys (null: keys are dropped).
    void SetTarget(QObject* target);

    bool IsConnected() const override { return m_remote.IsConnected(); }
    void ClearDisplay() override { m_remote.ClearDisplay(); }
    void SetCursor(int column, int row) override { m_remote.SetCursor(column, row); }
    void PrintText(const std::string& text) override { m_remote.PrintText(text); }
    void PrintNumber(int number) override { m_remote.PrintNumber(number, 0); }
    void CursorOn() override { m_remote.CursorOn(); }
    void CursorOff() override { m_remote.CursorOff(); }

    // On the remote's reader thread.
    void OnKeypadKey(int virtualKey) override;

private:
    CKeypadRemote& m_remote;
    std::mutex m_lock;
    QObject* m_target = nullptr;
    QMetaObject::Connection m_destroyed;
};

// The link of the program's keypad remote.
CKeypadLink& KeypadLink();

// Gives `bar` the keypad's display and keys.
void AttachKeypad(CRunBar* bar);

// Disconnects the keypad and, for a "Remote Controller" port above 0, connects it to port
// index port - 1; a port that cannot be opened is reported in a message box.
bool ConnectKeypad(int port, QWidget* parent);
