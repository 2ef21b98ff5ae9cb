/*
 * Runs the editing view's import and picture-export commands. RunImportCommand hands a menu id to
 * one handler, and each handler asks for a file or folder and then changes the view's document or
 * writes files. Handlers that insert pages follow a fixed order: PreparePageInsertion before the
 * document changes, RecordInsertedPages afterwards for one undo step, and ShowInsertedPages last
 * to publish the count and jump to the first new page. Text import takes its margins, character
 * attribute and fill from the view through TextImportLookOf. The folders chosen in the dialogs are
 * kept in shared globals, so the next dialog starts where the operator ended.
 */
#include "app/commands/import_commands.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "app/commands/picture_export.h"
#include "app/commands/save_image_range_dialog.h"
#include "app/dialogs/open_dialog.h"
#include "app/frame/app_context.h"
#include "app/view/view_surroundings.h"
#include "app/view/vexal_view.h"
#include "devices/frame_geometry.h"
#include "devices/working_folders.h"
#include "model/dravon/dravon_importer.h"
#include "model/editor_hooks.h"
#include "model/page.h"
#include "model/page_command.h"
#include "model/text_import.h"
#include "model/ui_language.h"
#include "model/undo_manager.h"
#include "model/vexal_doc.h"
#include "platform/file_exception.h"
#include "platform/fw_archive.h"
#include "render/page_thumbnail.h"
#include "render/render_canvas.h"

namespace {

QString FromPath(const std::filesystem::path& p) {
    return QString::fromStdString(p.string());
}

std::filesystem::path ToPath(const QString& s) {
    return std::filesystem::path(s.toStdString());
}

// Chooses between the two UTF-8 literals by the interface language.
QString Text(const char* english, const char* korean) {
    return QString::fromUtf8(UiIsKorean() ? korean : english);
}

void ShowError(QWidget* parent, const QString& text) {
    QMessageBox::warning(parent, QApplication::applicationDisplayName(), text);
}

// The open dialog with a previewer, starting in `folder`; the chosen file, or empty. The
// folder becomes the one the operator ended in.
QString ChooseFile(QWidget* parent, const std::string& filter, std::filesystem::path& folder,
                   std::unique_ptr<IFilePreviewer> previewer) {
    // Only the first chosen file is used, and the folder is updated only when a file was chosen,
    // so cancelling keeps the previous starting folder.
    const PreviewChoice choice =
        ChooseWithPreview(parent, filter, FromPath(folder), std::move(previewer));
    if (choice.files.isEmpty()) return {};
    folder = ToPath(choice.folder);
    return choice.files.front();
}

// Returns false, with the document untouched, when there is no current page or the file cannot be
// opened. Otherwise the reader gets the view's look, with the roll margin applied when the current
// page is a roll, and its pages go in at the current index.
bool InsertTextAtCurrentPage(CVexalView& view, const std::filesystem::path& file) {
    CVexalDoc& doc = *view.GetDocument();
    const int index = view.GetCurrentPageIndex();
    const CPage* page = view.GetCurrentPage();
    if (!page) return false;
    CTextImportReader reader;
    SetUpTextImport(reader, TextImportLookOf(view), page->GetEffect().type == PAGE_ROLL);
    if (!reader.Open(file)) return false;  // skipped without a message
    // Clears the old page's selection only once the file is known to open.
    PreparePageInsertion(view);
    // The shared-attribute table starts empty for the new cells.
    view.GetCurrentPage()->DoObjectCommand(CMD_RESET_MARKS);
    // InsertTextPages returns the last new page's index. For example, three pages at index 4 give
    // 6, so pages 4..6 become one undo step. Anything below index means no pages went in and no
    // step is recorded.
    RecordInsertedPages(doc, index, doc.InsertTextPages(index, reader));
    ShowInsertedPages(index);
    return true;
}

QString ListFailures(const ConversionReport& report) {
    QString text = Text("These files could not be converted:", "변환하지 못한 파일:");
    for (const auto& [path, reason] : report.failed)
        text += QStringLiteral("\n%1 (%2)").arg(FromPath(path), QString::fromStdString(reason));
    return text;
}

}  // namespace

