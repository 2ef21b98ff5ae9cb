// The video input and output settings dialog of the capture board: a view over a working
// copy (CQX710SettingsCore) that sends every change to the board as the operator makes it.
#pragma once

#include <QDialog>
#include <map>

#include "boardlib/qx710_settings_core.h"

class QLabel;
class QLineEdit;

class CQX710SettingsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CQX710SettingsDlg(CQX710SettingsCore& core, QWidget* parent = nullptr);
    // The control with a dialog id; null for ids the dialog does not have.
    QWidget* Control(int id) const;

private:
    void Build();
    void Refresh();
    QWidget* Radio(int id, const QString& text);
    QWidget* Check(int id, const QString& text);
    QWidget* Bar(int id, int displayId);
    QWidget* KeyPhase(int id, int displayId);
    QLabel* Display(int id);

    CQX710SettingsCore& m_core;
    std::map<int, QWidget*> m_controls;
    std::map<int, int> m_displayOf;  // bar or slider id -> display id
    bool m_refreshing = false;
};

// Runs the dialog modally; true when it closed with OK.
bool RunQX710SettingsDialog(CQX710SettingsCore& core);
// True when the calling program runs a window system the dialogs can use.
bool CanShowQX710Dialogs();
// Sends the library's messages to message boxes where there is a window system.
void InstallQX710MessageBoxes();
