// "Preview Window": the page that goes on air next, scaled to the window. During a run it
// shows the playout engine's preview image of the prepared page, otherwise the active
// editing view's canvas, so that it follows the editing as it happens.
#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>

#include "render/scaled_preview.h"

class CArgbSurface;

class CPreviewWindow : public QDialog {
public:
    static constexpr const char* kCaption = "Preview Window  - Stand By - ";

    explicit CPreviewWindow(QWidget* parent = nullptr);

    // Shows the surface (null: nothing) and repaints at once. With an owner (the editing
    // view), the picture is dropped when the owner goes.
    void SetImage(const CArgbSurface* image, QObject* owner = nullptr);
    const CArgbSurface* GetSource() const { return m_renderer.GetSource(); }
    bool IsCreated() const { return m_bCreated; }
    // Marks the window created and shows it.
    void OnCreate();
    // Closing: tells the owner (the on-air bar), then hides the window.
    void OnClose();

    // Where the picture went in the last paint, in client coordinates.
    QRect PictureRect() const { return m_pictureRect; }

    std::function<void()> onClosed;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    CScaledPreview m_renderer;
    QPointer<QObject> m_sourceOwner;
    QMetaObject::Connection m_ownerGone;
    bool m_bCreated = false;
    QRect m_pictureRect;
};

// The placement of the window beside a main frame of the given client width: x = W / 10,
// y = (W / 10) x 40 / 70, size W x 4 / 5 by W x 40 / 70.
QRect PreviewWindowPlacement(int mainClientWidth);
