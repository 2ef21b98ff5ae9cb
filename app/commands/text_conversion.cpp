/*
 * Turns text files into pages, either inside an open document or as new .kvd documents.
 * SetUpTextImport prepares a reader from a look, and ImportTextFile inserts the reader's pages at
 * an index. ConvertTextFile builds a one-page document from a template page, imports the text into
 * it and writes it beside the text file. ConvertTextFolder walks a folder tree breadth first,
 * skipping links and folders whose names start with a dot. It converts each .txt file it finds and
 * collects successes and failures in a report.
 */
#include "app/commands/text_conversion.h"

#include <deque>
#include <exception>
#include <system_error>

#include "model/page.h"
#include "model/text_import.h"
#include "model/vexal_doc.h"
#include "platform/cp949.h"

void SetUpTextImport(CTextImportReader& reader, const TextImportLook& look, bool rollPage) {
    reader.m_rcMargins = look.margins;
    // On a roll page the look's bottom margin is replaced by the reader's kRollBottom.
    if (rollPage) reader.m_rcMargins.bottom = CTextImportReader::kRollBottom;
    reader.m_nLineHeight = look.lineHeight;
    reader.m_charAttr.Assign(look.charAttr);
    reader.m_fillSet.Assign(look.fill);
    // The reader starts left-aligned at position 0, 0 with no lines counted, whatever it held
    // before.
    reader.m_nMode = IMPORT_LEFT;
    reader.m_nLineCount = 0;
    reader.m_x = reader.m_y = 0;
}

bool ImportTextFile(CVexalDoc& doc, int index, const std::filesystem::path& file,
                    const TextImportLook& look, int& last) {
    // index must name an existing page, because that page's effect decides the roll margin.
    if (index < 0 || index >= doc.GetPageCount()) return false;
    CTextImportReader reader;
    SetUpTextImport(reader, look, doc.GetPage(index)->GetEffect().type == PAGE_ROLL);
    if (!reader.Open(file)) return false;
    last = doc.InsertTextPages(index, reader);
    // The document is marked modified only when pages went in, that is when last >= index.
    if (last >= index) doc.SetModifiedFlag(true);
    return true;
}

bool IsConvertibleTextFile(const std::filesystem::directory_entry& entry) {
    std::error_code ec;
    if (entry.is_symlink(ec) || !entry.is_regular_file(ec)) return false;
    const std::string name = entry.path().filename().string();
    // The last four characters are lowered through the cp949 routine before comparing. A name that
    // is only ".txt" fails the length check.
    return name.size() > 4 && platform::cp949::ToLower(name.substr(name.size() - 4)) == ".txt";
}

std::filesystem::path ConvertedDocumentPath(const std::filesystem::path& textFile) {
    auto path = textFile;
    return path.replace_extension(".kvd");
}

bool ConvertTextFile(const std::filesystem::path& file, const CPage& templatePage,
                     const TextImportLook& look, std::string& error) {
    try {
        CVexalDoc doc;
        // The template page is copied in as page 0, so the text is imported at a page carrying the
        // template's effect.
        if (!doc.GetPages().InsertPageCopy(0, templatePage)) {
            error = "out of memory";
            return false;
        }
        int last = 0;
        if (!ImportTextFile(doc, 0, file, look, last)) {
            error = "cannot read the file";
            return false;
        }
        RunSettings& run = doc.GetRunSettings();
        // The run's end is set to the index of the document's last page.
        run.end = doc.GetPageCount() - 1;
        doc.WriteFile(ConvertedDocumentPath(file));
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

ConversionReport ConvertTextFolder(const std::filesystem::path& folder, const CPage& templatePage,
                                   const TextImportLook& look) {
    ConversionReport report;
    // A queue of folders, so the walk goes breadth first.
    std::deque<std::filesystem::path> queue{folder};
    while (!queue.empty()) {
        const auto current = queue.front();
        queue.pop_front();
        std::error_code ec;
        std::filesystem::directory_iterator it(current, ec), end;
        // A folder that cannot be opened is reported, and the walk continues with the rest of the
        // queue.
        if (ec) {
            report.failed.emplace_back(current, ec.message());
            continue;
        }
        for (; it != end; it.increment(ec)) {
            const auto& entry = *it;
            const std::string name = entry.path().filename().string();
            std::error_code statError;
            // Links are skipped, so linked folders are never followed.
            if (entry.is_symlink(statError)) continue;
            if (entry.is_directory(statError)) {
                // Subfolders whose names start with a dot are not queued.
                if (!name.empty() && name[0] != '.') queue.push_back(entry.path());
                continue;
            }
            if (!IsConvertibleTextFile(entry)) continue;
            std::string error;
            if (ConvertTextFile(entry.path(), templatePage, look, error))
                report.converted.push_back(entry.path());
            else
                report.failed.emplace_back(entry.path(), error);
        }
        // An error while advancing through a folder is reported for that folder once its loop
        // ends.
        if (ec) report.failed.emplace_back(current, ec.message());
    }
    return report;
}
