// Pictures written from pages and read back through the picture codecs, exports that fail
// and leave nothing, text files into the open document and folders of text files into
// documents of their own.
#include "app/commands/import_commands.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <set>

#include "app/commands/picture_export.h"
#include "app/commands/save_image_range_dialog.h"
#include "app/dialogs/open_dialog.h"
#include "app/frame/app_context.h"
#include "app/modal_answer.h"
#include "app/modal_watch.h"
#include "app/qt_application.h"
#include "app/view/vexal_view.h"
#include "app/view/view_commands.h"
#include "app/view/view_hooks.h"
#include "devices/frame_geometry.h"
#include "devices/working_folders.h"
#include "model/image_object.h"
#include "model/page.h"
#include "model/text_object.h"
#include "model/vexal_doc.h"
#include "render/image_cache.h"
#include "render/imaging_kit.h"
#include "render/render_canvas.h"
#include "support/hangul_names.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Collects the file names (not full paths) of the folder's direct entries into a sorted set, so
// tests can compare folder contents regardless of listing order; subfolders appear only as their
// own names, and a missing folder makes the directory iterator throw.
std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

// A 4 x 2 picture: white at alpha 128, opaque red, opaque green, transparent; then blue.
fs::path WritePicture(const fs::path& folder) {
    KitBitmap bitmap;
    // Four pixels wide, two high, 32 bits per pixel, so each row is four 32-bit values.
    bitmap.Create(4, 2, 32);
    // The second row is all blue so that, with the picture placed at (10, 20), any x from 10 to 13
    // at y = 21 falls on blue.
    const uint32_t rows[2][4] = {{0x80FFFFFFu, 0xFFFF0000u, 0xFF00FF00u, 0x00000000u},
                                 {0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu}};
    // The byte count passed is sizeof rows[y], that is 4 pixels × 4 bytes = 16.
    for (int y = 0; y < 2; ++y) bitmap.WriteRow(y, rows[y], sizeof rows[y]);
    const fs::path path = folder / "dots.tga";
    // EXPECT rather than ASSERT, because gtest's fatal assertions only work in functions returning
    // void; a failed save is recorded and the path is still returned.
    EXPECT_TRUE(SavePicture(path, bitmap, PictureFormat::Targa, 32));
    return path;
}

// Reads one pixel as 0xAARRGGBB from either a 32-bit or a 24-bit bitmap, turning the caller's
// top-down y into the stored row.
uint32_t PixelAt(const KitBitmap& bitmap, int x, int y) {
    std::vector<uint32_t> row(bitmap.Width());
    // For bottom-up storage, y counts from the last row: with height 486, y = 20 reads stored row
    // 465.
    const int fileRow = bitmap.IsBottomUp() ? bitmap.Height() - 1 - y : y;
    std::vector<uint8_t> bytes(bitmap.RowBytes());
    bitmap.ReadRow(fileRow, bytes.data(), bytes.size());
    // 32-bit rows are taken as host-order 32-bit values with their alpha kept.
    if (bitmap.BitsPerPixel() == 32) return reinterpret_cast<const uint32_t*>(bytes.data())[x];
    const uint8_t* p = bytes.data() + 3 * x;
    // 24-bit pixels are stored as blue, green, red bytes, and alpha is forced opaque: bytes {0xFF,
    // 0x00, 0x00} give 0xFF0000FF, blue.
    return 0xFF000000u | p[2] << 16 | p[1] << 8 | p[0];
}

