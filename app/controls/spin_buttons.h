// The up-down arrows at the right of a numeric edit: one step within the edit's range.
#pragma once

#include <QWidget>

class CNumEdit;
class QToolButton;

class CSpinButtons : public QWidget {
    Q_OBJECT
public:
    CSpinButtons(CNumEdit* buddy, QWidget* parent, int step = 1);
    QToolButton* Up() const { return m_up; }
    QToolButton* Down() const { return m_down; }

private:
    void Step(int direction);

    CNumEdit* m_buddy;
    int m_step;
    QToolButton* m_up;
    QToolButton* m_down;
};
