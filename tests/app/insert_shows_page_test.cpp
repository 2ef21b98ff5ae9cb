// After pages come in (another document, a text file, a sibling-format document, the
// scripture program's answer, a package), the view, the page list, the status bar, the
// typing and the snap-on all have the same page: the one the page list shows.
#include <fstream>

#include "app/common/private_message.h"
#include "app/document_windows_fixture.h"
#include "app/frame/command_ids.h"
#include "app/modal_watch.h"
#include "app/package/extract_dest_dlg.h"
#include "app/package/package_commands.h"
#include "app/scripture/scripture_link.h"
#include "app/view/view_commands.h"
#include "model/text_object.h"
#include "platform/paths.h"

namespace {

namespace fs = std::filesystem;

// One value per way pages can come in; each becomes one run of the test.
enum class InsertPath { document, textFile, sibling, scripture, package };

// A sibling-format document of `pages` empty still pages (the first version of the format:
// no thumbnails).
fs::path WriteSiblingDocument(const fs::path& path, int pages) {
    // The page count is cast to one byte, so counts above 255 wrap.
    std::vector<uint8_t> bytes = {1, 0, static_cast<uint8_t>(pages), 0};
    const uint8_t page[] = {10, 0, 0, 0,              // record length
                            0,                        // still
                            3,  0, 4, 0, 2, 0, 6, 0,  // in, out, in speed, out speed
                            0};                       // no objects
    // Each page appends the same record, so the file is the four header bytes followed by `pages`
    // identical records.
    for (int i = 0; i < pages; ++i) bytes.insert(bytes.end(), std::begin(page), std::end(page));
    // Written in binary mode so the bytes reach the file unchanged.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
}

int TextObjects(const CPage& page) {
    return page.CountObjectsOfType(OBJ_TEXT);
}

class InsertShowsPage : public DocumentWindowsTest, public testing::WithParamInterface<InsertPath> {
protected:
    // Brings pages in by the path; the view that shows the result.
    CVexalView* Insert(InsertPath path, CVexalView& view) {
        // Each case keeps its dialog watcher in a local until the triggered command has returned.
        switch (path) {
            case InsertPath::document: {
                const auto chooser = ChooseInFileDialog(WriteDocument(
                    "four.kvd", {ShapeColour(1), ShapeColour(2), ShapeColour(3), ShapeColour(4)}));
                m_frame->Action(cmd::kInsertDocument)->trigger();
                return &view;
            }
            case InsertPath::textFile: {
                const fs::path text = m_temp.Path() / "lines.txt";
                // Three pages: the text is split at each "//" line.
                std::ofstream(text, std::ios::binary) << "FIRST\r\n//\r\nSECOND\r\n//\r\nTHIRD\r\n";
                const auto chooser = ChooseInFileDialog(text);
                m_frame->Action(cmd::kInsertTextFile)->trigger();
                return &view;
            }
            case InsertPath::sibling: {
                const auto chooser =
                    ChooseInFileDialog(WriteSiblingDocument(m_temp.Path() / "two.mdf", 2));
                m_frame->Action(cmd::kInsertDravon)->trigger();
                return &view;
            }
            case InsertPath::scripture: {
                // The exchange file has to exist before the message is posted, because the message
                // handler reads it.
                std::ofstream(CScriptureLink::ExchangePath(), std::ios::binary)
                    << "\xEF\xBB\xBF"
                       "IN THE BEGINNING\r\n//\r\nAND THE EARTH\r\n";
                const int before = view.GetDocument()->GetPageCount();
                // The message is posted, not sent, so events are pumped until the page count
                // grows.
                PostPrivateMessage(m_frame.get(), WM_USER_SCRIPTURE, 0, 0);
                PumpUntil([&] { return view.GetDocument()->GetPageCount() > before; });
                return &view;
            }
            case InsertPath::package: {
                // A package of a three-page document, taken out into a folder of its own.
                const fs::path packed =
                    WriteDocument("packed.kvd", {ShapeColour(5), ShapeColour(6), ShapeColour(7)});
                // The callbacks set below replace the package dialogs: the package path, the
                // destination settings and any message.
                CPackageCommands commands(*m_frame);
                EXPECT_TRUE(commands.Package().AddFile(platform::PathToCp949(packed)));
                const fs::path package = m_temp.Path() / "packed.qve";
                EXPECT_EQ(commands.Package().WritePackage(package, nullptr), PKG_DONE);
                commands.chooseImportPath = [package] {
                    return QString::fromStdString(package.string());
                };
                commands.runDestination = [this](CExtractDestDlg& dialog) {
                    // Files go into the "out" folder rather than to their original paths.
                    dialog.m_originalPaths = false;
                    dialog.m_folder = QString::fromStdString((m_temp.Path() / "out").string());
                    return true;
                };
                // Any message during the import counts as a failure.
                commands.showMessage = [](const QString& text) {
                    ADD_FAILURE() << text.toStdString();
                };
                commands.ImportPackage();
                // The package import opens its own document window, so the active view, not
                // `view`, shows the result.
                CVexalView* opened = g_appContext.GetActiveView();
                if (opened) BringToFront(*opened);
                return opened;
            }
        }
        // Returning null makes the ASSERT_TRUE after Insert fail.
        return nullptr;
    }
};

TEST_P(InsertShowsPage, TypingAndSnapOnGoToThePageTheListShows) {
    CVexalView* view = Open(WriteDocument("template.kvd", {ShapeColour(0)}));
    ASSERT_TRUE(view);
    CPage* templatePage = view->GetDocument()->GetPage(0);
    view = Insert(GetParam(), *view);
    ASSERT_TRUE(view);
    CVexalDoc& doc = *view->GetDocument();
    ASSERT_GT(doc.GetPageCount(), 1);
    // First and second equal means the page list shows exactly one page.
    const int shown = ListRange().first;
    ASSERT_EQ(ListRange().second, shown);
    EXPECT_EQ(view->GetCurrentPageIndex(), shown);
    CPage* page = doc.GetPage(shown);
    EXPECT_EQ(view->GetCurrentPage(), page);
    // The package opens a separate document, so the template page is not part of it and these
    // checks apply only to the other paths.
    if (GetParam() != InsertPath::package) {
        EXPECT_EQ(shown, 0);
        EXPECT_EQ(doc.GetPage(doc.GetPageCount() - 1), templatePage);  // moved behind them
    }
    // The status bar updates later, so events are pumped until it reads, for example, "Page 1 /
    // 5".
    EXPECT_TRUE(PumpUntil([&] {
        return PagePane() == QStringLiteral("Page %1 / %2").arg(shown + 1).arg(doc.GetPageCount());
    })) << PagePane().toStdString();

    // Typing lands on that page, and nowhere else.
    std::vector<int> texts;
    for (int i = 0; i < doc.GetPageCount(); ++i) texts.push_back(TextObjects(*doc.GetPage(i)));
    ASSERT_TRUE(view->DoCommand(viewcmd::kTextMode));
    ClickFramePoint(*view, kEmptySpot);
    QTest::keyClicks(view, "TYPED");
    // Only the shown page's expected text count goes up by one.
    ++texts[static_cast<size_t>(shown)];
    for (int i = 0; i < doc.GetPageCount(); ++i)
        EXPECT_EQ(TextObjects(*doc.GetPage(i)), texts[i]) << i;

    // The snap-on puts that page on the board.
    SnapOn();
    // The thumbnail on air carries the index of the shown page.
    EXPECT_EQ(m_runBar->OnAirThumb().GetNumber(), shown);
    const std::vector<uint32_t> onAir = OnAirFrame();
    EXPECT_TRUE(onAir == RenderedFrame(*page));
    // A frame differing from the template page's is only expected when the shown page is another
    // page.
    if (page != templatePage) {
        EXPECT_FALSE(onAir == RenderedFrame(*templatePage));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPath, InsertShowsPage,
                         testing::Values(InsertPath::document, InsertPath::textFile,
                                         InsertPath::sibling, InsertPath::scripture,
                                         InsertPath::package));

}  // namespace
