// The page list bar while it floats: its height is whole slots (k x 100 + 5), so a floating
// bar never shows half a thumbnail, and it floats again at the height it last had. The
// window manager is asked for 100-pixel height steps; heights it gives anyway are snapped.
#pragma once

#include <QObject>
#include <QPointer>

class QDockWidget;
class CPageListBar;

class CPageListFloat : public QObject {
public:
    // Watches the dock that holds the bar; a child of the dock.
    CPageListFloat(QDockWidget* dock, CPageListBar* bar);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnFloatingChanged(bool floating);
    // Resizes the floating dock so that the bar is `height` high.
    void SetBarHeight(int height);
    void Snap();

    QDockWidget* m_dock;  // the parent: it outlives this object
    QPointer<CPageListBar> m_bar;
    bool m_snapQueued = false;
};
