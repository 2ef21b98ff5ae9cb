// The attribute window "속성창": the attribute sheet at its own size, installed into the
// main frame's attribute dock. The operator cannot resize it.
#pragma once

#include <QWidget>

class CAttrSheet;

class CAttrBar : public QWidget {
    Q_OBJECT
public:
    explicit CAttrBar(QWidget* parent = nullptr);

    CAttrSheet* GetSheet() const { return m_sheet; }

private:
    CAttrSheet* m_sheet;
};
