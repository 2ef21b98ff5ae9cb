// The status bar's panes and the page-type box show what is true now: the area of the text
// being typed, the page and count after inserts and list clicks, the type of the page in
// front after a window closed.
#include <QComboBox>
#include <fstream>

#include "app/document_windows_fixture.h"
#include "app/frame/command_ids.h"
#include "app/modal_watch.h"
#include "app/view/view_commands.h"
#include "model/page_object.h"

namespace {

namespace fs = std::filesystem;

TEST_F(DocumentWindowsTest, TheAreaPaneGrowsWithTheLineBeingTyped) {
    CVexalView* view = Open(WriteDocument("one.kvd", {ShapeColour(0)}));
    ASSERT_TRUE(view);
    ASSERT_TRUE(view->DoCommand(viewcmd::kTextMode));
    ClickFramePoint(*view, kEmptySpot);
    QTest::keyClicks(view, "A");
    CPageObject* text = view->GetCurrentPage()->GetCurrentObject();
    ASSERT_TRUE(text);
    auto area = [&] {
        const CRect r = text->PageFrame();
        return QStringLiteral("Area = (%1, %2, %3, %4)")
            .arg(r.left)
            .arg(r.top)
            .arg(r.right)
            .arg(r.bottom);
    };
    EXPECT_TRUE(PumpUntil([&] { return m_frame->PaneText(CMainFrame::kPaneArea) == area(); }))
        << m_frame->PaneText(CMainFrame::kPaneArea).toStdString();
    const QString shorter = area();
    QTest::keyClicks(view, "BCDEFG");
    ASSERT_NE(area(), shorter);
    EXPECT_TRUE(PumpUntil([&] { return m_frame->PaneText(CMainFrame::kPaneArea) == area(); }))
        << m_frame->PaneText(CMainFrame::kPaneArea).toStdString() << " for "
        << area().toStdString();
}

// The list and the status bar follow the pages after an insert and list clicks.
TEST_F(DocumentWindowsTest, ThePagePaneFollowsInsertsAndListClicks) {
    CVexalView* view = Open(WriteDocument("template.kvd", {ShapeColour(0), ShapeColour(1)}));
    ASSERT_TRUE(view);
    const fs::path text = m_temp.Path() / "lines.txt";
    std::ofstream(text, std::ios::binary) << "ONE\r\n//\r\nTWO\r\n";
    {
        const auto chooser = ChooseInFileDialog(text);
        m_frame->Action(cmd::kInsertTextFile)->trigger();
    }
    ASSERT_EQ(view->GetDocument()->GetPageCount(), 4);
    // The operator's focus stays in the page-type box while the list is clicked.
    m_frame->EffectCombo()->setFocus();
    for (int page : {3, 1, 2}) {
        ClickPageInList(page);
        EXPECT_TRUE(PumpUntil([&] {
            return PagePane() == QStringLiteral("Page %1 / 4").arg(page + 1);
        })) << PagePane().toStdString();
    }
}

TEST_F(DocumentWindowsTest, ThePageTypeBoxShowsThePageInFrontAfterAClose) {
    CVexalView* still = Open(WriteDocument("still.kvd", {ShapeColour(0)}));
    ASSERT_TRUE(still);
    QComboBox* pageType = m_frame->EffectCombo();
    EXPECT_EQ(pageType->currentIndex(), PAGE_CUT);
    CVexalView* roll = Open(WriteDocument("roll.kvd", {ShapeColour(1)}, PAGE_ROLL));
    ASSERT_TRUE(roll);
    EXPECT_EQ(pageType->currentIndex(), PAGE_ROLL);
    BringToFront(*still);
    EXPECT_EQ(pageType->currentIndex(), PAGE_CUT);
    BringToFront(*roll);
    EXPECT_EQ(pageType->currentIndex(), PAGE_ROLL);
    m_frame->Action(cmd::kFileClose)->trigger();
    ASSERT_TRUE(PumpUntil([&] { return g_appContext.GetActiveView() == still; }));
    EXPECT_EQ(pageType->currentIndex(), PAGE_CUT);
    EXPECT_EQ(PagePane(), QStringLiteral("Page 1 / 1"));
}

}  // namespace
