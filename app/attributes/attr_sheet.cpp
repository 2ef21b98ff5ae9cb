/*
 * Assembles the attribute window's four tabs and registers the sheet with the application context,
 * which is how views reach it. RefreshAll reloads every tab from the active view. The view
 * overload then picks the text or shape panes for the current object's type, and for pictures and
 * animations it also reloads the colour panes' transparency. The destructor unregisters only while
 * the context still points at this sheet.
 */
#include "app/attributes/attr_sheet.h"

#include "app/attributes/attr_pages.h"
#include "app/attributes/attr_text.h"
#include "app/attributes/char_attr_pane.h"
#include "app/attributes/color_pane.h"
#include "app/attributes/effect_page.h"
#include "app/attributes/pane_controls.h"
#include "app/attributes/shape_attr_pane.h"
#include "app/frame/app_context.h"
#include "app/onair/run_page.h"
#include "app/view/vexal_view.h"
#include "model/page.h"
#include "model/page_object.h"
#include "model/vexal_doc.h"

CAttrSheet::CAttrSheet(QWidget* parent) : QTabWidget(parent) {
    setObjectName(QStringLiteral("CAttrSheet"));
    setFont(PaneFont());
    m_attrPage = new CAttrPage;
    m_colorPage = new CColorPage;
    // The effect page is created without a parent; addTab reparents it to the tab widget, as it
    // does the other pages.
    m_effectPage = new CEffectPage(nullptr);
    addTab(m_attrPage, AttrText("Attributes", "속성"));
    addTab(m_colorPage, AttrText("Colour", "색상"));
    addTab(m_effectPage, AttrText("Effect", "효과"));
    m_runPage = new CRunPage;
    addTab(m_runPage, QString::fromUtf8(CRunPage::kTitle));
    setWindowTitle(QStringLiteral("속성창"));
    // The operator cannot resize the sheet: it is as large as its largest tab.
    setFixedSize(sizeHint());
    g_appContext.SetAttributeSheet(this);
}

CAttrSheet::~CAttrSheet() {
    // A sheet registered after this one stays registered.
    if (g_appContext.GetAttributeSheet() == this) g_appContext.SetAttributeSheet(nullptr);
}

void CAttrSheet::RefreshAll() {
    m_attrPage->Refresh();
    m_colorPage->Refresh();
    m_effectPage->Refresh();
    // The run page reads from the active document and is left as it is when there is none.
    if (CVexalDoc* doc = g_appContext.GetActiveDocument()) m_runPage->LoadFromDocument(*doc);
}

void CAttrSheet::RefreshAll(CVexalView* view) {
    RefreshAll();
    // The view tells the sheet of every change of its current object through here, so the
    // panes follow the object's type, and a picture's transparency shows on the colour pane.
    CPage* page = view ? view->GetCurrentPage() : nullptr;
    CPageObject* current = page ? page->GetCurrentObject() : nullptr;
    if (!current) return;
    const int type = current->GetType();
    ShowPanesFor(type);
    if (type == OBJ_IMAGE || type == OBJ_BACK_IMAGE || type == OBJ_ANIM) RefreshColorPage();
}

void CAttrSheet::ReloadEffectPage() {
    m_effectPage->Refresh();
}

void CAttrSheet::RefreshColorPage() {
    m_colorPage->RefreshTransparency();
}

void CAttrSheet::ShowPanesFor(int objectType) {
    // Example: a clock object makes text true, so the character and text-colour panes show and
    // both shape panes hide.
    const bool text =
        objectType == OBJ_TEXT || objectType == OBJ_CLOCK || objectType == OBJ_RESIDENT_CLOCK;
    m_attrPage->CharPane()->setVisible(text);
    m_colorPage->TextPane()->setVisible(text);
    m_attrPage->ShapePane()->setVisible(!text);
    m_colorPage->ShapePane()->setVisible(!text);
}
