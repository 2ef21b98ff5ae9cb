#include <gtest/gtest.h>

#include "app/commands/import_commands.h"
#include "app/frame/doc_manager.h"
#include "model/vexal_doc.h"
#include "tests/app/frame_fixture.h"

namespace {

// The insert, convert and export commands reach the active view from the menus.
TEST_F(FrameTest, ImportCommandsAreEnabledWithADocumentWindow) {
    CMainFrame& frame = MakeFrame();
    for (int id : {ID_INSERT_DOCUMENT, ID_INSERT_DRAVON, ID_INSERT_TEXT_FILE, ID_CONVERT_TEXT_FILES,
                   ID_FILE_SAVE_AS_IMAGE})
        EXPECT_FALSE(frame.QueryCommand(id).enabled) << id << " without a document";
    frame.Documents().OnFileNew();
    QCoreApplication::processEvents();
    for (int id : {ID_INSERT_DOCUMENT, ID_INSERT_DRAVON, ID_INSERT_TEXT_FILE, ID_CONVERT_TEXT_FILES,
                   ID_FILE_SAVE_AS_IMAGE})
        EXPECT_TRUE(frame.QueryCommand(id).enabled) << id;
    // A new document shows its first page at once and is not modified by it.
    CVexalDoc* doc = frame.Documents().ActiveDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetPageCount(), 1);
    EXPECT_FALSE(doc->IsModified());
}

}  // namespace
