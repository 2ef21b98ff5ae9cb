// The tab strip under the document windows: one tab per window, in the order they opened,
// the active window's tab current; clicking a tab activates its window.
#pragma once

#include <QTabBar>
#include <vector>

class QMdiArea;
class QMdiSubWindow;

class CMdiTabStrip : public QTabBar {
    Q_OBJECT
public:
    CMdiTabStrip(QMdiArea* area, QWidget* parent);

    // The window of a tab, or null.
    QMdiSubWindow* WindowAt(int index) const;
    int IndexOf(const QMdiSubWindow* window) const;
    // Adds the tab of a window that was just added to the area.
    void AddWindow(QMdiSubWindow* window);

private:
    void Sync();
    void RemoveWindow(const QObject* window);

    QMdiArea* m_area;
    std::vector<QMdiSubWindow*> m_windows;  // one per tab, compared only, never read after it went
    bool m_syncing = false;
};
