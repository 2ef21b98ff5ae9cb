#include "app/attributes/attr_sheet.h"

#include "app/attributes/attr_pages.h"
#include "app/attributes/attr_text.h"
#include "app/attributes/char_attr_pane.h"
#include "app/attributes/color_pane.h"
#include "app/attributes/effect_page.h"
#include "app/attributes/pane_controls.h"
#include "app/attributes/shape_attr_pane.h"
#include "model/page_object.h"

CAttrSheet::CAttrSheet(QWidget* parent) : QTabWidget(parent) {
    setObjectName(QStringLiteral("CAttrSheet"));
    setFont(PaneFont());
    m_attrPage = new CAttrPage;
    m_colorPage = new CColorPage;
    auto* effectHolder = new QWidget;
    m_effectPage = new CEffectPage(effectHolder);
    effectHolder->setMinimumSize(m_effectPage->size());
    addTab(m_attrPage, AttrText("Attributes", "속성"));
    addTab(m_colorPage, AttrText("Colour", "색상"));
    addTab(effectHolder, AttrText("Effect", "효과"));
    FitSize();
}

void CAttrSheet::AddRunPage(QWidget* page, const QString& title, std::function<void()> reload) {
    addTab(page, title);
    m_reloadRunPage = std::move(reload);
    FitSize();
}

void CAttrSheet::FitSize() {
    // The operator cannot resize the sheet: it is as large as its largest tab.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setFixedSize(sizeHint());
}

void CAttrSheet::RefreshAll() {
    m_attrPage->Refresh();
    m_colorPage->Refresh();
    m_effectPage->Refresh();
    if (m_reloadRunPage) m_reloadRunPage();
}

void CAttrSheet::RefreshColorPage() {
    m_colorPage->RefreshTransparency();
}

void CAttrSheet::ShowPanesFor(int objectType) {
    const bool text =
        objectType == OBJ_TEXT || objectType == OBJ_CLOCK || objectType == OBJ_RESIDENT_CLOCK;
    m_attrPage->CharPane()->setVisible(text);
    m_colorPage->TextPane()->setVisible(text);
    m_attrPage->ShapePane()->setVisible(!text);
    m_colorPage->ShapePane()->setVisible(!text);
}
