/*
 * Drives the package commands over a main frame. They export the active saved document with its
 * pictures into one package file and import that file into a chosen folder, opening the document
 * from there. They report a member that was left out and stop when the progress window closes. The
 * commands' messages, path choices and destination dialog go through replaceable callables, so
 * each test answers them and records what would be shown. The file also covers the percentage bar,
 * the destination dialog, and the frame's refusal of a second package command while one is
 * running.
 */
#include "app/package/package_commands.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <fstream>

#include "app/frame/app_context.h"
#include "app/frame/child_frame.h"
#include "app/frame/doc_manager.h"
#include "app/package/extract_dest_dlg.h"
#include "app/package/percent_progress_ctrl.h"
#include "app/package/progress_dlg.h"
#include "model/image_object.h"
#include "model/page.h"
#include "model/vexal_doc.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "tests/app/frame_fixture.h"

namespace fs = std::filesystem;

namespace {

// Worked numbers: position 1 of 0..3 shows 33%. Over 0..10000 on 300 pixels, 3334 and 3335 fill
// the same 100 pixels as one third did, so the widget does not repaint. SetPos returns the
// previous position, here 3335. An empty range (5, 5) paints no text. StepIt returns 10 and moves
// to 11, and OffsetPos(5) returns 11 and moves to 16.
TEST(PercentProgressCtrl, ShowsThePercentageOrItsTextAndRepaintsOnlyOnChange) {
    TestApplication();
    CPercentProgressCtrl bar;
    bar.resize(300, 20);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    bar.SetRange(0, 3);
    bar.SetPos(1);
    EXPECT_EQ(bar.ShownText(), "33%");
    const int paints = bar.PaintCount();
    bar.SetPos(1);
    EXPECT_EQ(bar.PaintCount(), paints) << "the same position paints once";
    bar.SetRange(0, 10000);
    bar.SetPos(3334);  // still a third of 300 pixels: no repaint
    bar.SetPos(3335);
    EXPECT_EQ(bar.PaintCount(), paints);
    EXPECT_EQ(bar.SetPos(5000), 3335);
    EXPECT_GT(bar.PaintCount(), paints);
    bar.SetText(QStringLiteral("Copying"));
    EXPECT_EQ(bar.ShownText(), "Copying");
    bar.SetText({});
    bar.SetRange(5, 5);
    EXPECT_EQ(bar.ShownText(), "") << "no range: nothing painted";
    bar.SetRange(0, 100);
    bar.SetPos(10);
    EXPECT_EQ(bar.StepIt(), 10);
    EXPECT_EQ(bar.OffsetPos(5), 11);
    EXPECT_EQ(bar.GetPos(), 16);
}

// The folder edit and Browse are enabled only while the one-folder choice is checked. The proposed
// folder gets a trailing separator. Accepting copies the edited text into m_folder, and checking
// the original-paths choice again sets m_originalPaths back to true.
TEST(ExtractDestDlg, TheFolderIsUsableOnlyForOneFolder) {
    TestApplication();
    CExtractDestDlg dialog(QStringLiteral("/data/show"));
    dialog.show();
    EXPECT_EQ(dialog.FolderEdit()->text(), "/data/show/");
    EXPECT_TRUE(dialog.OriginalButton()->isChecked());
    EXPECT_FALSE(dialog.FolderEdit()->isEnabled());
    EXPECT_FALSE(dialog.BrowseButton()->isEnabled());
    QTest::mouseClick(dialog.FolderButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.m_originalPaths);
    EXPECT_TRUE(dialog.FolderEdit()->isEnabled());
    EXPECT_TRUE(dialog.BrowseButton()->isEnabled());
    dialog.FolderEdit()->setText(QStringLiteral("/other/"));
    dialog.accept();
    EXPECT_EQ(dialog.m_folder, "/other/");
    QTest::mouseClick(dialog.OriginalButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog.m_originalPaths);
}

class PackageCommandsTest : public FrameTest {
protected:
    // A saved document whose page holds two pictures of one file and a background picture.
    CVexalDoc* MakeDocument() {
        // Two pictures are written: one is shared by two image objects and the other backs the
        // background object, so export must store the shared file only once.
        fs::create_directories(m_pictures);
        QImage image(40, 30, QImage::Format_RGB888);
        image.fill(QColor(200, 40, 20));
        EXPECT_TRUE(image.save(QString::fromStdString((m_pictures / "logo.bmp").string()), "BMP"));
        image.fill(QColor(20, 40, 200));
        EXPECT_TRUE(image.save(QString::fromStdString((m_pictures / "back.bmp").string()), "BMP"));
        CVexalDoc* doc = m_frame->Documents().OnFileNew();
        doc->GetPages().InsertNewPage(0);
        CPage& page = *doc->GetPage(0);
        for (int i = 0; i < 2; ++i) {
            auto* picture = new CImageObject(&page, CPoint(10 + 50 * i, 10));
            page.InsertObject(picture);
            picture->SetFile(platform::PathToCp949(m_pictures / "logo.bmp"));
        }
        auto* back = new CBackImageObject(&page);
        page.InsertObject(back);
        back->SetFile(platform::PathToCp949(m_pictures / "back.bmp"));
        // Saving gives the document a path, from which export proposes the package name beside it.
        EXPECT_TRUE(doc->SaveToPath(m_docs.Path() / "show.kvd", true));
        // The commands act on the active view's document, so this document is made active.
        g_appContext.SetActiveView(m_frame->Documents().FrameOf(doc)->GetView());
        return doc;
    }
    // Collects every object's file path from all layers of page 0. The cast relies on every object
    // on that page being a picture, background included.
    std::vector<std::string> PicturePaths(const CVexalDoc& doc) {
        std::vector<std::string> paths;
        for (int layer = 0; layer < kLayerCount; ++layer)
            for (CPageObject* o : doc.GetPage(0)->GetLayer(layer))
                paths.push_back(static_cast<CImageObject*>(o)->GetFilePath());
        return paths;
    }

