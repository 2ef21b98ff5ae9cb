/*
 * Builds the catalogue manager inside the bar, keeps it filling the bar, and routes frame commands
 * to it. CreateManagerFromClass styles a new CatalogueLook with ApplyEditorLook, swaps it into a
 * fresh manager of the requested class and sizes it to the bar. resizeEvent keeps that size
 * afterwards. The two command handlers claim the manager's own IDs and the view's inclusive range
 * from ID_CAT_COPY to ID_CAT_EDIT_ICON, and both kinds run through the manager's DoCommand.
 * InstallCatalogueBar ties these steps together for the main frame.
 */
#include "app/catalogue/catalogue_bar.h"

#include <QApplication>
#include <QMetaObject>
#include <QPalette>

#include "app/catalogue/cat_manager.h"
#include "app/catalogue/catalogue_view.h"
#include "app/frame/main_frame.h"

CCatalogueBar::CCatalogueBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CatalogueBarContents"));
}

CCatalogueBar::~CCatalogueBar() = default;

void ApplyEditorLook(CatalogueLook& look) {
    look.background = {QApplication::palette().color(QPalette::Dark), true};
    look.iconSize = 40;
    look.cellWidth[0] = 47;
    look.cellHeight[0] = 40;
    look.cellWidth[1] = 47;
    look.cellHeight[1] = 50;
    look.iconFrame = 2;
    look.nameLines = 1;
}

CCatManager* CCatalogueBar::CreateManagerFromClass(const QMetaObject& managerClass) {
    auto look = std::make_unique<CatalogueLook>();
    ApplyEditorLook(*look);
    // A second call replaces the manager: the old one is deleted first, so any pointer obtained
    // earlier from GetManager dangles after this line.
    delete m_manager;
    // Only an exact match with CMyCatManager's meta-object picks that class; any other class, a
    // subclass of it included, gets the base CCatManager.
    if (&managerClass == &CMyCatManager::staticMetaObject)
        m_manager = new CMyCatManager(this, std::move(look));
    else
        m_manager = new CCatManager(this, std::move(look));
    m_manager->setGeometry(rect());
    return m_manager;
}

CCatManager* CCatalogueBar::CreateManager() {
    return CreateManagerFromClass(CCatManager::staticMetaObject);
}

void CCatalogueBar::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (m_manager) {
        m_manager->setGeometry(rect());
        m_manager->update();
    }
}

bool CCatalogueBar::OnUpdateCommand(int id, CCmdUI& ui) {
    if (!m_manager) return false;
    if (m_manager->IsCommand(id)) {
        ui.Enable(m_manager->IsCommandEnabled(id));
        return true;
    }
    CCatalogueView* view = m_manager->View();
    if (id >= CCatalogueView::ID_CAT_COPY && id <= CCatalogueView::ID_CAT_EDIT_ICON) {
        ui.Enable(view->IsCommandEnabled(id));
        // The check mark is only ever set here, never cleared, so an unchecked state relies on the
        // ui object's default.
        if (view->IsCommandChecked(id)) ui.SetCheck(true);
        return true;
    }
    return false;
}

bool CCatalogueBar::OnCommand(int id) {
    if (!m_manager) return false;
    if (!m_manager->IsCommand(id) &&
        (id < CCatalogueView::ID_CAT_COPY || id > CCatalogueView::ID_CAT_EDIT_ICON))
        return false;
    // View commands in the range also go to the manager, not straight to the view.
    m_manager->DoCommand(id);
    return true;
}

CCatalogueBar* InstallCatalogueBar(CMainFrame& frame) {
    auto* bar = new CCatalogueBar;
    // The editor's manager is chosen here, so drops on this bar follow its CanAcceptData rather
    // than the base rule.
    CCatManager* manager = bar->CreateManagerFromClass(CMyCatManager::staticMetaObject);
    manager->OpenCatalogue(QStringLiteral("Default.cat"));
    manager->ActivateCatalogue(0);
    frame.InstallBar(BarKind::Catalogue, bar);
    return bar;
}