// Two-page document whose first page shows the test picture; exports from it go into a subfolder
// of a temporary folder.
class ExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApplication();
        // The exported pictures are expected at this frame size, 720 × 486, not at the 4 × 2 size
        // of the picture.
        SetFrameGeometry(720, 486, 0);
        // The image cache is emptied here and in TearDown so a picture decoded in one test is
        // never served to another.
        g_imageCache.RemoveAll();
        doc.GetPages().InsertNewPage(0);
        doc.GetPages().InsertNewPage(1);
        // Page 1 shows the picture at (10, 20); page 2 stays empty.
        auto* image = new CImageObject(doc.GetPage(0), CPoint(10, 20));
        image->SetFile(WritePicture(folder.Path()).string());
        doc.GetPage(0)->InsertObject(image);
        // A separate subfolder keeps dots.tga out of the Names(out) comparisons, which then see
        // only what an export wrote.
        out = folder.Path() / "out";
        fs::create_directory(out);
    }
    void TearDown() override { g_imageCache.RemoveAll(); }

    // Members are destroyed in reverse order, so the document goes before the temporary folder
    // that holds its picture.
    TempFolder folder;
    CVexalDoc doc;
    fs::path out;
};

TEST_F(ExportTest, FileNamesCarryFiveDigitPageNumbersForRanges) {
    // With numbering on, a five-digit zero-padded number goes between the stem and the extension;
    // with it off the path is returned unchanged.
    EXPECT_EQ(ExportFileName("/a/title.tga", 1, true), fs::path("/a/title00001.tga"));
    EXPECT_EQ(ExportFileName("/a/title.tga", 123, true), fs::path("/a/title00123.tga"));
    EXPECT_EQ(ExportFileName("/a/title.tga", 3, false), fs::path("/a/title.tga"));
    std::string error;
    // Pages 0 to 1 with numbering produce numbers 00001 and 00002, so a file's number is its page
    // index plus one.
    ASSERT_TRUE(ExportPages(doc.GetPages(), 0, 1, out / "title.tga", ImageExportFormat::Targa32,
                            true, error));
    EXPECT_EQ(Names(out), (std::set<std::string>{"title00001.tga", "title00002.tga"}));
}

// One export filter: the value passed to ExportPages, the file name to write, and the container
// and depth the file must read back as.
struct FormatCase {
    ImageExportFormat format;
    const char* name;
    PictureFormat file;
    int depth;
};

class ExportFormats : public ExportTest, public testing::WithParamInterface<FormatCase> {};

TEST_P(ExportFormats, ReadBackWithTheExpectedPixels) {
    const FormatCase& c = GetParam();
    std::string error;
    // A single page without numbering, so the file is written under c.name exactly.
    ASSERT_TRUE(ExportPages(doc.GetPages(), 0, 0, out / c.name, c.format, false, error)) << error;
    EXPECT_EQ(Names(out), std::set<std::string>{c.name});
    const auto info = ReadPictureInfo(out / c.name);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->format, c.file);
    EXPECT_EQ(info->bitsPerPixel, c.depth);
    EXPECT_EQ(info->width, 720);
    EXPECT_EQ(info->height, 486);
    KitBitmap back;
    ASSERT_TRUE(LoadPicture(out / c.name, back));
    // JPEG is lossy, so exact pixel values cannot be expected; only the strong colours are
    // bounded.
    if (c.file == PictureFormat::Jpeg) {
        // Lossy: an opaque blue block and a black background, roughly.
        const uint32_t blue = PixelAt(back, 11, 21), black = PixelAt(back, 300, 300);
        // Blue channel high and red channel low.
        EXPECT_GT(blue & 0xFF, 0xB0u);
        EXPECT_LT((blue >> 16) & 0xFF, 0x50u);
        EXPECT_LT(black & 0xFFFFFF, 0x101010u);
        return;
    }
    // 32-bit output keeps alpha as written: the half-transparent white stays 0x80FFFFFF and the
    // empty background is fully transparent.
    if (c.depth == 32) {
        EXPECT_EQ(PixelAt(back, 10, 20), 0x80FFFFFFu);
        EXPECT_EQ(PixelAt(back, 11, 20), 0xFFFF0000u);
        EXPECT_EQ(PixelAt(back, 300, 300), 0x00000000u);
    } else {
        // White at alpha 128 comes out as (128, 128, 128); transparent areas black.
        EXPECT_EQ(PixelAt(back, 10, 20), 0xFF808080u);
        EXPECT_EQ(PixelAt(back, 11, 20), 0xFFFF0000u);
        EXPECT_EQ(PixelAt(back, 300, 300), 0xFF000000u);
    }
    // Opaque pixels come back unchanged in every lossless format: picture pixel (2, 0) is green
    // and (2, 1) blue.
    EXPECT_EQ(PixelAt(back, 12, 20), 0xFF00FF00u);
    EXPECT_EQ(PixelAt(back, 12, 21), 0xFF0000FFu);
}