    // The pictures sit in a folder inside the test's document folder, so the copies extracted by
    // import can be told apart from the originals.
    fs::path m_pictures = m_docs.Path() / "pictures";
    std::vector<QString> m_messages;
};

// Export proposes show.qve beside the document and must report exactly one message. The shared
// picture is stored once, so there are three entries, with the document last. Before importing,
// every document and the active view are dropped, so the document found afterwards can only be the
// one the import opened. Choosing one folder without editing it extracts into a folder named after
// the package, out/show.
TEST_F(PackageCommandsTest, ExportThenImportIntoOneFolderOpensTheDocumentWithItsPictures) {
    MakeFrame();
    MakeDocument();
    CPackageCommands commands(*m_frame);
    commands.showMessage = [this](const QString& text) { m_messages.push_back(text); };
    QString proposed;
    const fs::path qve = m_docs.Path() / "out" / "show.qve";
    fs::create_directories(qve.parent_path());
    commands.chooseExportPath = [&](const QString& p) {
        proposed = p;
        return QString::fromStdString(qve.string());
    };
    commands.ExportPackage();
    EXPECT_EQ(proposed.toStdString(), (m_docs.Path() / "show.qve").string());
    ASSERT_EQ(m_messages, std::vector<QString>{QStringLiteral("QVE 생성 성공   ")});
    // The shared picture once, the background, the document last.
    ASSERT_EQ(commands.Package().GetCount(), 3);
    EXPECT_EQ(commands.Package().GetEntry(2).m_name, "show.kvd");

    // Into one folder named after the package beside it.
    m_messages.clear();
    g_appContext.SetActiveView(nullptr);
    m_frame->Documents().DestroyAll();
    commands.chooseImportPath = [&] { return QString::fromStdString(qve.string()); };
    commands.runDestination = [](CExtractDestDlg& dialog) {
        QTest::mouseClick(dialog.FolderButton(), Qt::LeftButton);
        dialog.accept();
        return true;
    };
    commands.ImportPackage();
    // front() is evaluated only when the check fails, and then the list is not empty.
    EXPECT_TRUE(m_messages.empty()) << m_messages.front().toStdString();
    const fs::path folder = m_docs.Path() / "out" / "show";
    for (const char* name : {"logo.bmp", "back.bmp", "show.kvd"})
        EXPECT_TRUE(fs::exists(folder / name)) << name;
    CVexalDoc* opened = m_frame->Documents().ActiveDocument();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->GetPathName(), folder / "show.kvd");
    // Every picture of the opened document must now point into the extraction folder, not at the
    // originals.
    for (const std::string& p : PicturePaths(*opened))
        EXPECT_EQ(fs::path(p).parent_path(), folder) << p;
    // Re-saved with the new paths: a fresh reading names the folder too.
    CVexalDoc reread;
    ASSERT_TRUE(reread.OnOpenDocument(folder / "show.kvd"));
    for (const std::string& p : PicturePaths(reread)) EXPECT_EQ(fs::path(p).parent_path(), folder);
    // The global import flag must be back to 0 once the import has finished.
    EXPECT_EQ(g_sysState.bPackageImport, 0);
}

