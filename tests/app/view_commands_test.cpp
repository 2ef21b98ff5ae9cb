/*
 * Exercises the view's command layer: page copy, cut and paste with undo and redo, page
 * navigation, character-size keys, the defaults of a new view, z-order, preview and the context
 * menu, then the keypad on a simulated overlay board. The page tests tag each of eight pages by
 * the x of its one shape, so Tags() shows page order as a list such as {0, 10, ..., 70}. Page
 * commands take their position from g_appContext and a range from the installed IUndoRangeSource,
 * so tests set those before DoCommand. KeypadTest builds its own document and output device on a
 * 720 x 486 frame and reads board memory after each key.
 */
#include <QMenu>
#include <QTimer>

#include "devices/trimova_device.h"
#include "playout/playback.h"
#include "render/render_canvas.h"
#include "support/device_on_board_fixture.h"
#include "view_fixture.h"

namespace {

// The x of a page's one shape, -1 for an empty page.
int Tag(const CPage& page) {
    // Only the front of the shape layer is read, so a page with several shapes reports its first.
    const auto& layer = page.GetLayer(CPage::LayerOfType(OBJ_SHAPE));
    return layer.empty() ? -1 : layer.front()->GetPosition().x;
}

class ViewCommandsTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        // Eight pages, each with a shape at x = 10 * index.
        for (int i = 1; i < 8; ++i) doc->GetPages().InsertNewPage(i);
        for (int i = 0; i < 8; ++i) {
            CPageObject* s = doc->GetPage(i)->InsertShape(CPoint(10 * i, 10));
            s->SetFrame(CRect(0, 0, 5, 5));
        }
    }
    // Walks the pages in document order, giving -1 for any page without a shape.
    std::vector<int> Tags() {
        std::vector<int> tags;
        for (int i = 0; i < doc->GetPageCount(); ++i) tags.push_back(Tag(*doc->GetPage(i)));
        return tags;
    }
};

TEST_F(ViewCommandsTest, PastePagesAtPageFiveUndoRedo) {
    g_appContext.GoToPage(1);
    view->DoCommand(viewcmd::kCopyPage);
    g_appContext.GoToPage(2);
    // Copying page 2 after page 1 replaces the clipboard contents rather than adding to them.
    view->DoCommand(viewcmd::kCopyPage);  // the clipboard holds the last copy only
    ASSERT_EQ(g_pageClipboard.GetCount(), 1);
    // Three pages on the clipboard.
    g_pageClipboard.CopyPages(1, doc->GetPages(), 3, 4);
    g_appContext.GoToPage(5);
    ASSERT_TRUE(view->DoCommand(viewcmd::kPastePage));
    // Pasting at page 5 inserts the three pages before it: 0..40, then 20, 30, 40, then 50..70,
    // eleven pages in all.
    const std::vector<int> pasted = {0, 10, 20, 30, 40, 20, 30, 40, 50, 60, 70};
    EXPECT_EQ(Tags(), pasted);
    // The view stays at index 5, which is now the first pasted page.
    EXPECT_EQ(view->GetCurrentPageIndex(), 5);
    ASSERT_TRUE(view->DoCommand(viewcmd::kUndo));
    EXPECT_EQ(Tags(), std::vector<int>({0, 10, 20, 30, 40, 50, 60, 70}));
    // After undo the view's current page must be the document's page at the view's index, not one
    // the undo removed.
    EXPECT_EQ(view->GetCurrentPage(), doc->GetPage(view->GetCurrentPageIndex()));
    ASSERT_TRUE(view->DoCommand(viewcmd::kRedo));
    EXPECT_EQ(Tags(), pasted);
    // A new step empties the redo list.
    ASSERT_TRUE(view->DoCommand(viewcmd::kUndo));
    EXPECT_TRUE(view->IsCommandEnabled(viewcmd::kRedo));
    view->DoCommand(viewcmd::kNewPage);
    EXPECT_FALSE(view->IsCommandEnabled(viewcmd::kRedo));
}

