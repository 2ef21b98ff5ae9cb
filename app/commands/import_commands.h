// The editing view's commands that bring outside material into the open document and write
// pages out as pictures: Insert Document, Insert File As Text, Convert to KVD and Save as
// Image. Each works on the view's document and current page; the main frame's menu actions
// call them with the active view.
#pragma once

#include "app/commands/text_conversion.h"

class CVexalDoc;
class CVexalView;

// Command ids of the menus.
enum ImportCommandId : int {
    ID_INSERT_DOCUMENT = 32791,
    ID_INSERT_TEXT_FILE = 32793,
    ID_CONVERT_TEXT_FILES = 32929,
    ID_FILE_SAVE_AS_IMAGE = 32844,
    ID_INSERT_DRAVON = 32871,
};

// The rulers' starting marks (9 % of the width in from each side, 15 % of the height from
// top and bottom), the margins when the view has no rulers.
CRect DefaultImportMargins();

// The range marked on the view's rulers, the current character height, attribute and text
// fills of the view.
TextImportLook TextImportLookOf(CVexalView& view);

// Before pages go in at the current page: nothing current or selected, and the page's
// thumbnail as the view shows it.
void PreparePageInsertion(CVexalView& view);
// Pages `index` to `last` went in (none when last < index): one step that Undo takes out
// again. An edit step of the current page would, once the new pages stand in front of it,
// be put back over the first of them.
void RecordInsertedPages(CVexalDoc& doc, int index, int last);
// The pages went in at `index`: the count is published and the first new page shown.
void ShowInsertedPages(int index);

// Whether the id is one of these commands (they are always enabled).
bool IsImportCommand(int id);
// The view's command routing hands these commands here; false for any other id.
bool RunImportCommand(CVexalView& view, int id);

void OnInsertDocument(CVexalView& view);
void OnInsertTextFile(CVexalView& view);
// A sibling-format document (*.mdf), converted and inserted at the current page.
void OnInsertDravonDocument(CVexalView& view);
void OnConvertTextFiles(CVexalView& view);
void OnFileSaveAsImage(CVexalView& view);
