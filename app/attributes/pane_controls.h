// Building a pane's controls in code at pixel rectangles (left, top, right, bottom in the
// pane), each named by its control identifier.
#pragma once

#include <QString>

class QButtonGroup;
class QCheckBox;
class QFont;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSlider;
class QWidget;

void PlaceAt(QWidget* w, int left, int top, int right, int bottom);
QGroupBox* AddGroup(QWidget* pane, const QString& title, int left, int top, int right,
                    int bottom);
// A label a longer text (another language) may widen to the right.
QLabel* AddLabel(QWidget* pane, const QString& text, int left, int top, int right, int bottom,
                 bool centred = false);
QCheckBox* AddCheck(QWidget* pane, int id, const QString& text, int left, int top, int right,
                    int bottom);
// `value` is the radio's position in its group.
QRadioButton* AddRadio(QWidget* pane, QButtonGroup* group, int id, int value,
                       const QString& text, int left, int top, int right, int bottom);
// Ticks on top; `everyTick` puts a mark at every value.
QSlider* AddSlider(QWidget* pane, int id, int low, int high, bool everyTick, int left, int top,
                   int right, int bottom);

// The font of the panes: small, with Hangul.
QFont PaneFont();
// The font on the pane and every child but the face list (40000), which keeps the
// application's default font.
void SetFontAll(QWidget* pane, const QFont& font);

// Cuts every connection from the pane's controls to the pane; called as the pane goes, so
// that a control losing the focus while the window is destroyed does not call back into it.
void DisconnectControls(QWidget* pane);
