// Cut, copy, paste and delete of objects and characters through the clipboard: the
// program's own records for its instances, UTF-8 text for other programs.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <span>

#include "app/common/clipboard_formats.h"
#include "app/view/vexal_view.h"
#include "model/clipboard_records.h"
#include "model/page.h"
#include "model/text_object.h"
#include "model/vexal_doc.h"

namespace {

// The span points into the array's own storage without copying, so it stays valid only while that
// QByteArray lives; PasteFrom keeps each record in a local for exactly that reason.
std::span<const uint8_t> Bytes(const QByteArray& a) {
    return {reinterpret_cast<const uint8_t*>(a.constData()), static_cast<size_t>(a.size())};
}

QByteArray ToByteArray(const std::vector<uint8_t>& v) {
    return QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(v.size()));
}

// The check runs on every call, so the first use of a format whose name is still empty calls
// RegisterClipboardFormats; the name is then read through the same reference after that call.
QString Mime(const std::string& format) {
    if (format.empty()) RegisterClipboardFormats();
    return QString::fromStdString(format);
}

}  // namespace

// The caller owns the returned QMimeData, and there is none without a page. A text object that
// hands back selected text gives both UTF-8 text for other programs and the program's chars
// record. Otherwise, including when GetSelectedText fails, the whole page goes out as an objects
// record.
QMimeData* CVexalView::MakeClipboardData() {
    if (!m_page) return nullptr;
    auto* data = new QMimeData;
    CTextObject* text = CurrentText();
    std::string selected;
    if (text && text->GetSelectedText(selected)) {
        data->setText(QString::fromStdString(CopiedTextToUtf8(selected)));
        data->setData(Mime(cfChars), ToByteArray(WriteCharsRecord(*text)));
    } else {
        data->setData(Mime(cfObjects), ToByteArray(WriteObjectsRecord(*m_page)));
    }
    return data;
}

void CVexalView::OnEditCopy() {
    QMimeData* data = MakeClipboardData();
    // setMimeData hands ownership of the data to the clipboard.
    if (data) QGuiApplication::clipboard()->setMimeData(data);
}

void CVexalView::OnEditCut() {
    // The copy comes first so the clipboard holds what is about to go; the undo step is recorded
    // inside OnEditDelete.
    OnEditCopy();
    OnEditDelete();
}

void CVexalView::OnEditDelete() {
    if (!m_page || !m_doc) return;
    // One undo step covers both branches: a text selection removes only characters, otherwise the
    // current object is cleared and the page deletes through CMD_DELETE.
    m_doc->RecordUndo(UNDO_EDIT, -1);
    CTextObject* text = CurrentText();
    if (text && text->HasSelection()) {
        text->DeleteSelection();
    } else {
        m_page->SetCurrentObject(nullptr);
        m_page->DoObjectCommand(CMD_DELETE);
    }
}

bool CVexalView::CanPaste() const {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data) return false;
    if (data->hasFormat(Mime(cfObjects))) return true;
    // Characters can be pasted only into a current text object, so plain text counts only then; an
    // objects record counts on any page.
    return CurrentText() && data->hasText();
}

void CVexalView::OnEditPaste() {
    PasteFrom(QGuiApplication::clipboard()->mimeData());
}

bool CVexalView::PasteFrom(const QMimeData* data) {
    if (!m_page || !m_doc || !data) return false;
    // Each record is read once aside first: one that would paste nothing leaves no undo step.
    if (data->hasFormat(Mime(cfObjects))) {
        const QByteArray record = data->data(Mime(cfObjects));
        CPage trial;
        if (!ReadObjectsRecord(trial, Bytes(record)) || trial.IsEmpty()) return false;
        m_doc->RecordUndo(UNDO_EDIT, -1);
        m_page->SetCurrentObject(nullptr);
        m_page->DoObjectCommand(CMD_DESELECT);
        ReadObjectsRecord(*m_page, Bytes(record));
        m_page->DoObjectCommand(CMD_MAKE_CURRENT);
        m_page->EnsureMeasured();
        m_page->DoObjectCommand(CMD_INVALIDATE);
        return true;
    }
    CTextObject* text = CurrentText();
    if (!text || !data->hasText()) return false;
    // A chars record is looked at only when plain text is present too, as MakeClipboardData always
    // writes both.
    if (data->hasFormat(Mime(cfChars))) {
        const QByteArray record = data->data(Mime(cfChars));
        CPage trialPage;
        // ReadCharsRecord needs a text object to read into, so the trial page gets a scratch one
        // at the origin.
        CTextObject* trial = trialPage.InsertText(CPoint(0, 0));
        if (!ReadCharsRecord(*trial, Bytes(record)) || trial->IsEmpty()) return false;
        m_doc->RecordUndo(UNDO_EDIT, -1);
        ReadCharsRecord(*text, Bytes(record));
        return true;
    }
    const std::string cp949 = PastedTextToCp949(data->text().toStdString());
    // The bytes are cast to uint8_t so CP949 lead bytes (0x81 and up) count as typable even where
    // char is signed. For example, a tab and a newline give bytes 9 and 10, nothing is typable,
    // and the paste is refused with no undo step.
    const bool typable = std::any_of(cp949.begin(), cp949.end(), [](char c) {
        const auto b = static_cast<uint8_t>(c);
        return b > 31 || b == 13;
    });
    if (!typable) return false;
    m_doc->RecordUndo(UNDO_EDIT, -1);
    text->InsertString(cp949);
    return true;
}