// Test names come from the numeric value of the format, because the file names repeat ("p.tga"
// appears twice) and names must be unique.
INSTANTIATE_TEST_SUITE_P(
    Filters, ExportFormats,
    testing::Values(FormatCase{ImageExportFormat::Targa32, "p.tga", PictureFormat::Targa, 32},
                    FormatCase{ImageExportFormat::Targa24, "p.tga", PictureFormat::Targa, 24},
                    FormatCase{ImageExportFormat::Bmp32, "p.bmp", PictureFormat::Bmp, 32},
                    FormatCase{ImageExportFormat::Bmp24, "p.bmp", PictureFormat::Bmp, 24},
                    FormatCase{ImageExportFormat::Jpeg24, "p.jpg", PictureFormat::Jpeg, 24}),
    [](const auto& info) { return std::to_string(static_cast<int>(info.param.format)); });

TEST_F(ExportTest, AFailedWriteIsReportedAndLeavesNothing) {
    std::string error;
    // A missing folder.
    EXPECT_FALSE(ExportPages(doc.GetPages(), 0, 1, out / "none" / "t.tga",
                             ImageExportFormat::Targa32, true, error));
    EXPECT_FALSE(error.empty());
    // The second page cannot be written: the first is not left behind either.
    const fs::path blocked = ExportPartName(out / "t00002.tga");
    fs::create_directory(blocked);
    error.clear();
    EXPECT_FALSE(
        ExportPages(doc.GetPages(), 0, 1, out / "t.tga", ImageExportFormat::Bmp24, true, error));
    // The error text has to name the page file that failed.
    EXPECT_NE(error.find("t00002.tga"), std::string::npos) << error;
    // Only the blocking directory remains, so the first page's file, written before the failure,
    // is not left in the folder.
    EXPECT_EQ(Names(out), std::set<std::string>{blocked.filename().string()});
    // A read-only folder (root writes anywhere).
    if (::geteuid() != 0) {
        const fs::path ro = folder.Path() / "ro";
        fs::create_directory(ro);
        // Read and search only: the folder can be listed but no file created in it.
        fs::permissions(ro, fs::perms::owner_read | fs::perms::owner_exec);
        error.clear();
        EXPECT_FALSE(ExportPages(doc.GetPages(), 0, 1, ro / "t.tga", ImageExportFormat::Targa24,
                                 true, error));
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(Names(ro).empty());
        // Gives the owner write access back so the temporary folder can be removed afterwards.
        fs::permissions(ro, fs::perms::owner_all);
    }
}

// Adds a view on the export document, made the active view, and points the image, text import and
// document folders at the export folder so dialogs open there.
class CommandTest : public ExportTest {
protected:
    void SetUp() override {
        ExportTest::SetUp();
        view = std::make_unique<CVexalView>(&doc);
        g_appContext.SetActiveView(view.get());
        g_imageDir = g_textImportDir = g_documentDir = out;
    }
    void TearDown() override {
        // TearDown runs before the members are destroyed, so the active view is cleared while the
        // view still exists and the context never points at a destroyed view.
        g_appContext.SetActiveView(nullptr);
        ExportTest::TearDown();
    }
    std::unique_ptr<CVexalView> view;
};

