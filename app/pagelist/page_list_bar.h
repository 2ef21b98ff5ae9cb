// The page list bar: the active document's pages as a column of numbered thumbnails. A
// click goes to a page, Shift-click marks a range for the page clipboard commands and undo,
// and the context menu offers Cut, Copy and Paste Page. Slots are repainted only when the
// thumbnail of the page they show changed.
#pragma once

#include <QWidget>
#include <array>
#include <functional>

#include "app/frame/context_hooks.h"
#include "model/undo_manager.h"

class QScrollBar;
class CVexalDoc;
class CVexalView;

// Commands of the context menu.
enum PageListCommand : int {
    ID_PAGE_CUT = 32801,
    ID_PAGE_COPY = 32803,
    ID_PAGE_PASTE = 32775,
    ID_PAGE_NEW = 32795,
};

// The main frame docks it in its page list place (titled there).
class CPageListBar : public QWidget, public IPageListBar, public IUndoRangeSource {
    Q_OBJECT
public:
    static constexpr int kScrollBarId = 40061;
    static constexpr int kSlotPitch = 100;
    static constexpr int kMaxSlots = 16;
    static constexpr int kWidth = 155;
    static constexpr int kHeight = 450;
    static constexpr int kMinFloatHeight = 105;

    // The bar registers itself with the application context and as the source of undo
    // ranges, and leaves both when it goes.
    explicit CPageListBar(QWidget* parent = nullptr);
    ~CPageListBar() override;

    // Selects page n alone, scrolls it into view and repaints.
    void ShowPage(int index);
    void SelectPage(int index) override { ShowPage(index); }
    // Repaints the slots whose page thumbnail changed since they were last drawn.
    void RefreshThumbnails();
    // One slot per wheel notch: down for a delta of 0 or less; the slots follow at the next
    // refresh.
    void OnWheel(int delta);
    void UpdateScrollBar();
    // A press at a point of the slot area; false when it hit no slot (or no document).
    bool HitSelect(QPoint point, bool shift);

    int GetFirstVisible() const { return m_firstVisible; }
    int GetVisibleCount() const { return m_visibleCount; }
    // The selected range, inside the document's pages.
    int GetSelFirst() const;
    int GetSelLast() const;
    // Undo steps cover the selected range (false without a document or pages).
    bool GetSelectedPageRange(int& first, int& last) const override;
    int GetCurrentPageIndex() const override;
    // The widget the slots are painted on (slot coordinates are its own).
    QWidget* GetSlotArea() { return this; }
    QScrollBar* GetScrollBar() const { return m_scrollBar; }

    // Paste Page is offered only while this answers true (the page clipboard holds pages).
    void SetPasteAvailable(std::function<bool()> available) { m_pasteAvailable = std::move(available); }

    // Slot geometry.
    static QRect SlotBox(int slot);
    static QRect ThumbnailArea(int slot);
    static QRect HitBox(int slot);
    // (height - 3) / 100, limited to 1 .. 16.
    static int SlotCountForHeight(int height);
    // A floating bar's height: at least 105, else k x 100 + 5 for whole slots (k 1 .. 16).
    static int SnapFloatHeight(int height);
    // The height the bar takes when it floats: its slots' height at the last resize.
    int GetFloatHeight() const { return m_floatHeight; }

signals:
    // A context menu command for the active view.
    void pageCommand(int id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // A press on a slot selects; elsewhere it is the frame's (dragging the bar).
    void Press(QMouseEvent* event);
    // The page a slot shows, or -1 for an empty slot (or no document).
    int PageOfSlot(int slot) const;
    int ScrollLimit() const;
    void OnResize(int height);
    void OnScroll(int position);
    void DrawSlot(class QPainter& painter, int slot);
    void ShowContextMenu(QPoint globalPos);

    QScrollBar* m_scrollBar;
    int m_firstVisible = 0;
    int m_visibleCount = 1;
    int m_floatHeight = kHeight;
    int m_selFirst = 0;
    int m_selLast = 0;
    std::array<int, kMaxSlots> m_stamps{};
    std::function<bool()> m_pasteAvailable;
};
