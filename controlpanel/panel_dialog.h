// What the control panel's dialogs share: controls found by their dialog ids, sliders with
// a number beside them, and messages that tests can take instead of a message box.
#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>
#include <map>

class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QSlider;

// Shows an error to the operator (a message box unless a hook takes it).
void PanelMessage(QWidget* parent, const QString& text);
void SetPanelMessageHook(std::function<void(const QString&)> hook);
// Korean where the user's language is Korean.
bool PanelIsKorean();

class CPanelDialog : public QDialog {
    Q_OBJECT
public:
    explicit CPanelDialog(QWidget* parent = nullptr);
    QWidget* Control(int id) const;
    // Shows a number in a dialog item.
    void SetItemNumber(int id, int value);

protected:
    // The panel's own look (icon, patterned background, drawn buttons); buttons made after
    // it are panel buttons.
    void UsePanelLook();
    // A labelled row in the dialog's grid; returns the control.
    QComboBox* Combo(int id, const QString& label, const QStringList& items);
    QSlider* Slider(int id, int displayId, const QString& label, int min, int max);
    QPushButton* Button(int id, const QString& text);
    void SetSlider(int id, int value);  // position and number, without sending
    void SetCombo(int id, int item);
    QGridLayout* Grid() const { return m_grid; }
    int NextRow() { return m_row++; }

    std::map<int, QWidget*> m_controls;
    std::map<int, int> m_displays;  // slider id -> number display id
    bool m_loading = false;         // controls are being filled, not moved by the operator
    bool m_panelLook = false;

private:
    QGridLayout* m_grid;
    int m_row = 0;
};