TEST_F(CommandTest, SaveAsImageOfAllPagesNumbersEveryFileAndAsksBeforeReplacing) {
    // The range dialog: All; then the save dialog: a name with the BMP 24 filter.
    auto run = [&](bool replace) {
        const auto range = WhenModal<CSaveImageRangeDlg>([](CSaveImageRangeDlg* dialog) {
            dialog->GetRangeButton(CSaveImageRangeDlg::RANGE_ALL)->click();
            dialog->accept();
        });
        const auto save = WhenModal<CPreviewFileDialog>([](CPreviewFileDialog* dialog) {
            // The fourth filter in the dialog's list, BMP 24 (compare the filter table in the
            // bare-name test).
            dialog->selectNameFilter(dialog->nameFilters().at(3));
            dialog->selectFile(QStringLiteral("show.bmp"));
            static_cast<QDialog*>(dialog)->accept();
        });
        const auto box = WhenModal<QMessageBox>([replace](QMessageBox* dialog) {
            // Answers the replace question with Yes or No as asked; on the first run no files
            // exist yet.
            dialog->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        OnFileSaveAsImage(*view);
    };
    run(true);
    EXPECT_EQ(Names(out), (std::set<std::string>{"show00001.bmp", "show00002.bmp"}));
    const auto info = ReadPictureInfo(out / "show00001.bmp");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->bitsPerPixel, 24);
    // Both exist now: refusing to replace them writes nothing.
    std::ofstream(out / "show00001.bmp", std::ios::trunc) << "mine";
    run(false);
    // Answering No left the file at 4 bytes: nothing was written.
    EXPECT_EQ(fs::file_size(out / "show00001.bmp"), 4u);
    run(true);
    // Answering Yes overwrote it with a real picture.
    EXPECT_GT(fs::file_size(out / "show00001.bmp"), 4u);
}

// Names up to the file system's limit of 255 bytes: the current page under the chosen name,
// and numbered pages (five digits longer) wherever they fit; a numbered name past the limit
// is reported, never left silently unwritten.
TEST_F(CommandTest, SaveAsImageWritesNamesUpToTheLimit) {
    // Runs one Save as Image with the given name and range and returns the text of any message box
    // shown, empty when none appeared.
    auto run = [&](const std::string& name, int range) {
        const auto ranges = WhenModal<CSaveImageRangeDlg>([range](CSaveImageRangeDlg* dialog) {
            dialog->GetRangeButton(range)->click();
            dialog->accept();
        });
        const auto save = WhenModal<CPreviewFileDialog>([name](CPreviewFileDialog* dialog) {
            dialog->selectNameFilter(dialog->nameFilters().at(3));
            dialog->selectFile(QString::fromStdString(name));
            static_cast<QDialog*>(dialog)->accept();
        });
        QString said;
        const auto box = WhenModal<QMessageBox>([&said](QMessageBox* dialog) {
            said = dialog->text();
            dialog->accept();
        });
        OnFileSaveAsImage(*view);
        return said;
    };
    for (const size_t length : NameLengthsUpToTheLimit()) {
        const std::string name = HangulName(length, ".bmp");
        EXPECT_EQ(run(name, CSaveImageRangeDlg::RANGE_CURRENT), QString()) << length;
        EXPECT_TRUE(ReadPictureInfo(out / name)) << length;
        const QString said = run(name, CSaveImageRangeDlg::RANGE_ALL);
        // The name page 2 gets when all pages are written: five bytes longer than the chosen name.
        const fs::path numbered = ExportFileName(out / name, 2, true);
        // Sizes are counted in bytes of the stored name: a 251-byte name gives a 256-byte numbered
        // name, which is past the limit and must be reported.
        if (numbered.filename().native().size() <= 255) {
            EXPECT_EQ(said, QString()) << length;
            EXPECT_TRUE(ReadPictureInfo(numbered)) << length;
        } else {
            EXPECT_FALSE(said.isEmpty()) << length;
        }
        // The folder is emptied between lengths so each ReadPictureInfo can only see what this
        // round wrote.
        for (const auto& e : fs::directory_iterator(out)) fs::remove(e.path());
    }
}

// The folder a picture was last saved in is where the next Save as Image starts, however
// the operator got there (here: a whole path typed into the name box).
TEST_F(CommandTest, SaveAsImageStartsInTheFolderLastSavedIn) {
    // A folder outside the export folder, so the dialog's starting folder shows which one was last
    // used.
    const fs::path elsewhere = folder.Path() / "elsewhere";
    fs::create_directory(elsewhere);
    QString startedIn;
    const auto save = [&](const QString& typed) {
        const auto range = WhenModal<CSaveImageRangeDlg>([](CSaveImageRangeDlg* dialog) {
            dialog->GetRangeButton(CSaveImageRangeDlg::RANGE_CURRENT)->click();
            dialog->accept();
        });
        const auto chooser = WhenModal<CPreviewFileDialog>([&](CPreviewFileDialog* dialog) {
            // Records the folder the dialog opened in before anything is typed.
            startedIn = dialog->directory().absolutePath();
            // The test depends on the dialog having a child line edit with this object name.
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_TRUE(name);
            name->setText(typed);
            // Return accepts the dialog from the name box, as a typed path would.
            QTest::keyClick(name, Qt::Key_Return);
        });
        OnFileSaveAsImage(*view);
    };
    save(QString::fromStdString((elsewhere / "first.tga").string()));
    // The first save starts in the export folder set in SetUp, even though the picture goes
    // elsewhere.
    EXPECT_EQ(startedIn, QString::fromStdString(out.string()));
    EXPECT_TRUE(fs::exists(elsewhere / "first.tga"));
    save(QStringLiteral("second.tga"));
    // The second save starts where the first was written, so a bare name lands there too.
    EXPECT_EQ(startedIn, QString::fromStdString(elsewhere.string()));
    EXPECT_TRUE(fs::exists(elsewhere / "second.tga"));
}

// A bare name gets the extension of the format the chosen filter writes (page24 with the
// JPEG filter: page24.jpg, read as a JPEG); a name typed with an extension keeps it, and the
// format still follows the filter. The filter is chosen with the arrow keys in its box and
// the name typed, as the operator does.
TEST_F(CommandTest, SaveAsImageNamesABareNameAfterTheFormatOfTheChosenFilter) {
    struct Case {
        // 0-based here, while GetFilterIndex reports it 1-based.
        int filter;  // 0-based, in the order of the dialog's list
        const char* typed;
        const char* written;
        PictureFormat format;
        int bitsPerPixel;
    };
    // The last two cases keep a typed extension that disagrees with the filter: still.tga holds
    // JPEG data, and still.jpg holds Targa data.
    const Case cases[] = {
        {0, "page24", "page24.tga", PictureFormat::Targa, 32},
        {1, "page24", "page24.tga", PictureFormat::Targa, 24},
        {2, "page24", "page24.bmp", PictureFormat::Bmp, 32},
        {3, "page24", "page24.bmp", PictureFormat::Bmp, 24},
        {4, "page24", "page24.jpg", PictureFormat::Jpeg, 24},
        {4, "still.tga", "still.tga", PictureFormat::Jpeg, 24},
        {1, "still.jpg", "still.jpg", PictureFormat::Targa, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " with filter " + std::to_string(c.filter));
        const auto range = WhenModal<CSaveImageRangeDlg>([](CSaveImageRangeDlg* dialog) {
            dialog->GetRangeButton(CSaveImageRangeDlg::RANGE_CURRENT)->click();
            dialog->accept();
        });
        const auto chooser = WhenModal<CPreviewFileDialog>([&](CPreviewFileDialog* dialog) {
            auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_TRUE(types && name);
            // Each Down key moves the combo box one entry on from the first filter.
            types->setFocus();
            for (int i = 0; i < c.filter; ++i) QTest::keyClick(types, Qt::Key_Down);
            // Filter 0 reports index 1, filter 4 index 5.
            EXPECT_EQ(dialog->GetFilterIndex(), c.filter + 1);
            name->setFocus();
            name->clear();
            QTest::keyClicks(name, QString::fromLatin1(c.typed));
            QTest::keyClick(name, Qt::Key_Return);
        });
        OnFileSaveAsImage(*view);
        // Exactly one file is written under the expected name: an extension typed by the operator
        // is not doubled.
        EXPECT_EQ(Names(out), std::set<std::string>{c.written});
        const auto info = ReadPictureInfo(out / c.written);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->format, c.format);
        EXPECT_EQ(info->bitsPerPixel, c.bitsPerPixel);
        KitBitmap decoded;
        // The file has to decode as well as carry the right header.
        EXPECT_TRUE(LoadPicture(out / c.written, decoded));
        // The folder is emptied so the next case's Names(out) check sees only its own file.
        for (const auto& e : fs::directory_iterator(out)) fs::remove(e.path());
    }
}

