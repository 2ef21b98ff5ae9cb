/*
 * Implements a pane that lives as a child widget inside another window rather than as a top-level
 * dialog. Create places and shows it, and Enter, Return and Esc are absorbed so the pane is never
 * closed.
 */
#include "app/controls/dialog_pane.h"

#include <QKeyEvent>

CDialogPane::CDialogPane(QWidget* parent) : QDialog(parent, Qt::Widget) {}

bool CDialogPane::Create(int left, int top, int right, int bottom, QWidget* parent) {
    setParent(parent, Qt::Widget);
    // The rectangle is given by its edges, so its width is right - left.
    setGeometry(left, top, right - left, bottom - top);
    show();
    return true;
}

void CDialogPane::SetFontAll(const QFont& font) {
    setFont(font);
    // Only direct children get the font set on them.
    for (QObject* child : children())
        if (auto* widget = qobject_cast<QWidget*>(child)) widget->setFont(font);
    update();
}

void CDialogPane::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            event->accept();  // the pane stays
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}
