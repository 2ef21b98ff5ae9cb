// One control dialog per overlay-board variant. Every control writes the board at once;
// Cancel sets again each value read when the dialog opened that is no longer what the board
// holds (every write costs EEPROM time), OK keeps the board as it is.
#pragma once

#include <functional>
#include <vector>

#include "controlpanel/pattern_dialogs.h"

class QGroupBox;

class COverlayControlDlg : public CTestPatternDlg {
    Q_OBJECT
public:
    using CTestPatternDlg::CTestPatternDlg;
    void reject() override;  // restores, then cancels

protected:
    // Reads a value now and remembers how to read and set it again on Cancel.
    void Keep(std::function<int()> get, std::function<void(int)> set);
    // A control sent something to the board: Cancel has to look at what it holds.
    void MarkChanged() { m_changed = true; }
    void AddOkCancel(int okId = 5082, int cancelId = 5083);
    QSlider* LiveSlider(int id, int displayId, const QString& label, int min, int max,
                        std::function<void(int)> set, bool onRelease = false);
    QComboBox* LiveCombo(int id, const QString& label, const QStringList& items,
                         std::function<void(int)> set);

private:
    struct Kept {
        std::function<int()> get;
        std::function<void(int)> set;
        int value;
    };
    std::vector<Kept> m_kept;
    bool m_changed = false;
};

// Analog board (type 0).
class CTrimovaControlDlg : public COverlayControlDlg {
    Q_OBJECT
public:
    explicit CTrimovaControlDlg(CTrimovaBoard& board, QWidget* parent = nullptr);
    void LoadControls();
    void ShowDigitalPage(bool show);
    bool DigitalPageShown() const { return m_digitalShown; }
    void OnDefaults();

private:
    void SendDigitalDelay();
    QGroupBox* m_digital = nullptr;
    bool m_digitalShown = false;
};

// Digital board (type 32).
class CTrimovaDigitalDlg : public COverlayControlDlg {
    Q_OBJECT
public:
    explicit CTrimovaDigitalDlg(CTrimovaBoard& board, QWidget* parent = nullptr);
};

// HD board (type 16).
class CTrimovaHDDlg : public COverlayControlDlg {
    Q_OBJECT
public:
    explicit CTrimovaHDDlg(CTrimovaBoard& board, QWidget* parent = nullptr);
};

// NTSC preview board (type 48): test patterns only.
class CTrimovaPreviewDlg : public COverlayControlDlg {
    Q_OBJECT
public:
    explicit CTrimovaPreviewDlg(CTrimovaBoard& board, QWidget* parent = nullptr);
};

// TCG boards (types 80 and 81).
class CTrimovaTCGDlg : public COverlayControlDlg {
    Q_OBJECT
public:
    explicit CTrimovaTCGDlg(CTrimovaBoard& board, QWidget* parent = nullptr);
};
