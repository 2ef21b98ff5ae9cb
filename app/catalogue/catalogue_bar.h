// The catalogue bar's contents in the main frame: the editor's catalogue manager filling
// the bar, with the editor's look, opening "Default.cat" from the current folder.
#pragma once

#include <QWidget>

#include "app/frame/command_target.h"

class CCatManager;
class CMainFrame;
class QMetaObject;

class CCatalogueBar : public QWidget, public ICommandTarget {
    Q_OBJECT
public:
    explicit CCatalogueBar(QWidget* parent = nullptr);
    ~CCatalogueBar() override;

    // Must run before the bar is shown; the manager then fills the bar.
    CCatManager* CreateManagerFromClass(const QMetaObject& managerClass);
    CCatManager* CreateManager();
    CCatManager* GetManager() const { return m_manager; }

    bool OnUpdateCommand(int id, CCmdUI& ui) override;
    bool OnCommand(int id) override;
    QSize sizeHint() const override { return {210, 300}; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    CCatManager* m_manager = nullptr;
};

// The editor's look: the workspace colour behind the items, 40-pixel icons in 47-wide cells,
// a frame of 2 and one name line.
struct CatalogueLook;
void ApplyEditorLook(CatalogueLook& look);

// Makes the bar with the editor's manager, opens "Default.cat" and installs it in the
// frame's catalogue place. A missing or unreadable file leaves an empty catalogue.
CCatalogueBar* InstallCatalogueBar(CMainFrame& frame);
