// The editing view's commands that bring outside material into the open document and write
// pages out as pictures: Insert Document, Insert File As Text, Convert to KVD and Save as
// Image. Each works on the view's document and current page; the main frame's menu actions
// call them with the active view.
#pragma once

#include <functional>

#include "app/commands/text_conversion.h"

class CVexalView;

// Command ids of the menus.
enum ImportCommandId : int {
    ID_INSERT_DOCUMENT = 32791,
    ID_INSERT_TEXT_FILE = 32793,
    ID_CONVERT_TEXT_FILES = 32929,
    ID_FILE_SAVE_AS_IMAGE = 32844,
};

// The margins marked on the child frame's rulers for a view; the frame installs the source.
// Without one the rulers' starting marks are used (9 % of the width in from each side, 15 %
// of the height from top and bottom).
using ImportMarginSource = std::function<CRect(const CVexalView&)>;
void SetImportMarginSource(ImportMarginSource source);
CRect DefaultImportMargins();

// The margins, the current character height, attribute and text fills of the view.
TextImportLook TextImportLookOf(const CVexalView& view);

void OnInsertDocument(CVexalView& view);
void OnInsertTextFile(CVexalView& view);
void OnConvertTextFiles(CVexalView& view);
void OnFileSaveAsImage(CVexalView& view);