TEST_F(CommandTest, RangeDialogKeepsStartAtMostEnd) {
    // The dialog is built for a five-page document.
    CSaveImageRangeDlg dialog(5);
    // Current page is the default range, and the page fields stay disabled until a page range is
    // chosen.
    EXPECT_EQ(dialog.GetRange(), CSaveImageRangeDlg::RANGE_CURRENT);
    EXPECT_FALSE(dialog.GetStartEdit()->isEnabled());
    dialog.GetRangeButton(CSaveImageRangeDlg::RANGE_PAGES)->click();
    EXPECT_TRUE(dialog.GetStartEdit()->isEnabled());
    // The end field starts at the last page, 5.
    EXPECT_EQ(dialog.GetEndEdit()->value(), 5);
    dialog.GetStartEdit()->setValue(3);
    dialog.GetEndEdit()->setValue(2);  // pulls the start down
    EXPECT_EQ(dialog.GetStartPage(), 2);
    EXPECT_EQ(dialog.GetEndPage(), 2);
    dialog.GetStartEdit()->setValue(4);  // pushes the end up
    EXPECT_EQ(dialog.GetEndPage(), 4);
    // An end beyond the page count is clamped: 9 becomes 5.
    dialog.GetEndEdit()->setValue(9);
    EXPECT_EQ(dialog.GetEndPage(), 5);
}

