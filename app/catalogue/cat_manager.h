// The window that fills the catalogue bar: a stack of tab rows, one per open catalogue,
// with the item view placed right under the active tab. It opens, creates, activates and
// closes catalogues and runs every edit as a transaction: back up, change, save at once,
// put the backup back when the save fails.
#pragma once

#include <QFont>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "app/catalogue/catalogue_look.h"

class QMenu;
class QMimeData;
class CCatalogueView;
namespace catalogue {
class CCatalogue;
}

class CCatManager : public QWidget {
    Q_OBJECT
public:
    enum Command {
        ID_CAT_NEW = 60679,
        ID_CAT_OPEN = 60680,
        ID_CAT_CLOSE = 60681,
        ID_CAT_ACTIVATE = 60683,
    };

    explicit CCatManager(QWidget* parent = nullptr, std::unique_ptr<CatalogueLook> look = {});
    ~CCatManager() override;

    virtual bool CanEditIcon() const { return false; }
    virtual bool EditIcon(catalogue::CCatalogue*, int /*index*/, int /*iconSize*/) { return false; }
    virtual bool CanAcceptData(const QMimeData* data) const;

    CatalogueLook& Look() { return *m_look; }
    CCatalogueView* View() const { return m_view; }

    bool OpenCatalogue(const QString& path);  // an empty path asks for one
    bool ActivateCatalogue(int index);
    bool NewCatalogue();
    bool CloseCatalogue(int index);
    int GetCount() const { return static_cast<int>(m_catalogues.size()); }
    int GetActiveIndex() const { return m_active; }
    catalogue::CCatalogue* GetCatalogue(int index) const;
    catalogue::CCatalogue* Active() const { return GetCatalogue(m_active); }

    bool IsValidIndex(int index) const { return index >= 0 && index < GetCount(); }
    bool HasNoFile(int index) const;
    QString GetPath(int index) const;
    QString GetTitle(int index) const;
    bool IsFileReadOnly(int index) const;
    bool IsProtected(int index) const;
    bool IsLocked(int index) const;  // outside the range: the active catalogue
    bool IsReadOnlyMode() const { return m_readOnlyMode; }
    bool SetReadOnlyMode();
    void ClearReadOnlyMode();
    bool Protect(int index);
    bool Unprotect(int index);
    int SetFileReadOnly(int index);
    int ClearFileReadOnly(int index);

    // The edit transaction on the active catalogue. `change` answers whether it changed
    // anything; the result is whether the change is now on disk.
    bool RunTransaction(const std::function<bool(catalogue::CCatalogue&)>& change);
    void Backup();
    int SaveCatalogue(int index);
    void Restore();

    // The catalogue's own named properties and icon, kept in its property object. The setters
    // refuse a locked catalogue and save through the transaction when it has a file.
    bool GetProperty(int index, const char* name, void* buffer, uint32_t* size) const;
    bool SetProperty(int index, const char* name, const void* data, uint32_t size);
    bool RemoveProperty(int index, const char* name);
    bool SetCatalogueIcon(int index, const QImage& icon);

    int ChangeItemIcon(catalogue::CCatalogue& cat, int index, int iconSize);

    // Commands of the manager and, through it, of the view.
    bool IsCommandEnabled(int id) const;
    bool IsCommand(int id) const;
    void DoCommand(int id);
    void AddCatalogueMenu(QMenu* menu);

    int HitTestTab(int x, int y) const;
    int GetRowHeight() const { return m_rowHeight; }
    int GetHoverIndex() const { return m_hover; }
    QRect ItemViewRect() const { return m_viewRect; }

    // Where the windows ask the operator; tests replace them.
    std::function<QString(bool forSaving)> choosePath;
    std::function<QString()> chooseIconFile;
    std::function<void(const QString&)> reportError;
    void ReportError(const QString& text) const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void DrawTab(QPainter& p, const QRect& r, int index);
    void PlaceView();
    void OnTimer();
    bool SamePathOpenElsewhere(const QString& path, int except) const;
    void CloseUnsaved();
    bool ChangeCatalogue(int index, bool checkLock,
                         const std::function<bool(catalogue::CCatalogue&)>& change);

    std::unique_ptr<CatalogueLook> m_look;
    CCatalogueView* m_view;
    std::vector<std::unique_ptr<catalogue::CCatalogue>> m_catalogues;
    std::unique_ptr<catalogue::CCatalogue> m_backup;
    int m_active = 0;
    int m_hover = -1;
    bool m_pressed = false;
    bool m_menuOpen = false;
    int m_rowHeight = 18;
    QTimer m_hoverTimer;
    QFont m_tabFont;
    QRect m_viewRect;
    bool m_readOnlyMode = false;
};

// The editor's manager: only fills (data offering the fill format) are taken in.
class CMyCatManager : public CCatManager {
    Q_OBJECT
public:
    using CCatManager::CCatManager;
    bool CanAcceptData(const QMimeData* data) const override;
};
