/*
 * Shows the package extraction's questions as modal Qt message boxes and a save-file dialog,
 * behind the IPackagePrompt interface. Ask builds one question box with the buttons it is given
 * and turns the button pressed into a PackageAnswer. AskReplace and AskChangePath differ only in
 * which buttons they offer. ChooseSavePath asks for a new file name and returns an empty path when
 * nothing was chosen.
 */
#include "app/package/package_prompt_box.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "app/frame/frame_document_host.h"

namespace {

constexpr const char* kCaption = "Miravelltone Tovik";

PackageAnswer Ask(QWidget* parent, const std::string& text, QMessageBox::StandardButtons buttons) {
    QMessageBox box(QMessageBox::Question, QString::fromUtf8(kCaption), TextFromModel(text), buttons,
                    parent);
    // Only five button results are mapped; any other result of exec becomes cancel.
    switch (box.exec()) {
    case QMessageBox::Yes: return PackageAnswer::yes;
    case QMessageBox::YesToAll: return PackageAnswer::yesToAll;
    case QMessageBox::No: return PackageAnswer::no;
    case QMessageBox::NoToAll: return PackageAnswer::noToAll;
    default: return PackageAnswer::cancel;
    }
}

}  // namespace

PackageAnswer CPackagePromptBox::AskReplace(const std::string& text, bool toAll) {
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    // The to-all buttons appear only when toAll is set, so yesToAll and noToAll come back only
    // then.
    if (toAll) buttons |= QMessageBox::YesToAll | QMessageBox::NoToAll;
    return Ask(m_parent, text, buttons);
}

PackageAnswer CPackagePromptBox::AskChangePath(const std::string& text, bool isDocument) {
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    // The document's own question offers just Yes and No; other members also get Cancel and No to
    // all.
    if (!isDocument) buttons |= QMessageBox::Cancel | QMessageBox::NoToAll;
    return Ask(m_parent, text, buttons);
}

// The filter argument is not used: the dialog's filter is built from the extension alone, so
// ".png" gives "*.png (*.png)".
std::filesystem::path CPackagePromptBox::ChooseSavePath(const std::filesystem::path& target,
                                                        const std::string& defaultExtension,
                                                        const std::string&,
                                                        const std::filesystem::path& initialFolder) {
    const QString ext = QString::fromStdString(defaultExtension);
    // The dialog starts at the target's file name inside initialFolder.
    const QString start = QString::fromStdString((initialFolder / target.filename()).string());
    const QString chosen = QFileDialog::getSaveFileName(
        m_parent, QString(), start, QStringLiteral("*%1 (*%1)").arg(ext));
    // An empty string from the dialog means it was cancelled, and is returned as an empty path.
    return chosen.isEmpty() ? std::filesystem::path() : std::filesystem::path(chosen.toStdString());
}