TEST_F(ViewCommandsTest, CutPagesTwoToFourWithPageThreeCurrent) {
    // Replaces the range source so the cut takes pages 2 to 4 regardless of the view's own
    // selection; the current index is still read from the view.
    struct Range : IUndoRangeSource {
        bool GetSelectedPageRange(int& f, int& l) const override {
            f = 2;
            l = 4;
            return true;
        }
        int GetCurrentPageIndex() const override { return view->GetCurrentPageIndex(); }
        CVexalView* view = nullptr;
    } range;
    range.view = view.get();
    IUndoRangeSource* saved = GetUndoRangeSource();
    SetUndoRangeSource(&range);
    g_appContext.GoToPage(3);
    ASSERT_TRUE(view->DoCommand(viewcmd::kCutPage));
    // The saved source is restored right after the command so the rest of the test and later tests
    // see the usual one.
    SetUndoRangeSource(saved);
    EXPECT_EQ(Tags(), std::vector<int>({0, 10, 50, 60, 70}));
    // With the pages tagged 20, 30 and 40 gone, index 2 holds the page tagged 50, the first after
    // the cut range.
    EXPECT_EQ(view->GetCurrentPageIndex(), 2);
    EXPECT_EQ(Tag(*view->GetCurrentPage()), 50);
    EXPECT_EQ(g_pageClipboard.GetCount(), 3);
    ASSERT_TRUE(view->DoCommand(viewcmd::kUndo));
    EXPECT_EQ(Tags(), std::vector<int>({0, 10, 20, 30, 40, 50, 60, 70}));
    // After undo the view stays on the page tagged 50, which the restored order puts back at index
    // 5.
    EXPECT_EQ(Tag(*view->GetCurrentPage()), 50);
    ASSERT_TRUE(view->DoCommand(viewcmd::kRedo));
    EXPECT_EQ(Tags(), std::vector<int>({0, 10, 50, 60, 70}));
}

TEST_F(ViewCommandsTest, PageNavigationAndItsRules) {
    // On page 0 of 8 both backward commands are disabled.
    EXPECT_FALSE(view->IsCommandEnabled(viewcmd::kFirstPage));
    EXPECT_FALSE(view->IsCommandEnabled(viewcmd::kPreviousPage));
    view->DoCommand(viewcmd::kLastPage);
    EXPECT_EQ(view->GetCurrentPageIndex(), 7);
    EXPECT_FALSE(view->IsCommandEnabled(viewcmd::kLastPage));
    // The last page holds an object: Next Page appends one, and that step can be undone.
    ASSERT_TRUE(view->DoCommand(viewcmd::kNextPage));
    // Appending gives nine pages with the view on the new index 8.
    EXPECT_EQ(doc->GetPageCount(), 9);
    EXPECT_EQ(view->GetCurrentPageIndex(), 8);
    EXPECT_FALSE(view->IsCommandEnabled(viewcmd::kNextPage));  // an empty last page
    ASSERT_TRUE(view->DoCommand(viewcmd::kUndo));
    EXPECT_EQ(doc->GetPageCount(), 8);
    // Undo left the view on index 7, so Previous Page moves to 6.
    view->DoCommand(viewcmd::kPreviousPage);
    EXPECT_EQ(view->GetCurrentPageIndex(), 6);
    view->DoCommand(viewcmd::kNewPage);  // in front of the current page
    // The new empty page takes index 6 and the old page 6, tagged 60, moves to index 7.
    EXPECT_EQ(Tag(*doc->GetPage(6)), -1);
    EXPECT_EQ(Tag(*doc->GetPage(7)), 60);
    EXPECT_EQ(view->GetCurrentPage(), doc->GetPage(6));
}

