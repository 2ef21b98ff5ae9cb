#include "app/attributes/attr_bar.h"

#include "app/attributes/attr_sheet.h"
#include "app/attributes/attr_text.h"

CAttrBar::CAttrBar(QWidget* parent) : QDockWidget(AttrText("Attributes", "속성창"), parent) {
    setObjectName(QStringLiteral("CAttrBar"));
    m_sheet = new CAttrSheet(this);
    setWidget(m_sheet);
    setAllowedAreas(Qt::AllDockWidgetAreas);
}
