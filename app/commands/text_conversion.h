// Text files into the open document or into documents of their own: the reader set up from
// the view's margins and current look, the import at the current page, and the conversion
// of every text file of a folder tree.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "render/char_attr.h"
#include "render/color_attr.h"

class CPage;
class CTextImportReader;
class CVexalDoc;

// What an import takes from the editing view.
struct TextImportLook {
    CRect margins;  // right and bottom exclusive
    int lineHeight = 0;
    CCharAttr charAttr;
    CColorAttr fill;
};

// The reader's margins, line height and attributes; a roll page's bottom is 32000.
void SetUpTextImport(CTextImportReader& reader, const TextImportLook& look, bool rollPage);

// The text file's pages go in front of the page at the index, which is their template;
// `last` becomes the index of the last new page (index - 1 for an empty file). False when
// the file could not be read (nothing changed then).
bool ImportTextFile(CVexalDoc& doc, int index, const std::filesystem::path& file,
                    const TextImportLook& look, int& last);

// A text file the conversion takes: a regular file (not a link) named *.txt in any case.
bool IsConvertibleTextFile(const std::filesystem::directory_entry& entry);
// The document a text file converts to: beside it, its name with ".kvd".
std::filesystem::path ConvertedDocumentPath(const std::filesystem::path& textFile);

struct ConversionReport {
    std::vector<std::filesystem::path> converted;
    // Each file that could not be converted, with the reason.
    std::vector<std::pair<std::filesystem::path, std::string>> failed;
};

// Converts every text file of the folder and of its subfolders, breadth first, skipping
// hidden folders (named with a leading dot) and never following links. Each file becomes a
// document of its own: a copy of the template page with the text imported in front of it,
// saved beside the text file. The open document is not touched.
ConversionReport ConvertTextFolder(const std::filesystem::path& folder, const CPage& templatePage,
                                   const TextImportLook& look);
// One text file into a document of its own, as the folder conversion does it; false with
// the reason in `error`.
bool ConvertTextFile(const std::filesystem::path& file, const CPage& templatePage,
                     const TextImportLook& look, std::string& error);
