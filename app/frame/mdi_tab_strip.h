// The tab strip under the document windows: one tab per window, in the order they opened,
// the active window's tab current; clicking a tab activates its window. Tabs that do not fit
// in one row flow on into further rows, so every document's tab stays in view.
#pragma once

#include <QWidget>
#include <vector>

class QMdiArea;
class QMdiSubWindow;
class QToolButton;

class CMdiTabStrip : public QWidget {
    Q_OBJECT
public:
    CMdiTabStrip(QMdiArea* area, QWidget* parent);

    int count() const { return static_cast<int>(m_tabs.size()); }
    QString tabText(int index) const;
    // The tab of the active window, or -1.
    int currentIndex() const;
    QRect tabRect(int index) const;
    // The row a tab sits in, from 0 at the top.
    int RowOf(int index) const;
    int RowCount() const;

    // The window of a tab, or null.
    QMdiSubWindow* WindowAt(int index) const;
    int IndexOf(const QMdiSubWindow* window) const;
    // Adds the tab of a window that was just added to the area.
    void AddWindow(QMdiSubWindow* window);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct Tab {
        QMdiSubWindow* window;  // compared only, never read after it went
        QToolButton* button;
    };
    // The tabs' places for a strip `width` wide, row after row.
    std::vector<QRect> Flow(int width) const;
    void Place();
    void Sync();
    int IndexOfButton(const QToolButton* button) const;
    void Activate(int index);
    void RemoveWindow(const QObject* window);

    QMdiArea* m_area;
    std::vector<Tab> m_tabs;
};