TEST_F(ViewCommandsTest, CharacterSizeKeysClamp) {
    struct Case {
        int command;
        int start;
        int want;
    };
    // Height up adds one and stops at 999; height down leaves 16 at 16 and takes 30 to 28.
    const Case cases[] = {
        {viewcmd::kHeightUp, 16, 17},   {viewcmd::kHeightUp, 998, 999},
        {viewcmd::kHeightUp, 999, 999}, {viewcmd::kHeightDown, 16, 16},
        {viewcmd::kHeightDown, 30, 28},
    };
    // Each case starts from the view's current attributes with only the height replaced, so one
    // case's result does not feed the next.
    for (const Case& c : cases) {
        CCharAttr a;
        a.Assign(view->GetCurrentCharAttr());
        a.m_nHeight = c.start;
        view->SetCurrentCharAttr(a);
        view->DoCommand(c.command);
        EXPECT_EQ(view->GetCurrentCharAttr().m_nHeight, c.want) << c.start;
    }
    CCharAttr a;
    a.Assign(view->GetCurrentCharAttr());
    a.m_nWidth = 498;
    a.m_nLetterSpacing = -100;
    view->SetCurrentCharAttr(a);
    view->DoCommand(viewcmd::kWidthUp);
    view->DoCommand(viewcmd::kSpacingDown);
    // Width up from 498 reaches 500, and spacing down from -100 stays at -100.
    EXPECT_EQ(view->GetCurrentCharAttr().m_nWidth, 500);
    EXPECT_EQ(view->GetCurrentCharAttr().m_nLetterSpacing, -100);
    // These keys change the view's current attributes only, so none of them adds an undo step.
    EXPECT_FALSE(doc->CanUndo());
}

TEST_F(ViewCommandsTest, DefaultsOfANewView) {
    const CCharAttr& a = view->GetCurrentCharAttr();
    EXPECT_EQ(a.m_nHeight, 40);
    EXPECT_EQ(a.m_nWidth, 100);
    EXPECT_EQ(a.m_nLineSpacing, 8);
    EXPECT_EQ(a.m_nBorderWidth, 2);
    EXPECT_EQ(a.m_nShadowDensity, 3);
    EXPECT_EQ(a.m_nShadowDirection, 3);
    EXPECT_EQ(a.m_nShadowDistance, 5);
    EXPECT_EQ(view->GetCurrentTextFill().GetColorSet(0).color1, 0xFFE5E5E5u);
    EXPECT_EQ(view->GetCurrentTextFill().GetColorSet(2).color1, 0xA0000000u);
    EXPECT_EQ(view->GetCurrentShapeAttr().m_nThickness, 10);
    EXPECT_EQ(view->GetEditMode(), EDIT_TEXT);
    // The fixture's eight pages show in the status text as page 1 of 8.
    EXPECT_EQ(view->GetStatusText(2), QStringLiteral("Page 1 / 8"));
}

TEST_F(ViewCommandsTest, BringToFrontOfTheFrontObjectLeavesNoStep) {
    AddShape(CRect(100, 100, 200, 200));
    view->DoCommand(viewcmd::kSelectMode);
    Click(CPoint(150, 150));
    // The only shape is already frontmost, so bringing it to front changes no order and records no
    // step.
    view->DoCommand(viewcmd::kBringToFront);
    EXPECT_FALSE(doc->CanUndo());
}

TEST_F(ViewCommandsTest, PreviewToggleWithoutAnOnAirBarDoesNothing) {
    // With no on-air bar the command is disabled, and calling its handler directly still shows
    // nothing.
    EXPECT_FALSE(view->IsCommandEnabled(viewcmd::kPreviewWindow));
    view->OnPreviewWindow();
    EXPECT_FALSE(view->IsPreviewShown());
}

TEST_F(ViewCommandsTest, ContextMenuTexts) {
    QStringList texts;
    // The zero timer fires inside the menu's own event loop once the popup is open; it records the
    // texts of all non-separator actions and closes the menu so sendEvent can return.
    QTimer::singleShot(0, [&texts] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        for (QAction* a : menu->actions())
            if (!a->isSeparator()) texts << a->text();
        menu->close();
    });
    // A right-button press goes first, then the context-menu event at the same point.
    Mouse(QEvent::MouseButtonPress, CPoint(300, 300), Qt::RightButton, Qt::RightButton,
          Qt::NoModifier);
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(300, 300),
                        view->viewport()->mapToGlobal(QPoint(300, 300)));
    QApplication::sendEvent(view->viewport(), &e);
    EXPECT_EQ(texts.size(), 12);
    // Either the English or the Korean text is accepted, so the check holds under either
    // translation.
    EXPECT_TRUE(texts.contains(QStringLiteral("Insert Clock/Timer")) ||
                texts.contains(QString::fromUtf8("시계/계수기 삽입")));
}