TEST_F(CommandTest, InsertFileAsTextPutsPagesInFrontOfTheCurrentOne) {
    const fs::path text = out / "lines.txt";
    // The "//" line splits the text into two pages, "A" and "B"; the lines end in CRLF.
    std::ofstream(text, std::ios::binary) << "A\r\n//\r\nB\r\n";
    // Page index 1 is the empty second page, in front of which the text pages go.
    view->SetCurrentPage(1);
    bool textPreview = false;
    const auto chooser = WhenModal<CPreviewFileDialog>([&](CPreviewFileDialog* dialog) {
        textPreview = dynamic_cast<CTextPreviewer*>(dialog->GetPreviewer()) != nullptr;
        dialog->selectFile(QString::fromStdString(text.string()));
        static_cast<QDialog*>(dialog)->accept();
    });
    OnInsertTextFile(*view);
    EXPECT_TRUE(textPreview);
    // Two original pages plus two imported ones.
    ASSERT_EQ(doc.GetPageCount(), 4);
    // The current index stays 1, which is now the first imported page.
    EXPECT_EQ(view->GetCurrentPageIndex(), 1);
    EXPECT_EQ(doc.GetPage(1)->CountObjectsOfType(OBJ_TEXT), 1);
    EXPECT_EQ(doc.GetPage(2)->CountObjectsOfType(OBJ_TEXT), 1);
    // The page that was current has moved behind the imported pages to index 3.
    EXPECT_TRUE(doc.GetPage(3)->IsEmpty());
    EXPECT_TRUE(doc.IsModified());
    // One Undo takes the new pages out, leaving the page they were put in front of.
    ASSERT_EQ(doc.GetUndoCount(), 1);
    ASSERT_TRUE(view->DoCommand(viewcmd::kUndo));
    ASSERT_EQ(doc.GetPageCount(), 2);
    EXPECT_EQ(doc.GetPage(0)->CountObjectsOfType(OBJ_IMAGE), 1);
    EXPECT_TRUE(doc.GetPage(1)->IsEmpty());
    EXPECT_FALSE(doc.CanUndo());
}

