/*
 * CFrameDocumentHost answers a document's requests through the main frame: it registers itself as
 * the document host when built and clears that registration only while it is still the one
 * registered. Each method forwards to the frame, the application context or playback. Texts from
 * the model pass through TextFromModel first, and ChooseSavePath and AskSaveChanges run modal
 * dialogs and turn their results into the model's types.
 */
#include "app/frame/frame_document_host.h"

#include <QApplication>
#include <QMessageBox>
#include <QStringDecoder>

#include "app/dialogs/open_dialog.h"
#include "app/frame/app_context.h"
#include "app/frame/child_frame.h"
#include "app/frame/doc_manager.h"
#include "app/frame/main_frame.h"
#include "model/ui_language.h"
#include "model/vexal_doc.h"
#include "platform/cp949.h"
#include "playout/playback.h"

namespace {
const QString kCaption = QStringLiteral("Miravelltone Tovik");
}

QString TextFromModel(const std::string& text) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString decoded = utf8(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    // UTF-8 is tried first and CP949 only when the bytes are not valid UTF-8, so a valid UTF-8
    // string is never read as CP949.
    if (!utf8.hasError()) return decoded;
    return QString::fromStdString(platform::cp949::ToUtf8(text));
}

CFrameDocumentHost::CFrameDocumentHost(CMainFrame& frame) : m_frame(frame) {
    SetDocumentHost(this);
}

CFrameDocumentHost::~CFrameDocumentHost() {
    // Cleared only while still registered, so a host registered after this one is left in place.
    if (&DocumentHost() == this) SetDocumentHost(nullptr);
}

CVexalDoc* CFrameDocumentHost::GetPlayDocument() {
    return g_appContext.GetPlayDocument();
}

bool CFrameDocumentHost::IsViewDragging() {
    // Reads the mouse state at the moment of the call: true only while a view is active and the
    // left button is down, wherever the press began.
    return g_appContext.GetActiveView() && (QApplication::mouseButtons() & Qt::LeftButton);
}

void CFrameDocumentHost::ReplacePlayoutPage(int index, const CPage& page) {
    g_playback.ReplacePage(index, page);
}

void CFrameDocumentHost::SetStatusText(const std::string& text) {
    m_frame.SetMessageText(TextFromModel(text));
}

void CFrameDocumentHost::SetMainCaption(const std::string& caption) {
    m_frame.setWindowTitle(TextFromModel(caption));
}

void CFrameDocumentHost::OnTitleChanged(CVexalDoc& doc) {
    if (CChildFrame* child = m_frame.Documents().FrameOf(&doc))
        child->setWindowTitle(TextFromModel(doc.GetTitle()));
}

void CFrameDocumentHost::ShowMessage(const std::string& text) {
    QMessageBox::warning(&m_frame, kCaption, TextFromModel(text));
}

std::filesystem::path CFrameDocumentHost::ChooseSavePath(const SaveDialogRequest& request) {
    std::filesystem::path folder = request.startFolder;
    QString name;
    if (!request.proposedName.empty()) {
        const std::filesystem::path proposed = request.proposedName;
        // A proposed name with a folder replaces the start folder; only its file name is
        // preselected.
        if (proposed.has_parent_path()) folder = proposed.parent_path();
        name = QString::fromStdString(proposed.filename().string());
    }
    QString ext = QString::fromStdString(request.defaultExt);
    // The dialog takes the extension without its dot: ".kvd" becomes "kvd".
    if (ext.startsWith('.')) ext.remove(0, 1);
    CPreviewFileDialog dialog(false, ext, QString(), request.filter, &m_frame);
    dialog.setWindowTitle(TextFromModel(request.title));
    dialog.setDirectory(QString::fromStdString(folder.string()));
    if (!name.isEmpty()) dialog.selectFile(name);
    dialog.SetPreviewer(std::make_unique<CDocumentPreviewer>());
    // Cancel or no selected file gives an empty path.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return std::filesystem::path(dialog.selectedFiles().first().toStdString());
}

SaveChangesAnswer CFrameDocumentHost::AskSaveChanges(const CVexalDoc& doc) {
    const QString title = TextFromModel(doc.GetTitle());
    const QString text = UiIsKorean() ? QStringLiteral("%1의 변경 내용을 저장하시겠습니까?").arg(title)
                                      : QStringLiteral("Save changes to %1?").arg(title);
    const auto answer =
        QMessageBox::question(&m_frame, kCaption, text,
                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                              QMessageBox::Yes);
    if (answer == QMessageBox::Yes) return SaveChangesAnswer::save;
    if (answer == QMessageBox::No) return SaveChangesAnswer::discard;
    // Any other answer, such as closing the box with Escape, counts as Cancel.
    return SaveChangesAnswer::cancel;
}
