// The window of one open document: the editing view with a ruler along its top and left
// edges, kept in the output frame's shape while the operator resizes it.
#pragma once

#include <QMdiSubWindow>
#include <functional>

#include "app/frame/frame_aspect.h"

class CRulerBar;
class CVexalDoc;
class CVexalView;

class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit CChildFrame(CVexalDoc* doc, QWidget* parent = nullptr);
    ~CChildFrame() override;

    CVexalDoc* GetDocument() const { return m_doc; }
    CVexalView* GetView() const { return m_view; }
    CRulerBar* GetHorzRuler() const { return m_horzRuler; }
    CRulerBar* GetVertRuler() const { return m_vertRuler; }

    // What the window adds to the client area that keeps the frame's shape.
    CSize FrameMetrics() const;
    // Sizes a window that is not maximised to its first client size.
    void ApplyInitialSize();
    // Shows a new window: maximised when there is no active window or that one is maximised.
    void ActivateFrame(QMdiSubWindow* activeBefore);

    // Told once the window is gone (its view already destroyed).
    std::function<void(CChildFrame*)> onDestroyed;
    // Asked before the window closes; false keeps it open.
    std::function<bool(CChildFrame*)> canClose;

    static bool IsHdOutput();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplySizeLimits();
    void SyncRulers();

    CVexalDoc* m_doc;
    CRulerBar* m_horzRuler = nullptr;
    CRulerBar* m_vertRuler = nullptr;
    CVexalView* m_view = nullptr;
    QRect m_lastGeometry;
    bool m_adjusting = false;
};
