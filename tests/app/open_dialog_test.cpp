// The open dialog's previews: pictures fitted into the pane, a document's first page, the
// text of a text file, and nothing (never an exception) for files that cannot be shown.
#include "app/dialogs/open_dialog.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <fstream>

#include "app/preview_files.h"
#include "app/qt_application.h"
#include "devices/frame_geometry.h"
#include "model/page.h"
#include "model/vexal_doc.h"
#include "platform/file.h"
#include "render/imaging_kit.h"
#include "render/page_thumbnail.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Converts a path to QString through its native narrow string, the form the dialog and the
// previewers take.
QString Q(const fs::path& p) {
    return QString::fromStdString(p.string());
}

// Worked numbers for a 200x150 pane at (10, 20). A 60x40 picture keeps its size and is centred at
// (10 + 70, 20 + 35) = (80, 75). A 400x100 picture is divided by the larger ratio, 2, giving
// 200x50 with its top at 20 + 50 = 70. A 100x600 picture is divided by 4, giving 25x150, with its
// left at 10 + 87 = 97.
TEST(FitPreview, KeepsSmallPicturesAndScalesLargeOnesByTheWiderRatio) {
    const QRect pane(10, 20, 200, 150);
    EXPECT_EQ(FitPreview(QSize(60, 40), pane), QRect(80, 75, 60, 40));
    EXPECT_EQ(FitPreview(QSize(400, 100), pane), QRect(10, 70, 200, 50));
    EXPECT_EQ(FitPreview(QSize(100, 600), pane), QRect(97, 20, 25, 150));
    EXPECT_EQ(FitPreview(QSize(200, 150), pane), pane);
}

// Each test gets a test application, a 720x486 frame geometry for writing and reading documents,
// and its own temporary folder.
class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApplication();
        SetFrameGeometry(720, 486, 0);
    }
    // Writes a document into the test folder whose thumbnail cells all hold `cell`.
    fs::path WriteDocument(const char* name, WORD cell) {
        return WriteThumbnailDocument(folder.Path() / name, cell);
    }
    TempFolder folder;
};

// An empty path returns false and drops the previously loaded thumbnail, so IsLoaded turns false.
TEST_F(PreviewTest, DocumentsShowTheirFirstPage) {
    CDocumentPreviewer previewer;
    EXPECT_TRUE(previewer.SetFile(Q(WriteDocument("a.kvd", 0x7C00)), false));
    EXPECT_EQ(previewer.GetThumbnail().size(), QSize(120, 90));
    EXPECT_EQ(previewer.GetThumbnail().pixelColor(5, 5).red(), 255);
    EXPECT_FALSE(previewer.SetFile(QString(), true));
    EXPECT_FALSE(previewer.IsLoaded());
}

// Each case either truncates a good document to `keep` bytes or flips the high bit of one byte at
// a fixed offset. The good file is loaded first, so each case also checks that a failed load
// clears the earlier thumbnail instead of keeping it.
TEST_F(PreviewTest, DamagedDocumentsShowNothing) {
    const fs::path good = WriteDocument("good.kvd", 0x001F);
    std::vector<uint8_t> bytes = platform::File::ReadAll(good);
    struct Damage {
        const char* name;
        size_t keep;    // bytes kept from the start
        size_t offset;  // a byte to spoil, or npos
    };
    const size_t npos = std::string::npos;
    for (const Damage& d : {Damage{"empty.kvd", 0, npos}, Damage{"sig.kvd", bytes.size(), 3},
                            Damage{"magic.kvd", bytes.size(), 40},
                            Damage{"version.kvd", bytes.size(), 44},
                            Damage{"fonts.kvd", bytes.size(), 50}, Damage{"short.kvd", 60, npos},
                            Damage{"cut.kvd", bytes.size() / 2, npos}}) {
        // std::min keeps `keep` within the file, so the copy never reads past the end.
        std::vector<uint8_t> damaged(bytes.begin(), bytes.begin() + std::min(d.keep, bytes.size()));
        if (d.offset != npos) damaged[d.offset] ^= 0x80;
        std::ofstream(folder.Path() / d.name, std::ios::binary)
            .write(reinterpret_cast<const char*>(damaged.data()), std::streamsize(damaged.size()));
        CDocumentPreviewer previewer;
        previewer.SetFile(Q(good), false);
        bool loaded = true;
        EXPECT_NO_THROW(loaded = previewer.SetFile(Q(folder.Path() / d.name), false)) << d.name;
        EXPECT_FALSE(loaded) << d.name;
        EXPECT_TRUE(previewer.GetThumbnail().isNull()) << d.name;
    }
}

