/*
 * Implements a floating tool window that hides instead of closing. Its state therefore survives
 * until it is shown again. Create sets its flags, caption and geometry, and fixes its size unless
 * it is resizable. Enter, Return and Esc are swallowed.
 */
#include "app/controls/float_dialog.h"

#include <QCloseEvent>
#include <QKeyEvent>

CFloatDialog::CFloatDialog(QWidget* parent) : QDialog(parent, Qt::Tool) {}

bool CFloatDialog::Create(const QString& caption, const QRect& rect, bool resizable,
                          QWidget* parent) {
    setParent(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint);
    setWindowTitle(caption);
    setGeometry(rect);
    // A window that is not resizable is fixed at the rectangle's size.
    if (!resizable) setFixedSize(rect.size());
    show();
    return true;
}

void CFloatDialog::closeEvent(QCloseEvent* event) {
    // Ignoring the close keeps the window alive; hiding it is all that happens.
    event->ignore();
    hide();
}

void CFloatDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
