/*
 * A non-modal dialog that paints one source surface through a scaled renderer. SetImage points the
 * renderer at a surface and, when an owner object is given, watches that owner's destruction so
 * the picture is dropped with it. paintEvent sizes the renderer to the client area, up to its
 * maximum, and records where the picture landed. Escape, the close box and reject all go through
 * OnClose, which hides the window rather than destroying it and reports through onClosed.
 * PreviewWindowPlacement derives the window's geometry from a main client width.
 */
#include "app/onair/preview_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>

#include "app/common/surface_blit.h"
#include "devices/frame_geometry.h"

// The renderer starts at its largest size; paintEvent sets the real size on every paint.
CPreviewWindow::CPreviewWindow(QWidget* parent)
    : QDialog(parent), m_renderer(CSize(CScaledPreview::kMaxWidth, CScaledPreview::kMaxHeight)) {
    setWindowTitle(QString::fromUtf8(kCaption));
    setModal(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Shown beside the editor while the operator types on: a click gives it the keyboard
    // (for Escape), showing it does not.
    setAttribute(Qt::WA_ShowWithoutActivating);
}

void CPreviewWindow::SetImage(const CArgbSurface* image, QObject* owner) {
    // The old owner's connection goes first, so an earlier owner dying can no longer clear a newer
    // picture.
    if (m_ownerGone) disconnect(m_ownerGone);
    m_ownerGone = {};
    m_sourceOwner = owner;
    // A view's canvas dies with the view: never paint from it afterwards.
    if (owner)
        m_ownerGone = connect(owner, &QObject::destroyed, this, [this] {
            m_sourceOwner = nullptr;
            // With a null owner, this call also drops the connection that invoked it.
            SetImage(nullptr);
        });
    m_renderer.SetSource(image);
    repaint();
}

void CPreviewWindow::OnCreate() {
    m_bCreated = true;
    show();
    raise();
}

void CPreviewWindow::OnClose() {
    // Guarded so that a second close, such as Escape followed by the close box, hides nothing and
    // reports once.
    if (!m_bCreated) return;
    m_bCreated = false;
    hide();
    if (onClosed) onClosed();
}

void CPreviewWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    // Reset before any early return, so that PictureRect is empty whenever no source is painted.
    m_pictureRect = QRect();
    const CArgbSurface* source = m_renderer.GetSource();
    if (!source) return;
    const int cw = width(), ch = height();
    // Past the maximum on either side, the renderer draws at its maximum and the picture is
    // centred. When the client is smaller, it fills from the top-left at whatever size the
    // renderer reports.
    const bool capped = cw > CScaledPreview::kMaxWidth || ch > CScaledPreview::kMaxHeight;
    const CSize want =
        capped ? CSize(CScaledPreview::kMaxWidth, CScaledPreview::kMaxHeight) : CSize(cw, ch);
    m_renderer.SetSize(want);
    m_renderer.Render();
    const CSize size = m_renderer.GetSize();
    const int x = capped ? (cw - size.cx) / 2 : 0;
    const int y = capped ? (ch - size.cy) / 2 : 0;
    BlitToDC(painter, m_renderer.GetImage(), x, y, size.cx, size.cy, g_pageOrigin.x,
             g_pageOrigin.y);
    m_pictureRect = QRect(x, y, size.cx, size.cy);
}

void CPreviewWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    update();
}

void CPreviewWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        OnClose();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CPreviewWindow::closeEvent(QCloseEvent* event) {
    // Ignored so that Qt does not close the dialog; OnClose hides it so it can be shown again.
    event->ignore();
    OnClose();
}

void CPreviewWindow::reject() {
    OnClose();
}

// For w = 700: x 70, y 70 × 40 / 70 = 40, width 560, height 400.
QRect PreviewWindowPlacement(int w) {
    return QRect(w / 10, (w / 10) * 40 / 70, w * 4 / 5, w * 40 / 70);
}
