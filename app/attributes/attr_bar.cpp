/*
 * Hosts one attribute sheet at the origin and fixes the bar to the sheet's size.
 */
#include "app/attributes/attr_bar.h"

#include "app/attributes/attr_sheet.h"

CAttrBar::CAttrBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CAttrBar"));
    m_sheet = new CAttrSheet(this);
    m_sheet->move(0, 0);
    setFixedSize(m_sheet->size());
}