// A view without a current page is left as it is. Otherwise the current page loses its current
// object and its selection, and its thumbnail is refreshed from canvas image 0.
void PreparePageInsertion(CVexalView& view) {
    if (CPage* page = view.GetCurrentPage()) {
        page->SetCurrentObject(nullptr);
        page->DoObjectCommand(CMD_DESELECT);
        page->GetThumbnail().Update(view.GetCanvas().GetImage(0));
    }
}

// When last < index nothing went in, so neither an undo step nor the modified flag is set. The
// undo record is given the last new page's index.
void RecordInsertedPages(CVexalDoc& doc, int index, int last) {
    if (last < index) return;
    doc.RecordUndo(UNDO_SCRIPTURE, last);
    doc.SetModifiedFlag(true);
}

void ShowInsertedPages(int index) {
    g_appContext.UpdatePageCount();
    g_appContext.GoToPage(index);
}

CRect DefaultImportMargins() {
    // Integer division truncates. For a 720 x 480 frame the result is left 64, top 72, right 719 -
    // 64 + 1 = 656 and bottom 479 - 72 + 1 = 408.
    const int w = g_frameSize.cx, h = g_frameSize.cy;
    // The markers' positions, the upper ones inclusive, hence + 1.
    return CRect(w * 9 / 100, h * 15 / 100, (w - 1) - w * 9 / 100 + 1, (h - 1) - h * 15 / 100 + 1);
}

TextImportLook TextImportLookOf(CVexalView& view) {
    TextImportLook look;
    // Uses the ruler range when the view has one, and otherwise the default margins. The line
    // height always follows the character attribute's height.
    if (!viewsurroundings::GetRulerRange(&view, look.margins)) look.margins = DefaultImportMargins();
    look.charAttr.Assign(view.GetCurrentCharAttr());
    look.fill.Assign(view.GetCurrentTextFill());
    look.lineHeight = look.charAttr.m_nHeight;
    return look;
}

bool IsImportCommand(int id) {
    return id == ID_INSERT_DOCUMENT || id == ID_INSERT_TEXT_FILE || id == ID_CONVERT_TEXT_FILES ||
           id == ID_FILE_SAVE_AS_IMAGE || id == ID_INSERT_DRAVON;
}

// Returns true for the five ids once the handler has run, whether or not the handler changed
// anything.
bool RunImportCommand(CVexalView& view, int id) {
    switch (id) {
        case ID_INSERT_DRAVON: OnInsertDravonDocument(view); return true;
        case ID_INSERT_DOCUMENT: OnInsertDocument(view); return true;
        case ID_INSERT_TEXT_FILE: OnInsertTextFile(view); return true;
        case ID_CONVERT_TEXT_FILES: OnConvertTextFiles(view); return true;
        case ID_FILE_SAVE_AS_IMAGE: OnFileSaveAsImage(view); return true;
        default: return false;
    }
}

void OnInsertDocument(CVexalView& view) {
    CVexalDoc& doc = *view.GetDocument();
    // Does nothing while the document is on air.
    if (doc.IsOnAir()) return;
    const QString file = ChooseFile(&view, std::string(CVexalDoc::kFilter), g_documentDir,
                                    std::make_unique<CDocumentPreviewer>());
    if (file.isEmpty()) return;
    const int index = view.GetCurrentPageIndex();
    // The growth in page count gives the new range. With 10 pages before and 13 after, an
    // insertion at index 2 records pages 2..4 (2 + 13 - 10 - 1).
    const int before = doc.GetPageCount();
    PreparePageInsertion(view);
    // An archive error shows the format message and a file error shows the open-failed message. In
    // both cases the command returns before any undo step or page jump, although the selection was
    // already cleared.
    try {
        doc.InsertDocument(index, ToPath(file));
    } catch (const platform::ArchiveException&) {
        ShowError(&view, QString::fromUtf8(CVexalDoc::kUnexpectedFormat.data(),
                                           qsizetype(CVexalDoc::kUnexpectedFormat.size())));
        return;
    } catch (const platform::FileException&) {
        ShowError(&view, QString::fromUtf8(CVexalDoc::kOpenFailed.data(),
                                           qsizetype(CVexalDoc::kOpenFailed.size())));
        return;
    }
    RecordInsertedPages(doc, index, index + doc.GetPageCount() - before - 1);
    // The document is marked modified even when no page came in.
    doc.SetModifiedFlag(true);
    ShowInsertedPages(index);
}

