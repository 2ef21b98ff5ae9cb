// The control panel's dialog for a capture board: the board library stays in configuration
// mode while it is open; OK keeps the settings and the 0 IRE choice, Cancel and closing
// the window put the board back.
#pragma once

#include "controlpanel/pattern_dialogs.h"

class QCheckBox;
class QGroupBox;

class CTrimova3ControlDlg : public CBitmapPatternDlg {
    Q_OBJECT
public:
    CTrimova3ControlDlg(CTrimova3Board& board, QWidget* parent = nullptr);
    // False when the board library could not enter configuration mode (reported).
    bool Ready() const { return m_ready; }
    void LoadControls();
    void OnInputButton();
    void OnBoardInit();
    bool InputPageShown() const { return m_inputShown; }
    void accept() override;
    void reject() override;

private:
    void Build();
    void ApplyLevelEnabling();
    QGroupBox* m_inputPage = nullptr;
    QGroupBox* m_lowerPage = nullptr;
    bool m_ready = false;
    bool m_inputShown = false;
};
