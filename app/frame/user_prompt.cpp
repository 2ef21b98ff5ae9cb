#include "app/frame/user_prompt.h"

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

#include "app/dialogs/open_dialog.h"
#include "app/frame/app_context.h"
#include "app/frame/main_frame.h"
#include "platform/cp949.h"

namespace {

constexpr const char* kProductCaption = "Miravelltone Tovik";

// The main window, which lives as long as any question can be asked. The active window
// could be the splash, which deletes itself and its children while the question waits.
QWidget* DialogParent() {
    return g_appContext.GetMainFrame();
}

// Model texts are CP949 byte strings; windows show Unicode.
QString FromModel(const std::string& text) {
    return QString::fromStdString(platform::cp949::ToUtf8(text));
}

// A name CP949 cannot hold cannot be stored in a document: it reads as no choice.
std::string ToModel(const QString& text) {
    return platform::cp949::FromUtf8(text.toStdString()).value_or(std::string());
}

}  // namespace

QString QtFilterOf(const std::string& filter) {
    // Pairs of description and patterns separated by '|'; the description already names them.
    const QStringList parts = FromModel(filter).split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) break;
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        QString description = parts[i];
        const int paren = description.indexOf('(');
        if (paren >= 0) description = description.left(paren).trimmed();
        out << QStringLiteral("%1 (%2)").arg(description, patterns);
    }
    return out.join(QStringLiteral(";;"));
}

std::string CUserPrompt::ChoosePictureFile(const std::string& filter,
                                           const std::string& startFolder,
                                           const std::string& fileName) {
    const PreviewChoice choice =
        ChooseWithPreview(DialogParent(), filter, FromModel(startFolder),
                          std::make_unique<CPicturePreviewer>(), false, FromModel(fileName));
    return choice.files.isEmpty() ? std::string() : ToModel(choice.files.front());
}

PromptAnswer CUserPrompt::AskYesNoNoToAll(const std::string& text) {
    QMessageBox box(QMessageBox::Question, QString::fromUtf8(kProductCaption), FromModel(text),
                    QMessageBox::Yes | QMessageBox::No, DialogParent());
    QPushButton* noToAll = box.addButton(QMessageBox::NoToAll);
    // The question can delete objects: a lone Enter must keep them.
    box.setDefaultButton(QMessageBox::No);
    box.exec();
    if (box.clickedButton() == noToAll) return PromptAnswer::noToAll;
    return box.clickedButton() == box.button(QMessageBox::Yes) ? PromptAnswer::yes
                                                               : PromptAnswer::no;
}

void CUserPrompt::ShowMessage(const std::string& text) {
    QMessageBox::information(DialogParent(), QString::fromUtf8(kProductCaption), FromModel(text));
}

std::string CUserPrompt::ChooseSavePath(const std::string& suggested) {
    const QString path =
        QFileDialog::getSaveFileName(DialogParent(), QString(), FromModel(suggested));
    return path.isEmpty() ? std::string() : ToModel(path);
}

bool CKeyState::AltDown() const {
    return QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier;
}
bool CKeyState::ShiftDown() const {
    return QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
}
bool CKeyState::CtrlDown() const {
    return QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier;
}