// The keypad on the simulated overlay board.
class KeypadTest : public DeviceOnBoardTest {
protected:
    void SetUp() override {
        DeviceOnBoardTest::SetUp();
        TestApplication();
        SetAppContext(&g_appContext);
        OpenOnBoard(RealTimeBoard());
        // If opening the board failed, setup stops here before touching the remaining globals.
        if (HasFatalFailure()) return;
        SetFrameGeometry(720, 486, 0);
        g_outputDevice = &m_device;
        // The device kind is saved so TearDown can put it back.
        m_kind = g_sysState.nDeviceKind;
        g_sysState.nDeviceKind = 1;
        doc.GetPages().InsertNewPage(0);
        view = std::make_unique<CVexalView>(&doc);
        view->resize(800, 600);
        view->show();
        view->OnInitialUpdate();
        // A shape in the view's fills.
        CPageObject* shape = doc.GetPage(0)->InsertShape(CPoint(100, 80));
        shape->SetFrame(CRect(0, 0, 300, 200));
        shape->RecalcBounds();
    }
    void TearDown() override {
        // The view is destroyed before the globals it uses are cleared.
        view.reset();
        g_appContext.SetActiveView(nullptr);
        g_outputDevice = nullptr;
        g_sysState.nDeviceKind = m_kind;
        SetAppContext(nullptr);
        DeviceOnBoardTest::TearDown();
    }
    std::vector<uint32_t> Memory() {
        // The board is ticked once before each snapshot so the result reflects the latest key.
        drv::SimOverlayBoardAt(0)->Tick();
        // What the board scans out.
        return drv::SimOverlayBoardAt(0)->Snapshot().pixels;
    }

    int m_kind = 0;
    CVexalDoc doc;
    std::unique_ptr<CVexalView> view;
};

TEST_F(KeypadTest, EnterTakesThePageClearEmptiesAndARunBlocksBoth) {
    const std::vector<uint32_t> before = Memory();
    QTest::keyClick(view.get(), Qt::Key_Enter, Qt::KeypadModifier);
    const std::vector<uint32_t> taken = Memory();
    // The page is rendered separately into a frame-sized canvas; every one of the 720 x 486 pixels
    // taken to the board must match this render.
    CRenderCanvas canvas(g_frameSize, g_canvasMargin);
    doc.GetPage(0)->Render(canvas, RENDER_ALL);
    const CArgbSurface& image = canvas.GetImage(0);
    int same = 0, inside = 0;
    for (int y = 0; y < 486; ++y) {
        for (int x = 0; x < 720; ++x) {
            const uint32_t want = image.GetPixel(CPoint(x, y));
            if (taken[static_cast<size_t>(y) * 720 + x] == want) ++same;
            // (250, 180) lies inside the shape, which spans x 100..400 and y 80..280.
            if (x == 250 && y == 180) {
                EXPECT_EQ(taken[static_cast<size_t>(y) * 720 + x], want);
            }
            if (want != 0) ++inside;
        }
    }
    // More than half of the 300 x 200 shape area must render non-zero, so the full match is not
    // two empty images.
    EXPECT_GT(inside, 300 * 200 / 2);
    EXPECT_EQ(same, 720 * 486);
    EXPECT_NE(taken, before);
    // The decimal key (NumLock off: Delete on the keypad) clears the output.
    QTest::keyClick(view.get(), Qt::Key_Delete, Qt::KeypadModifier);
    const std::vector<uint32_t> cleared = Memory();
    EXPECT_EQ(std::count(cleared.begin(), cleared.end(), 0u), 720 * 486);

    // While a run is loaded neither key touches the output.
    ASSERT_TRUE(g_playback.LoadDocument(doc));
    QTest::keyClick(view.get(), Qt::Key_Enter, Qt::KeypadModifier);
    // With the document loaded for playback, Enter leaves the cleared memory as it was.
    EXPECT_EQ(Memory(), cleared);
    g_playback.FreePages();
    // After freeing, Enter takes the page again; the Delete after reloading must not clear it, so
    // memory still equals the first take.
    QTest::keyClick(view.get(), Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_TRUE(g_playback.LoadDocument(doc));
    QTest::keyClick(view.get(), Qt::Key_Delete, Qt::KeypadModifier);
    EXPECT_EQ(Memory(), taken);
    g_playback.FreePages();
}

}  // namespace
