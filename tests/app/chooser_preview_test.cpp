// Every file chooser of the program shows what the selected file holds: File > Open and Save
// As the document's first page, the picture choosers the picture, Insert Text File the text.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QPlainTextEdit>
#include <fstream>

#include "app/commands/import_commands.h"
#include "app/frame/command_ids.h"
#include "app/frame/doc_manager.h"
#include "app/frame/user_prompt.h"
#include "model/vexal_doc.h"
#include "tests/app/frame_fixture.h"
#include "tests/app/modal_answer.h"
#include "tests/app/preview_files.h"

namespace {

namespace fs = std::filesystem;

// Fixture: adds a "files" folder under the frame fixture's document folder, holding a document the
// tests expect to preview red and a flat green 60 x 40 bitmap; the ASSERT stops the test if the
// picture cannot be written.
class ChooserTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        folder = m_docs.Path() / "files";
        fs::create_directories(folder);
        WriteThumbnailDocument(folder / "red.kvd", 0x7C00);
        ASSERT_TRUE(WriteFlatPicture(folder / "green.bmp", 60, 40, 0xFF00FF00u));
    }
    fs::path folder;
};

// Clicks `name` in the next preview dialog and records whether a previewer of type P showed
// it with `colour` in the middle of its pane; then chooses `choose` (the clicked file when
// empty).
template <class P>
std::unique_ptr<QTimer> PreviewAndChoose(const QString& name, QColor colour, bool& shown,
                                         const QString& choose = QString()) {
    // The handler runs once the preview dialog is modal; callers keep the returned timer alive in
    // a block around the command that opens the chooser.
    return WhenModal<CPreviewFileDialog>([=, &shown](CPreviewFileDialog* dialog) {
        // The previewer's type is taken before the click, so `shown` covers both the right kind of
        // previewer and what it shows.
        const bool kind = dynamic_cast<P*>(dialog->GetPreviewer()) != nullptr;
        const bool clicked = ClickFileIn(dialog, name);
        // `shown` is true only when all four checks hold; it is captured by reference, so the
        // caller reads it after the command returns.
        shown = kind && clicked && dialog->GetPreviewer()->IsLoaded() &&
                PreviewCentre(dialog) == colour;
        // For Save As the file that is previewed is not the one chosen: selecting "mine.kvd"
        // replaces the clicked name before accepting.
        if (!choose.isEmpty()) dialog->selectFile(choose);
        // Accepting ends the modal loop, so the command goes on with the selected file.
        static_cast<QDialog*>(dialog)->accept();
    });
}

TEST_F(ChooserTest, FileOpenPreviewsTheDocumentAndOpensIt) {
    CMainFrame& frame = MakeFrame();
    // The Open chooser is expected to start in g_documentDir, which is why the handler can find
    // red.kvd there to click.
    g_documentDir = folder;
    bool shown = false;
    {
        const auto chooser =
            PreviewAndChoose<CDocumentPreviewer>(QStringLiteral("red.kvd"), Qt::red, shown);
        // The block ends before the checks, so the timer is gone once the command has returned.
        ASSERT_TRUE(frame.ExecuteCommand(cmd::kFileOpen));
    }
    EXPECT_TRUE(shown);
    ASSERT_EQ(frame.Documents().Documents().size(), 1u);
    // Only the chosen file opened, and it became the active document.
    EXPECT_EQ(frame.Documents().ActiveDocument()->GetPathName().filename(), "red.kvd");
}

TEST_F(ChooserTest, SaveAsPreviewsDocumentsInTheFolder) {
    CMainFrame& frame = MakeFrame();
    ASSERT_TRUE(frame.NewDocument());
    g_documentDir = folder;
    bool shown = false;
    {
        const auto chooser = PreviewAndChoose<CDocumentPreviewer>(
            QStringLiteral("red.kvd"), Qt::red, shown, QStringLiteral("mine.kvd"));
        // SaveActive(true) asks for a name as Save As does; the handler previews red.kvd and then
        // names mine.kvd, which must exist afterwards.
        EXPECT_TRUE(frame.Documents().SaveActive(true));
    }
    EXPECT_TRUE(shown);
    EXPECT_TRUE(fs::exists(folder / "mine.kvd"));
}

TEST_F(ChooserTest, ThePictureChooserPreviewsThePicture) {
    MakeFrame();
    bool shown = false;
    std::string chosen;
    {
        const auto chooser =
            PreviewAndChoose<CPicturePreviewer>(QStringLiteral("green.bmp"), Qt::green, shown);
        // The chooser starts in `folder`; the filter pairs are separated by '|' and ended by "||".
        chosen = CUserPrompt().ChoosePictureFile(
            "Image Files (*.tga;*.bmp;*.jpg)|*.tga;*.bmp;*.jpg|All Files (*.*)|*.*||",
            folder.string(), {});
    }
    EXPECT_TRUE(shown);
    EXPECT_EQ(fs::path(chosen), folder / "green.bmp");
}

TEST_F(ChooserTest, InsertTextFileShowsTheText) {
    CMainFrame& frame = MakeFrame();
    ASSERT_TRUE(frame.NewDocument());
    std::ofstream(folder / "words.txt") << "first line";
    g_textImportDir = folder;
    QString text;
    // The handler captures the edit's text only if the click loaded the file and the edit is
    // visible, then rejects, so no text is inserted.
    const auto chooser = WhenModal<CPreviewFileDialog>([&text](CPreviewFileDialog* dialog) {
        auto* previewer = dynamic_cast<CTextPreviewer*>(dialog->GetPreviewer());
        if (previewer && ClickFileIn(dialog, QStringLiteral("words.txt")) &&
            previewer->GetEdit()->isVisible())
            text = previewer->GetEdit()->toPlainText();
        dialog->reject();
    });
    // The command still reports it ran although its chooser was cancelled.
    ASSERT_TRUE(frame.ExecuteCommand(ID_INSERT_TEXT_FILE));
    EXPECT_EQ(text, QStringLiteral("first line"));
}

}  // namespace