void OnInsertDravonDocument(CVexalView& view) {
    CVexalDoc& doc = *view.GetDocument();
    if (doc.IsOnAir()) return;
    // A plain dialog without a previewer. It shares the text-import folder, which is then set to
    // the chosen file's folder.
    const QString file = QFileDialog::getOpenFileName(&view, QString(), FromPath(g_textImportDir),
                                                      QStringLiteral("Dravon Files (*.mdf)"));
    if (file.isEmpty()) return;
    g_textImportDir = ToPath(QFileInfo(file).absolutePath());
    const int index = view.GetCurrentPageIndex();
    const int before = doc.GetPageCount();
    // No undo step: the conversion reports a damaged file itself.
    try {
        doc.ImportForeignDocument(index, ToPath(file), ImportDravonDocument);
    } catch (const platform::ArchiveException&) {
        ShowError(&view, QString::fromUtf8(CVexalDoc::kUnexpectedFormat.data(),
                                           qsizetype(CVexalDoc::kUnexpectedFormat.size())));
        return;
    } catch (const platform::FileException&) {
        ShowError(&view, QString::fromUtf8(CVexalDoc::kOpenFailed.data(),
                                           qsizetype(CVexalDoc::kOpenFailed.size())));
        return;
    }
    // An unchanged page count means nothing was inserted, so the flag and the view stay as they
    // are.
    if (doc.GetPageCount() == before) return;
    doc.SetModifiedFlag(true);
    ShowInsertedPages(index);
}

void OnInsertTextFile(CVexalView& view) {
    if (view.GetDocument()->IsOnAir()) return;
    const QString file = ChooseFile(&view, "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||",
                                    g_textImportDir, std::make_unique<CTextPreviewer>());
    // A file that cannot be read is skipped here without a message.
    if (!file.isEmpty()) InsertTextAtCurrentPage(view, ToPath(file));
}

