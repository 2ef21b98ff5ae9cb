// The page list bar while it floats: its height is whole slots (k x 100 + 5), so a floating
// bar never shows half a thumbnail, and it floats again at the height it last had. The
// window manager is asked for 100-pixel height steps; heights it gives anyway are snapped.
// Whether it floats, where, and its snapped height are kept in the settings, so that it comes
// back so at the next start.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>

class QDockWidget;
class CPageListBar;

class CPageListFloat : public QObject {
public:
    // Watches the dock that holds the bar; a child of the dock. A bar that floated when the
    // program ended floats again once the window holding the dock shows.
    CPageListFloat(QDockWidget* dock, CPageListBar* bar);
    // A move still waiting to be kept is kept now.
    ~CPageListFloat() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnFloatingChanged(bool floating);
    // Resizes the floating dock so that the bar is `height` high.
    void SetBarHeight(int height);
    void Snap();
    // Floats the dock where and as high as the settings say.
    void Restore();
    void Save() const;
    static void SavePlace(QPoint place);

    QDockWidget* m_dock;  // the parent: it outlives this object
    QPointer<CPageListBar> m_bar;
    bool m_snapQueued = false;
    bool m_restorePending = false;
    int m_restoreHeight = 0;  // the bar's height to float at, taken from the settings
    QPoint m_restorePlace;
    // A drag moves the dock many times: the place is kept once it rests.
    QTimer m_placeTimer;
    QPoint m_place;
};