// Chooses `file` in the next open dialog, which must preview documents.
std::unique_ptr<QTimer> ChooseDocument(const fs::path& file) {
    return WhenModal<CPreviewFileDialog>([file](CPreviewFileDialog* dialog) {
        EXPECT_NE(dynamic_cast<CDocumentPreviewer*>(dialog->GetPreviewer()), nullptr);
        dialog->selectFile(QString::fromStdString(file.string()));
        static_cast<QDialog*>(dialog)->accept();
    });
}

TEST_F(CommandTest, InsertDocumentPutsItsPagesInFrontOfTheCurrentPage) {
    CVexalDoc other;
    // Three empty pages; the shape on the third one identifies its position after the insert.
    for (int i = 0; i < 3; ++i) other.GetPages().InsertNewPage(i);
    other.GetPage(2)->InsertShape(CPoint(5, 5));
    other.WriteFile(out / "three.kvd");
    // The text object marks the page that was current, so it can be found after the insert.
    doc.GetPage(1)->InsertText(CPoint(40, 40));
    view->SetCurrentPage(1);
    auto insert = [&] {
        const auto chooser = ChooseDocument(out / "three.kvd");
        OnInsertDocument(*view);
    };
    // Pages 1 to 3 are the document's, page 4 the one that was current.
    auto inserted = [&] {
        // Two pages before plus three inserted.
        ASSERT_EQ(doc.GetPageCount(), 5);
        EXPECT_EQ(doc.GetPage(0)->CountObjectsOfType(OBJ_IMAGE), 1);
        EXPECT_TRUE(doc.GetPage(1)->IsEmpty());
        EXPECT_TRUE(doc.GetPage(2)->IsEmpty());
        // The shape from the inserted document's third page lands at 1 + 2 = 3.
        EXPECT_EQ(doc.GetPage(3)->CountObjectsOfType(OBJ_SHAPE), 1);
        EXPECT_EQ(doc.GetPage(4)->CountObjectsOfType(OBJ_TEXT), 1);
    };
    insert();
    inserted();
    // The first inserted page becomes current.
    EXPECT_EQ(view->GetCurrentPageIndex(), 1);
    EXPECT_EQ(doc.GetUndoCount(), 1);
    // Undo takes all the inserted pages out again, and Redo puts them back.
    ASSERT_TRUE(view->DoCommand(viewcmd::kUndo));
    ASSERT_EQ(doc.GetPageCount(), 2);
    EXPECT_EQ(doc.GetPage(0)->CountObjectsOfType(OBJ_IMAGE), 1);
    EXPECT_EQ(doc.GetPage(1)->CountObjectsOfType(OBJ_TEXT), 1);
    ASSERT_TRUE(view->DoCommand(viewcmd::kRedo));
    inserted();
    ASSERT_TRUE(view->DoCommand(viewcmd::kUndo));
    ASSERT_EQ(doc.GetPageCount(), 2);
    // Page 1 is made current again so the second insert goes to the same place.
    view->SetCurrentPage(1);
    insert();
    inserted();
    // Only one undo step is recorded for the second insert.
    EXPECT_EQ(doc.GetUndoCount(), 1);

    // A damaged document is reported and changes nothing.
    std::ofstream(out / "bad.kvd", std::ios::binary) << "not a document";
    const auto chooser = ChooseDocument(out / "bad.kvd");
    QString reported;
    const auto box = WhenModal<QMessageBox>([&](QMessageBox* dialog) {
        reported = dialog->text();
        dialog->button(QMessageBox::Ok)->click();
    });
    OnInsertDocument(*view);
    EXPECT_EQ(reported, QStringLiteral("Unexpected file format."));
    // Still five pages and one undo step: the failed insert added no page and no undo step.
    EXPECT_EQ(doc.GetPageCount(), 5);
    EXPECT_EQ(doc.GetUndoCount(), 1);
}

