// The docking attribute window "속성창" of the main frame: the attribute sheet at its own
// size.
#pragma once

#include <QDockWidget>

class CAttrSheet;

class CAttrBar : public QDockWidget {
    Q_OBJECT
public:
    explicit CAttrBar(QWidget* parent = nullptr);

    CAttrSheet* GetSheet() const { return m_sheet; }

private:
    CAttrSheet* m_sheet;
};
