// Two document windows at once: whichever is in front, the page list, the page commands, the
// undo steps, the status bar, the page-type box and the preview window work on its page.
#include "app/document_windows_fixture.h"
#include "app/frame/command_ids.h"
#include "app/onair/preview_window.h"
#include "model/page_clipboard.h"

namespace {

std::vector<DWORD> ColourRun(int first, int count) {
    std::vector<DWORD> colours;
    for (int i = 0; i < count; ++i) colours.push_back(ShapeColour(first + i));
    return colours;
}

CPreviewWindow* OpenPreviewWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* preview = dynamic_cast<CPreviewWindow*>(w); preview && preview->isVisible())
            return preview;
    return nullptr;
}

TEST_F(DocumentWindowsTest, PageCommandsAndUndoActOnTheDocumentInFront) {
    const std::vector<DWORD> aColours = ColourRun(0, 4), bColours = ColourRun(4, 6);
    CVexalView* a = Open(WriteDocument("a.kvd", aColours));
    ASSERT_TRUE(a);
    ClickPageInList(1);
    ASSERT_EQ(a->GetCurrentPageIndex(), 1);
    CVexalView* b = Open(WriteDocument("b.kvd", bColours));
    ASSERT_TRUE(b);
    for (int i = 0; i < 5; ++i) Press(*b, Qt::Key_PageDown);
    ASSERT_EQ(b->GetCurrentPageIndex(), 5);
    EXPECT_EQ(ListRange(), std::make_pair(5, 5));

    BringToFront(*a);
    EXPECT_EQ(g_appContext.GetActiveView(), a);
    EXPECT_EQ(ListRange(), std::make_pair(1, 1));
    EXPECT_EQ(PagePane(), QStringLiteral("Page 2 / 4"));

    Press(*a, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);  // Copy Page
    ASSERT_EQ(g_pageClipboard.GetCount(), 1);
    EXPECT_EQ(ColourOf(*g_pageClipboard.GetAt(0)), aColours[1]);

    Press(*a, Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier);  // Cut Page
    CVexalDoc& docA = *a->GetDocument();
    EXPECT_EQ(Colours(docA), (std::vector<DWORD>{aColours[0], aColours[2], aColours[3]}));
    EXPECT_EQ(Colours(*b->GetDocument()), bColours);
    EXPECT_EQ(a->GetCurrentPage(), docA.GetPage(a->GetCurrentPageIndex()));

    Press(*a, Qt::Key_Z, Qt::ControlModifier);  // Undo
    EXPECT_EQ(Colours(docA), aColours);

    // The other way round: B's last page, whatever A's list showed.
    BringToFront(*b);
    EXPECT_EQ(ListRange(), std::make_pair(5, 5));
    EXPECT_EQ(PagePane(), QStringLiteral("Page 6 / 6"));
    Press(*b, Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Colours(*b->GetDocument()), ColourRun(4, 5));
    EXPECT_EQ(Colours(docA), aColours);
}

TEST_F(DocumentWindowsTest, ThePreviewWindowFollowsTheDocumentInFront) {
    CVexalView* a = Open(WriteDocument("a.kvd", ColourRun(0, 2)));
    ASSERT_TRUE(a);
    m_frame->Action(cmd::kViewPreviewWindow)->trigger();  // 프리뷰창 (F12)
    CPreviewWindow* preview = OpenPreviewWindow();
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->GetSource(), &a->GetCanvas().GetImage(0));

    CVexalView* b = Open(WriteDocument("b.kvd", ColourRun(2, 3)));
    ASSERT_TRUE(b);
    EXPECT_EQ(preview->GetSource(), &b->GetCanvas().GetImage(0));
    BringToFront(*a);
    EXPECT_EQ(preview->GetSource(), &a->GetCanvas().GetImage(0));
    EXPECT_TRUE(a->IsPreviewShown());
    EXPECT_FALSE(b->IsPreviewShown());
    // Closing it from the menu clears the flag of the view in front.
    m_frame->Action(cmd::kViewPreviewWindow)->trigger();
    EXPECT_FALSE(a->IsPreviewShown());
    EXPECT_EQ(OpenPreviewWindow(), nullptr);
}

}  // namespace