// A text of 65534 characters is shown and one of 65535 is not, which pins the limit between them.
// An over-limit file hides the edit and reports nothing loaded. The last two files hold the same
// text in two encodings, and both must give identical editor text.
TEST_F(PreviewTest, TextFilesUpToTheLimitAreShown) {
    CPreviewFileDialog dialog(true, QString(), QString(), "Text Files (*.txt)|*.txt||");
    dialog.SetPreviewer(std::make_unique<CTextPreviewer>());
    auto* previewer = static_cast<CTextPreviewer*>(dialog.GetPreviewer());
    QPlainTextEdit* edit = previewer->GetEdit();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->parentWidget(), dialog.GetPreviewPane());
    const fs::path fits = folder.Path() / "fits.txt", over = folder.Path() / "over.txt";
    std::ofstream(fits) << std::string(65534, 'a');
    std::ofstream(over) << std::string(65535, 'a');
    dialog.OnSelChange(Q(fits));
    EXPECT_TRUE(previewer->IsLoaded());
    EXPECT_FALSE(edit->isHidden());
    EXPECT_EQ(edit->toPlainText().size(), 65534);
    dialog.OnSelChange(Q(over));
    EXPECT_FALSE(previewer->IsLoaded());
    EXPECT_TRUE(edit->isHidden());
    // Korean in code page 949 and in UTF-8 reads the same.
    const fs::path cp949 = folder.Path() / "k1.txt", utf8 = folder.Path() / "k2.txt";
    std::ofstream(cp949) << "\xC7\xD1\xB1\xDB";
    std::ofstream(utf8) << "\xEF\xBB\xBF\xED\x95\x9C\xEA\xB8\x80";
    dialog.OnSelChange(Q(cp949));
    EXPECT_EQ(edit->toPlainText(), QString::fromUtf8("한글"));
    dialog.OnSelChange(Q(utf8));
    EXPECT_EQ(edit->toPlainText(), QString::fromUtf8("한글"));
}

// The picture is wider than the pane, so it is scaled down. The pane centre must show its colour,
// while a point just above the fitted rectangle must not, which shows the aspect ratio was kept. A
// later unreadable file must clear the pane instead of leaving the old picture.
TEST_F(PreviewTest, PicturesAreFittedAndAMissingOneClearsThePreview) {
    const fs::path picture = folder.Path() / "wide.bmp";
    ASSERT_TRUE(WriteFlatPicture(picture, 400, 100, 0xFF00FF00u));

    CPreviewFileDialog dialog(true, QString(), QString(), "Pictures (*.bmp)|*.bmp||");
    dialog.SetPreviewer(std::make_unique<CPicturePreviewer>());
    QWidget* pane = dialog.GetPreviewPane();
    emit dialog.currentChanged(Q(picture));
    ASSERT_TRUE(dialog.GetPreviewer()->IsLoaded());
    QImage shot = pane->grab().toImage();
    const QRect fitted = FitPreview(QSize(400, 100), pane->rect());
    const QPoint centre = pane->rect().center();
    EXPECT_EQ(shot.pixelColor(centre), QColor(0, 255, 0));
    EXPECT_NE(shot.pixelColor(centre.x(), fitted.top() - 2), QColor(0, 255, 0));
    // Another file that cannot be read: no stale picture stays.
    emit dialog.currentChanged(Q(folder.Path() / "gone.bmp"));
    EXPECT_FALSE(dialog.GetPreviewer()->IsLoaded());
    shot = pane->grab().toImage();
    EXPECT_NE(shot.pixelColor(centre), QColor(0, 255, 0));
}

// A copy of the document under another extension must not be previewed, and the dialog's filter
// index is still 1 after both selections.
TEST_F(PreviewTest, TheDialogShowsTheDocumentPreviewOrSaysThereIsNone) {
    CPreviewFileDialog dialog(true, QString(), QString(), std::string(CVexalDoc::kFilter));
    dialog.SetPreviewer(std::make_unique<CDocumentPreviewer>());
    QWidget* pane = dialog.GetPreviewPane();
    emit dialog.currentChanged(Q(WriteDocument("red.kvd", 0x7C00)));
    QImage shot = pane->grab().toImage();
    const QPoint centre = pane->rect().center();
    EXPECT_EQ(shot.pixelColor(centre), QColor(255, 0, 0));
    const fs::path renamed = folder.Path() / "red.kvb";
    fs::copy_file(folder.Path() / "red.kvd", renamed);
    emit dialog.currentChanged(Q(renamed));
    shot = pane->grab().toImage();
    EXPECT_NE(shot.pixelColor(centre), QColor(255, 0, 0));
    EXPECT_EQ(dialog.GetFilterIndex(), 1);
}

}  // namespace
