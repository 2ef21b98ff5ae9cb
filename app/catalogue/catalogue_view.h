// The active catalogue's items as icons and names in four view modes: selection, copy,
// paste, remove, rename in place, change of icon, drag out with every kept format, drop
// in, and reordering by drag. Every change runs through the manager's edit transaction.
#pragma once

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>
#include <QPlainTextEdit>
#include <memory>

#include "app/catalogue/catalogue_layout.h"

class CCatManager;
struct CatalogueLook;
namespace catalogue {
class CCatalogue;
class CCatalogueOb;
class CDib;
}  // namespace catalogue

// The in-place name editor. Esc cancels; Enter without modifiers ends; losing the focus
// hands the text on. Shortcuts of the main window do not act while it has the focus.
class CCatNameEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    CCatNameEdit(bool multiLine, QWidget* parent);
    bool IsCancelled() const { return m_cancelled; }
    void Begin(const QString& name, const QRect& where);

signals:
    void NameEditEnd(const QString& text, bool cancelled);

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    bool m_cancelled = false;
};

class CCatalogueView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum Command {
        ID_CAT_COPY = 60672,
        ID_CAT_PASTE = 60673,
        ID_CAT_REMOVE = 60674,
        ID_CAT_ICONS_NAMES = 60675,
        ID_CAT_ICONS_ONLY = 60676,
        ID_CAT_NAMES_ONLY = 60677,
        ID_CAT_SINGLE_COLUMN = 60678,
        ID_CAT_CHANGE_ICON = 60682,
        ID_CAT_EDIT_ICON = 60684,
    };

    CCatalogueView(CCatManager* manager, CatalogueLook* look, QWidget* parent);
    ~CCatalogueView() override;

    void SetCatalogue(catalogue::CCatalogue* cat);
    catalogue::CCatalogue* GetCatalogue() const { return m_catalogue; }
    void RecalcLayout();
    CatalogueGeometry Geometry() const;
    QRect ItemRect(int index, int part) const { return Geometry().ItemRect(index, part); }
    int HitTestItem(int x, int y, int part) const;
    int InsertIndexAt(int x, int y) const { return Geometry().InsertIndexAt(x, y); }
    void Select(int index);
    int GetSelection() const { return m_selection; }
    int GetViewMode() const { return m_viewMode; }
    int GetLineHeight() const { return m_lineHeight; }
    void EndRename();
    void OnNameEditEnd(const QString& text, bool cancelled);
    CCatNameEdit* NameEditor(bool multiLine) const { return multiLine ? m_multiEdit : m_singleEdit; }

    // Commands: whether one is enabled or ticked now, and running it.
    bool IsCommandEnabled(int id) const;
    bool IsCommandChecked(int id) const;
    void DoCommand(int id);
    bool InsertFromData(const QMimeData* data, int index);
    // Drop handling as the drag-and-drop events use it; source index >= 0 while an item of
    // this view is being dragged.
    Qt::DropAction OnDragOver(const QMimeData* data) const;
    bool OnDrop(const QMimeData* data, int x, int y);
    void SetDragSourceIndex(int index) { m_dragSource = index; }
    int GetDragSourceIndex() const { return m_dragSource; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusOutEvent(QFocusEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void changeEvent(QEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void StartDrag(int index);
    void StartRename(int index);
    void SetViewMode(int mode);
    const QImage& IconOf(const catalogue::CCatalogueOb& item, int size);

    CCatManager* m_manager;
    CatalogueLook* m_look;
    catalogue::CCatalogue* m_catalogue = nullptr;
    int m_viewMode = 0;
    int m_lineHeight = -1;
    QFont m_itemFont;
    CCatNameEdit* m_multiEdit;
    CCatNameEdit* m_singleEdit;
    int m_selection = -1;
    int m_previousSelection = -1;
    int m_lastSelected = -1;
    int m_dragSource = -1;
    // press state: the drag starts on a move, the rename on the release
    int m_pressed = -1;
    bool m_pressedOnName = false;
    bool m_wasSelected = false;
    QPoint m_pressPoint;
    struct CachedIcon {
        std::shared_ptr<const catalogue::CDib> colour, mask;
        int size = 0;
        QImage image;
    };
    QHash<const catalogue::CCatalogueOb*, CachedIcon> m_icons;
};
