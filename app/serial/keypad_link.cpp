/*
 * Joins the keypad remote to a target window. Keys from the remote's reader thread are posted to
 * the target under a mutex, and the target's destroyed signal clears the target under the same
 * mutex. The single link is built on first use, attached to the run bar, and serves the bar as its
 * LCD.
 */
#include "app/serial/keypad_link.h"

#include <QMessageBox>
#include <QWidget>

#include "app/common/private_message.h"
#include "app/onair/run_bar.h"

CKeypadLink::~CKeypadLink() {
    // The remote stops notifying this link before the target and its destroyed connection are
    // dropped.
    m_remote.SetNotifyWindow(nullptr);
    SetTarget(nullptr);
}

void CKeypadLink::SetTarget(QObject* target) {
    std::lock_guard<std::mutex> lock(m_lock);
    // The previous target's destroyed connection is cut so that it cannot later clear a newer
    // target.
    QObject::disconnect(m_destroyed);
    m_target = target;
    if (target)
        m_destroyed = QObject::connect(target, &QObject::destroyed, [this] {
            std::lock_guard<std::mutex> inner(m_lock);
            m_target = nullptr;
        });
}

void CKeypadLink::OnKeypadKey(int virtualKey) {
    // Posting is safe from any thread; the lock keeps the target alive meanwhile.
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_target) PostPrivateMessage(m_target, WM_USER_KEY, virtualKey, 0);
}

CKeypadLink& KeypadLink() {
    static CKeypadLink link(g_keypadRemote);
    return link;
}

void AttachKeypad(CRunBar* bar) {
    CKeypadLink& link = KeypadLink();
    link.SetTarget(bar);
    if (bar) bar->SetKeypadDisplay(&link);
    g_keypadRemote.SetNotifyWindow(bar ? &link : nullptr);
}

bool ConnectKeypad(int port, QWidget* parent) {
    g_keypadRemote.Disconnect();
    if (port <= 0) return false;
    // The setting counts ports from 1 and the remote from 0: port 3 opens index 2.
    g_keypadRemote.SetPort(port - 1);
    std::string error;
    if (g_keypadRemote.Connect(&error)) return true;
    QMessageBox::warning(parent, QStringLiteral("Miravelltone Tovik"),
                         QStringLiteral("The keypad remote cannot be connected to COM%1.\n%2")
                             .arg(port)
                             .arg(QString::fromStdString(error)));
    return false;
}
