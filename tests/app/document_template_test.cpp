// New, Open, Save and Close of documents through the main frame, with the operator's
// answers to the frame's questions.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <fstream>

#include "app/frame/child_frame.h"
#include "app/frame/command_ids.h"
#include "app/frame/doc_manager.h"
#include "model/page.h"
#include "model/vexal_doc.h"
#include "platform/file.h"
#include "tests/app/frame_fixture.h"

namespace {

using DocumentTemplateTest = FrameTest;

// Writes a new document holding `pages` default pages, each inserted at the end, and returns its
// path.
std::filesystem::path WriteDocument(const std::filesystem::path& path, int pages) {
    CVexalDoc doc;
    doc.OnNewDocument();
    for (int i = 0; i < pages; ++i) {
        CPage page;
        doc.GetPages().InsertPageCopy(i, page);
    }
    doc.WriteFile(path);
    return path;
}

// Opens the document at `path` in the frame and adds a page at its end as an edit would;
// null when it does not open.
CVexalDoc* OpenAndAddPage(CMainFrame& frame, const std::filesystem::path& path) {
    if (!frame.OpenDocument(QString::fromStdString(path.string()))) return nullptr;
    CVexalDoc* doc = frame.Documents().ActiveDocument();
    // Inserting at the page count appends; the flag is set by hand so closing asks about saving.
    doc->GetPages().InsertPageCopy(doc->GetPageCount(), CPage());
    doc->SetModifiedFlag(true);
    return doc;
}

TEST_F(DocumentTemplateTest, NewDocumentsOpenInTheirOwnWindows) {
    CMainFrame& frame = MakeFrame();
    ASSERT_TRUE(frame.ExecuteCommand(cmd::kFileNew));
    ASSERT_TRUE(frame.ExecuteCommand(cmd::kFileNew));
    const auto docs = frame.Documents().Documents();
    ASSERT_EQ(docs.size(), 2u);
    // Each new document gets the next number in its title.
    EXPECT_EQ(docs[0]->GetTitle(), "Untitled-1");
    EXPECT_EQ(docs[1]->GetTitle(), "Untitled-2");
    EXPECT_EQ(frame.MdiArea()->subWindowList().size(), 2);
    // The newest window becomes the active document.
    EXPECT_EQ(frame.Documents().ActiveDocument(), docs[1]);
    EXPECT_EQ(frame.Documents().FrameOf(docs[1])->windowTitle(), QStringLiteral("Untitled-2"));
    // The first window opened maximised, and so does the next.
    EXPECT_TRUE(frame.Documents().FrameOf(docs[1])->isMaximized());
}

TEST_F(DocumentTemplateTest, OpeningAFileShowsItOnceAndRemembersIt) {
    CMainFrame& frame = MakeFrame();
    const auto path = WriteDocument(m_docs.Path() / "news.kvd", 3);
    ASSERT_TRUE(frame.OpenDocument(QString::fromStdString(path.string())));
    CVexalDoc* doc = frame.Documents().ActiveDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetPageCount(), 3);
    EXPECT_EQ(doc->GetTitle(), "news.kvd");
    // Opening puts the path into the recent list, which enables its first menu entry once
    // UpdateCommandUi refreshes the actions.
    ASSERT_EQ(m_recent.Paths().size(), 1);
    EXPECT_EQ(m_recent.Paths()[0], QString::fromStdString(path.string()));
    frame.UpdateCommandUi();
    EXPECT_TRUE(frame.Action(cmd::kFileMru1)->isEnabled());
    // Opening it again activates the same window.
    ASSERT_TRUE(frame.NewDocument());
    ASSERT_TRUE(frame.ExecuteCommand(cmd::kFileMru1));
    EXPECT_EQ(frame.Documents().Documents().size(), 2u);
    EXPECT_EQ(frame.Documents().ActiveDocument(), doc);
}