// A package holding a member named like itself, imported into its own folder: that member is
// refused, the package stays whole, the document opens, and the operator is told which file
// was left out and why.
TEST_F(PackageCommandsTest, AMemberLeftOutOfAnImportIsReported) {
    // The package holds a 333-byte member named like the package and is imported into the
    // package's own folder. Extracting that member would overwrite the package, so the test
    // requires the package bytes to be unchanged and a single message that names the package path.
    MakeFrame();
    MakeDocument();
    const fs::path namesake = m_pictures / "show.qve";
    { std::ofstream(namesake) << std::string(333, 'x'); }
    CEmbeddedPackage writer;
    ASSERT_TRUE(writer.AddFile(platform::PathToCp949(namesake)));
    ASSERT_TRUE(writer.AddFile(platform::PathToCp949(m_docs.Path() / "show.kvd")));
    const fs::path qve = m_docs.Path() / "in" / "show.qve";
    fs::create_directories(qve.parent_path());
    // No progress callback is passed; a null one is accepted here.
    ASSERT_EQ(writer.WritePackage(qve, nullptr), PKG_DONE);
    const auto package = platform::File::ReadAll(qve);

    g_appContext.SetActiveView(nullptr);
    m_frame->Documents().DestroyAll();
    CPackageCommands commands(*m_frame);
    commands.showMessage = [this](const QString& text) { m_messages.push_back(text); };
    commands.chooseImportPath = [&] { return QString::fromStdString(qve.string()); };
    commands.runDestination = [&](CExtractDestDlg& dialog) {
        QTest::mouseClick(dialog.FolderButton(), Qt::LeftButton);
        dialog.FolderEdit()->setText(QString::fromStdString(qve.parent_path().string()));
        dialog.accept();
        return true;
    };
    commands.ImportPackage();
    EXPECT_EQ(platform::File::ReadAll(qve), package);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_TRUE(m_messages[0].contains(QString::fromStdString(qve.string())))
        << m_messages[0].toStdString();
    CVexalDoc* opened = m_frame->Documents().ActiveDocument();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->GetPathName(), qve.parent_path() / "show.kvd");
    g_appContext.SetActiveView(nullptr);
}

// The package of a self-extracting copy is read from the running program's own file; this
// test program carries none.
TEST_F(PackageCommandsTest, ExtractEntryReadsTheRunningProgramsOwnFile) {
    // ProgramFile is compared with /proc/self/exe, which is Linux-specific. The test program
    // carries no package, so extracting any entry gives PKG_NOT_PACKAGE.
    CPackageCommands commands(MakeFrame());
    const fs::path self = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(commands.Package().ProgramFile(), self);
    EXPECT_TRUE(fs::is_regular_file(commands.Package().ProgramFile()));
    EXPECT_EQ(commands.Package().ExtractEntry(0, m_docs.Path()), PKG_NOT_PACKAGE);
}

// A new, modified document must be saved before it can be exported. MessageBoxAnswer answers
// Cancel to the message box, and the timer closes the save dialog after 50 ms. The export must
// then stop with the one message checked below.
TEST_F(PackageCommandsTest, ExportOfANeverSavedDocumentThatIsNotNamedSaysCancelled) {
    MakeFrame();
    CVexalDoc* doc = m_frame->Documents().OnFileNew();
    doc->SetModifiedFlag(true);
    g_appContext.SetActiveView(m_frame->Documents().FrameOf(doc)->GetView());
    CPackageCommands commands(*m_frame);
    commands.showMessage = [this](const QString& text) { m_messages.push_back(text); };
    MessageBoxAnswer noName(QMessageBox::Cancel);
    // The save dialog of the document host is cancelled.
    QTimer::singleShot(50, [] {
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    commands.ExportPackage();
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], QStringLiteral("취소"));
    g_appContext.SetActiveView(nullptr);
}

// Each progress code is forwarded to the dialog. When the first member starts, the test checks the
// shown file name and closes the window. The extraction must return PKG_CANCELLED and must not
// leave the member file behind.
TEST_F(PackageCommandsTest, ClosingTheProgressWindowCancelsTheExtraction) {
    MakeFrame();
    MakeDocument();
    CPackageCommands commands(*m_frame);
    CEmbeddedPackage& package = commands.Package();
    ASSERT_TRUE(package.AddFile(platform::PathToCp949(m_pictures / "logo.bmp")));
    const fs::path qve = m_docs.Path() / "c.qve";
    ASSERT_EQ(package.WritePackage(qve, nullptr), PKG_DONE);
    CProgressDlg progress(0, 1, package);
    progress.show();
    const int result =
        package.ExtractToFolder(qve, m_docs.Path() / "x", [&](int code, const void* data) {
            progress.Callback(code, data);
            if (code == PKG_MEMBER_START) {
                EXPECT_EQ(progress.FileText(), "logo.bmp");
                progress.close();
            }
        });
    EXPECT_EQ(result, PKG_CANCELLED);
    EXPECT_FALSE(fs::exists(m_docs.Path() / "x" / "logo.bmp"));
    g_appContext.SetActiveView(nullptr);
}

// The packageRunning hook gates the command: while it returns true, the command is disabled and
// executing it returns false without reaching importPackage. Once it returns false, the command
// runs exactly once.
TEST_F(PackageCommandsTest, TheFrameRefusesASecondPackageCommandWhileOneRuns) {
    MakeFrame();
    bool running = true;
    int imports = 0;
    m_frame->importPackage = [&] { ++imports; };
    m_frame->packageRunning = [&] { return running; };
    EXPECT_FALSE(m_frame->QueryCommand(32923).enabled);
    EXPECT_FALSE(m_frame->ExecuteCommand(32923));
    running = false;
    EXPECT_TRUE(m_frame->QueryCommand(32923).enabled);
    EXPECT_TRUE(m_frame->ExecuteCommand(32923));
    EXPECT_EQ(imports, 1);
}

}  // namespace