TEST_F(CommandTest, FolderConversionMakesADocumentPerFileAndLeavesTheOpenOneAlone) {
    const fs::path tree = folder.Path() / "tree";
    fs::create_directories(tree / "sub" / "deeper");
    fs::create_directories(tree / ".hidden");
    // Two pages, split by the "//" line.
    std::ofstream(tree / "one.txt") << "1\n//\n2\n";
    // The upper-case extension is still converted.
    std::ofstream(tree / "Two.TXT") << "2\n";
    // Not converted: only text files are.
    std::ofstream(tree / "notes.md") << "x\n";
    std::ofstream(tree / "sub" / "deeper" / "three.txt") << "3\n";
    // Files in hidden folders are skipped.
    std::ofstream(tree / ".hidden" / "four.txt") << "4\n";
    // The link leads into sub; the expected converted set and the single failure show that sub's
    // files are handled once, not again through the link.
    fs::create_directory_symlink(tree / "sub", tree / "link");
    // A directory where blocked.txt's document would be written makes that conversion fail.
    fs::create_directory(tree / "sub" / "blocked.kvd");  // cannot be written
    std::ofstream(tree / "sub" / "blocked.txt") << "5\n";

    // Cleared first, so the modified check below shows the conversion did not touch the open
    // document.
    doc.SetModifiedFlag(false);
    const int pagesBefore = doc.GetPageCount();
    const ConversionReport report =
        ConvertTextFolder(tree, *doc.GetPage(0), TextImportLookOf(*view));
    EXPECT_EQ(doc.GetPageCount(), pagesBefore);
    EXPECT_FALSE(doc.IsModified());
    std::set<fs::path> converted(report.converted.begin(), report.converted.end());
    EXPECT_EQ(converted, (std::set<fs::path>{tree / "one.txt", tree / "Two.TXT",
                                             tree / "sub" / "deeper" / "three.txt"}));
    ASSERT_EQ(report.failed.size(), 1u);
    EXPECT_EQ(report.failed[0].first, tree / "sub" / "blocked.txt");
    EXPECT_FALSE(fs::exists(tree / ".hidden" / "four.kvd"));
    EXPECT_FALSE(fs::exists(tree / "notes.kvd"));
    // Each document: the imported pages, then the template page.
    CVexalDoc one;
    ASSERT_TRUE(one.OnOpenDocument(tree / "one.kvd"));
    // Two text pages plus the template page.
    ASSERT_EQ(one.GetPageCount(), 3);
    EXPECT_EQ(one.GetPage(0)->CountObjectsOfType(OBJ_TEXT), 1);
    // The first imported page also carries one image object, as the template page does.
    EXPECT_EQ(one.GetPage(0)->CountObjectsOfType(OBJ_IMAGE), 1);
    EXPECT_EQ(one.GetRunSettings().end, 2);
    CVexalDoc three;
    ASSERT_TRUE(three.OnOpenDocument(tree / "sub" / "deeper" / "three.kvd"));
    // One text page plus the template page.
    EXPECT_EQ(three.GetPageCount(), 2);
}

// Frame hooks whose only answer of interest is a fixed ruler range of (1, 2, 3, 4); the other
// hooks do nothing.
struct RulerFrame : IViewFrameHooks {
    void SetStatusPane(int, const QString&) override {}
    int PickPosition(int) override { return 0; }
    bool GetRulerRange(QWidget*, CRect& range) override {
        range = CRect(1, 2, 3, 4);
        return true;
    }
    void SetRulerSpan(QWidget*, int, int, int, int, int, int) override {}
    void ShowPanesFor(int) override {}
};

TEST_F(CommandTest, MarginsComeFromTheRulersOrTheirStartingMarks) {
    EXPECT_EQ(DefaultImportMargins(), CRect(64, 72, 656, 414));
    // The global hooks are saved and put back at the end so later tests see the frame they had.
    IViewFrameHooks* saved = GetViewFrameHooks();
    // With no hooks, the margins fall back to the defaults.
    SetViewFrameHooks(nullptr);
    EXPECT_EQ(TextImportLookOf(*view).margins, CRect(64, 72, 656, 414));
    RulerFrame rulers;
    SetViewFrameHooks(&rulers);
    EXPECT_EQ(TextImportLookOf(*view).margins, CRect(1, 2, 3, 4));
    SetViewFrameHooks(saved);
}

}  // namespace