TEST_F(DocumentTemplateTest, ADamagedFileIsRefusedAndNothingOpenChanges) {
    CMainFrame& frame = MakeFrame();
    ASSERT_TRUE(frame.NewDocument());
    CVexalDoc* before = frame.Documents().ActiveDocument();
    const auto path = m_docs.Path() / "broken.kvd";
    {
        std::ofstream out(path, std::ios::binary);
        // The contents are not a document, so reading must fail.
        out << "Orvane Media, Inc. Miravelltone Tovik\n garbage that is no document";
    }
    {
        // Answers Ok to the error box and records its count and text.
        MessageBoxAnswer answer(QMessageBox::Ok);
        EXPECT_FALSE(frame.OpenDocument(QString::fromStdString(path.string())));
        EXPECT_EQ(answer.count, 1);
        EXPECT_EQ(answer.text, QStringLiteral("Unexpected file format."));
    }
    EXPECT_EQ(frame.Documents().Documents().size(), 1u);
    EXPECT_EQ(frame.Documents().ActiveDocument(), before);
    // A refused file is not added to the recent list.
    EXPECT_TRUE(m_recent.Paths().isEmpty());
    // A missing file gives the reader's other message.
    MessageBoxAnswer missing(QMessageBox::Ok);
    const std::string none = (m_docs.Path() / "none.kvd").string();
    EXPECT_FALSE(frame.OpenDocument(QString::fromStdString(none)));
    EXPECT_EQ(missing.text, QStringLiteral("Failed to open document.\n") +
                                QString::fromStdString(none) + QStringLiteral(" was not found."));
    EXPECT_EQ(frame.Documents().Documents().size(), 1u);
}

TEST_F(DocumentTemplateTest, SaveWritesTheOpenFile) {
    CMainFrame& frame = MakeFrame();
    const auto path = WriteDocument(m_docs.Path() / "save.kvd", 1);
    CVexalDoc* doc = OpenAndAddPage(frame, path);
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(frame.ExecuteCommand(cmd::kFileSave));
    // Save clears the modified flag; reread from disk the file holds the added page, 1 + 1 = 2.
    EXPECT_FALSE(doc->IsModified());
    CVexalDoc reread;
    ASSERT_TRUE(reread.OnOpenDocument(path));
    EXPECT_EQ(reread.GetPageCount(), 2);
}

TEST_F(DocumentTemplateTest, ClosingAModifiedDocumentAsksFirst) {
    CMainFrame& frame = MakeFrame();
    const auto path = WriteDocument(m_docs.Path() / "close.kvd", 1);
    ASSERT_NE(OpenAndAddPage(frame, path), nullptr);
    {
        MessageBoxAnswer cancel(QMessageBox::Cancel);
        // FlushDeletes runs the deferred deletions, so a closed window would already be gone when
        // the count is checked.
        frame.ExecuteCommand(cmd::kFileClose);
        FlushDeletes();
        EXPECT_EQ(cancel.text, QStringLiteral("Save changes to close.kvd?"));
        EXPECT_EQ(frame.Documents().Documents().size(), 1u);
    }
    {
        // Yes saves before closing, so the file on disk now has 2 pages.
        MessageBoxAnswer save(QMessageBox::Yes);
        frame.ExecuteCommand(cmd::kFileClose);
        FlushDeletes();
        EXPECT_EQ(save.count, 1);
        EXPECT_TRUE(frame.Documents().Documents().empty());
    }
    CVexalDoc reread;
    ASSERT_TRUE(reread.OnOpenDocument(path));
    EXPECT_EQ(reread.GetPageCount(), 2);
    // Discarding closes without writing.
    ASSERT_NE(OpenAndAddPage(frame, path), nullptr);
    MessageBoxAnswer discard(QMessageBox::No);
    EXPECT_TRUE(frame.Documents().CloseAll());
    FlushDeletes();
    EXPECT_TRUE(frame.Documents().Documents().empty());
    CVexalDoc again;
    ASSERT_TRUE(again.OnOpenDocument(path));
    EXPECT_EQ(again.GetPageCount(), 2);
}

TEST_F(DocumentTemplateTest, ClosingTheFrameWithAKeptDocumentKeepsItOpen) {
    CMainFrame& frame = MakeFrame();
    ASSERT_TRUE(frame.NewDocument());
    frame.Documents().ActiveDocument()->SetModifiedFlag(true);
    MessageBoxAnswer cancel(QMessageBox::Cancel);
    // Cancel at the save question makes close() return false and the frame stays.
    EXPECT_FALSE(frame.close());
    EXPECT_TRUE(frame.isVisible());
    EXPECT_EQ(frame.Documents().Documents().size(), 1u);
    // The flag is cleared so the fixture's teardown meets no save question.
    frame.Documents().ActiveDocument()->SetModifiedFlag(false);
}

}  // namespace
