/*
 * Runs a folder chooser over QFileDialog, kept below an optional root. The start folder is
 * normalised and pulled inside the root, and shown selected in its parent. Each change of
 * selection runs OnSelChange, which can veto OK and supply a status text. After the dialog is
 * accepted, the choice is checked again against the root before it is stored in m_chosen.
 */
#include "app/controls/folder_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QDialogButtonBox>

// The default allows any folder and leaves the status text empty.
bool CFolderDialog::OnSelChange(const QString&, QString&) {
    return true;
}

QString CFolderDialog::NormalisedInitialFolder(const QString& folder) {
    QString result = folder;
    // Only a path longer than one character loses its separator, so a lone "/" stays. For example,
    // "C:/data/" becomes "C:/data".
    if (result.size() > 1 && (result.endsWith('/') || result.endsWith('\\'))) result.chop(1);
    return result;
}

bool CFolderDialog::DoModal(QWidget* parent) {
    QString start = NormalisedInitialFolder(m_initial);
    QString root;
    if (!m_root.isEmpty()) {
        const QFileInfo rootInfo(NormalisedInitialFolder(m_root));
        // A root that is not a folder ends the chooser before it is shown.
        if (!rootInfo.isDir()) return false;
        root = rootInfo.absoluteFilePath();
        // The chooser stays below its root.
        if (start.isEmpty() || !QFileInfo(start).absoluteFilePath().startsWith(root)) start = root;
    }
    QFileDialog dialog(parent, m_caption);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // The widget dialog is used, and its layout and button box are reached below to add the status
    // label and enable or disable OK.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (!start.isEmpty()) {
        // The initial folder is shown selected in its parent, ready for OK.
        const QFileInfo initial(start);
        dialog.setDirectory(initial.absolutePath());
        dialog.selectFile(initial.absoluteFilePath());
    }
    if (!m_prompt.isEmpty()) dialog.setLabelText(QFileDialog::LookIn, m_prompt);
    QLabel* status = nullptr;
    if (m_statusText) {
        status = new QLabel(&dialog);
        if (dialog.layout()) dialog.layout()->addWidget(status);
    }
    // Runs whenever the current item changes or a folder is entered. OK is disabled for a path
    // outside the root or one OnSelChange refuses, and the status text is always replaced, even
    // with an empty one.
    const auto selectionChanged = [&](const QString& path) {
        QString text;
        const bool inside = root.isEmpty() || QFileInfo(path).absoluteFilePath().startsWith(root);
        const bool enable = inside && OnSelChange(path, text);
        if (status) status->setText(text);
        if (auto* box = dialog.findChild<QDialogButtonBox*>())
            if (QPushButton* ok = box->button(QDialogButtonBox::Open)) ok->setEnabled(enable);
    };
    QObject::connect(&dialog, &QFileDialog::currentChanged, &dialog, selectionChanged);
    QObject::connect(&dialog, &QFileDialog::directoryEntered, &dialog, selectionChanged);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    const QFileInfo chosen(dialog.selectedFiles().first());
    if (!chosen.isDir()) return false;
    // Rechecks the root, because a typed path can get past the enabling of OK.
    if (!root.isEmpty() && !chosen.absoluteFilePath().startsWith(root)) return false;
    m_chosen = chosen.absoluteFilePath();
    m_imageIndex = 0;
    return true;
}