void OnConvertTextFiles(CVexalView& view) {
    CVexalDoc& doc = *view.GetDocument();
    if (doc.IsOnAir()) return;
    // Yes converts one chosen file into the open document, No converts a whole folder into
    // separate documents, and Cancel does nothing.
    const auto answer = QMessageBox::question(
        &view, QApplication::applicationDisplayName(),
        QString::fromUtf8("파일 선택 : 예, 디렉토리 선택 : 아니오"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Yes) {
        const QString file = ChooseFile(&view, "Text Files (*.txt)|*.txt||", g_textImportDir,
                                        std::make_unique<CTextPreviewer>());
        // The name must end in .txt in any letter case, even if the dialog let another name
        // through.
        if (file.isEmpty() || !QFileInfo(file).fileName().endsWith(".txt", Qt::CaseInsensitive))
            return;
        // The text's pages go into the open document at the current page. The whole document is
        // then saved beside the text file under the same name with a .kvd extension.
        if (!InsertTextAtCurrentPage(view, ToPath(file))) {
            ShowError(&view, Text("Cannot read the file.", "파일을 읽을 수 없습니다.") +
                                 QStringLiteral("\n") + file);
            return;
        }
        doc.SaveToPath(ConvertedDocumentPath(ToPath(file)), true);
        return;
    }
    if (answer != QMessageBox::No) return;
    // Qt's own dialog in directory mode, so only a folder can be chosen.
    QFileDialog folders(&view, QString::fromUtf8("디렉토리를 선택하세요"), FromPath(g_textImportDir));
    folders.setOption(QFileDialog::DontUseNativeDialog, true);
    folders.setOption(QFileDialog::ShowDirsOnly, true);
    folders.setFileMode(QFileDialog::Directory);
    if (folders.exec() != QDialog::Accepted || folders.selectedFiles().isEmpty()) return;
    // The open document stays as it is: each file becomes a document of its own, made from
    // the current page (or the first).
    const CPage* current = view.GetCurrentPage();
    if (!current && doc.GetPageCount() > 0) current = doc.GetPage(0);
    // The template used when the document has no pages at all.
    CPage blank;
    // The wait cursor covers the whole folder walk and is restored before any message appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ConversionReport report =
        ConvertTextFolder(ToPath(folders.selectedFiles().front()), current ? *current : blank,
                          TextImportLookOf(view));
    QApplication::restoreOverrideCursor();
    // Converted files pass silently; only failures are listed.
    if (!report.failed.empty()) ShowError(&view, ListFailures(report));
}

void OnFileSaveAsImage(CVexalView& view) {
    CVexalDoc& doc = *view.GetDocument();
    const int count = doc.GetPageCount();
    // An empty document has nothing to write.
    if (count == 0) return;
    CSaveImageRangeDlg range(count, &view);
    if (range.exec() != QDialog::Accepted) return;
    // The current page is the default. For RANGE_PAGES the dialog's 1-based numbers become
    // indexes, e.g. pages 3..5 become 2..4.
    int first = view.GetCurrentPageIndex(), last = first;
    if (range.GetRange() == CSaveImageRangeDlg::RANGE_ALL) {
        first = 0;
        last = count - 1;
    } else if (range.GetRange() == CSaveImageRangeDlg::RANGE_PAGES) {
        first = range.GetStartPage() - 1;
        last = range.GetEndPage() - 1;
    }
    // Only the current-page choice keeps the chosen name as it is. All and Pages get numbered
    // names even when they cover a single page.
    const bool numbered = range.GetRange() != CSaveImageRangeDlg::RANGE_CURRENT;

    CPreviewFileDialog dialog(false, QStringLiteral("tga"), QString(), kImageExportFilter, &view);
    dialog.setDirectory(FromPath(g_imageDir));
    dialog.SetPreviewer(std::make_unique<CPicturePreviewer>());
    // Numbered files are checked below, all at once.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, numbered);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const std::filesystem::path chosen = ToPath(dialog.selectedFiles().front());
    // The folder the picture goes to, also when its whole path was typed into the name box
    // (the dialog then still shows the folder it started in).
    g_imageDir = chosen.parent_path();
    // The filter index is clamped to the enum's values 1..5, so an index outside them becomes
    // Targa32 or Jpeg24.
    const auto format = static_cast<ImageExportFormat>(std::clamp(dialog.GetFilterIndex(), 1, 5));

    // Counts the numbered targets that already exist and remembers the first. One question then
    // covers all of them, and any answer but Yes abandons the export before anything is written.
    if (numbered) {
        int existing = 0;
        QString firstExisting;
        for (const auto& name : ExportFileNames(chosen, first, last, true)) {
            std::error_code ec;  // a name too long is reported by the export itself
            if (!std::filesystem::exists(name, ec)) continue;
            if (existing++ == 0) firstExisting = FromPath(name);
        }
        if (existing > 0 &&
            QMessageBox::question(
                &view, QApplication::applicationDisplayName(),
                Text("%1 already exists (%2 files in all).\nDo you want to replace them?",
                     "%1 파일이 이미 있습니다 (모두 %2개).\n바꾸시겠습니까?")
                    .arg(firstExisting)
                    .arg(existing)) != QMessageBox::Yes)
            return;
    }
    std::string error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // ExportPages writes under temporary names first, so a failure leaves none of the pictures
    // behind. Its reason is shown under the message.
    const bool saved = ExportPages(doc.GetPages(), first, last, chosen, format, numbered, error);
    QApplication::restoreOverrideCursor();
    if (!saved)
        ShowError(&view, Text("The picture could not be saved.", "그림을 저장하지 못했습니다.") +
                             QStringLiteral("\n") + QString::fromStdString(error));
}
