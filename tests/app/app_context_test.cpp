/*
 * Tests the application context against a real document and view, with recording fakes for the run
 * settings page and the page list bar. The tests cover clamping the run range to the page count,
 * when activation reloads the run page, and which page it selects. They also cover appending a
 * page past the end, page type changes, a take with device kind 0, and storing run settings. SetUp
 * registers the fakes and sets the frame geometry. TearDown clears the active view before
 * unregistering the fakes, so the global context keeps no pointers into the fixture.
 */
#include "app/frame/app_context.h"

#include <gtest/gtest.h>

#include "app/frame/context_hooks.h"
#include "app/qt_application.h"
#include "app/view/vexal_view.h"
#include "devices/frame_geometry.h"
#include "devices/runtime_state.h"
#include "model/page.h"
#include "model/vexal_doc.h"
#include "render/page_thumbnail.h"

namespace {

struct RecordingRunPage : IRunSettingsPage {
    int limit = -1;
    int loads = 0;
    RunSettings values;
    void SetEndPageLimit(int pageCount) override { limit = pageCount; }
    void LoadFromDocument(const CVexalDoc&) override { ++loads; }
    RunSettings GetValues() const override { return values; }
};

struct RecordingPageList : IPageListBar {
    int selected = -1;
    void SelectPage(int index) override { selected = index; }
};

class AppContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApplication();
        SetFrameGeometry(720, 486, 0);
        g_appContext.SetRunSettingsPage(&runPage);
        g_appContext.SetPageListBar(&pageList);
    }
    void TearDown() override {
        g_appContext.SetActiveView(nullptr);
        g_appContext.SetRunSettingsPage(nullptr);
        g_appContext.SetPageListBar(nullptr);
    }
    void AddPages(int n) {
        for (int i = 0; i < n; ++i) doc.GetPages().InsertNewPage(doc.GetPageCount());
    }

    CVexalDoc doc;
    RecordingRunPage runPage;
    RecordingPageList pageList;
};

TEST_F(AppContextTest, PageCountKeepsTheRunRangeInsideTheDocument) {
    struct Case {
        int pages, start, end, wantStart, wantEnd;
    };
    // Each row gives the page count, the stored start and end, and the range expected after the
    // update. With 3 pages, 5..9 becomes 2..2, the last index. With 10 pages, -3..4 is expected as
    // 0..9.
    const Case cases[] = {
        {3, 5, 9, 2, 2},  // pages deleted under the range
        {0, 4, 7, 0, 0},  // no pages
        {10, 2, 9, 2, 9},
        {10, -3, 4, 0, 9},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh document, so one row's pages and range never carry into the next.
        // The view is deactivated at the end of the loop body, before it is destroyed.
        CVexalDoc d;
        for (int i = 0; i < c.pages; ++i) d.GetPages().InsertNewPage(i);
        d.GetRunSettings().start = c.start;
        d.GetRunSettings().end = c.end;
        CVexalView view(&d);
        g_appContext.SetActiveView(&view);
        g_appContext.UpdatePageCount();
        EXPECT_EQ(d.GetRunSettings().start, c.wantStart) << c.pages << " " << c.start;
        EXPECT_EQ(d.GetRunSettings().end, c.wantEnd) << c.pages << " " << c.end;
        EXPECT_EQ(runPage.limit, c.pages);
        g_appContext.SetActiveView(nullptr);
    }
}

TEST_F(AppContextTest, ActivatingTheActiveViewAgainDoesNotReloadTheRunPage) {
    AddPages(2);
    CVexalView view(&doc);
    g_appContext.SetActiveView(&view);
    EXPECT_EQ(g_appContext.GetActiveDocument(), &doc);
    // Counts loads from after the first activation, so only a reload caused by the second
    // SetActiveView could change the number.
    const int loads = runPage.loads;
    g_appContext.SetActiveView(&view);
    EXPECT_EQ(runPage.loads, loads);
}

TEST_F(AppContextTest, ActivatingAViewSelectsItsCurrentPage) {
    AddPages(4);
    CVexalDoc other;
    for (int i = 0; i < 6; ++i) other.GetPages().InsertNewPage(i);
    CVexalView view(&doc), otherView(&other);
    g_appContext.SetActiveView(&view);
    // Each view keeps its own current page: 1 in the first and 5 in the other. Reactivating the
    // first view must select 1 again in the page list.
    g_appContext.GoToPage(1);
    g_appContext.SetActiveView(&otherView);
    g_appContext.GoToPage(5);
    EXPECT_EQ(pageList.selected, 5);
    g_appContext.SetActiveView(&view);
    EXPECT_EQ(pageList.selected, 1);
}

TEST_F(AppContextTest, GoingPastTheLastPageAppendsOneAndSelectsIt) {
    AddPages(2);
    CVexalView view(&doc);
    g_appContext.SetActiveView(&view);
    // Index 2 is one past the last of two pages. A third page is expected to be made, made
    // current, and selected.
    g_appContext.GoToPage(2);
    EXPECT_EQ(doc.GetPageCount(), 3);
    EXPECT_EQ(view.GetCurrentPageIndex(), 2);
    EXPECT_EQ(pageList.selected, 2);
}

TEST_F(AppContextTest, PageTypeChangesThePageAndTheViewsCopy) {
    AddPages(1);
    CVexalView view(&doc);
    g_appContext.SetActiveView(&view);
    g_appContext.SetPageType(PAGE_CRAWL);
    EXPECT_EQ(doc.GetPage(0)->GetEffect().type, PAGE_CRAWL);
    EXPECT_EQ(view.GetViewEffect().type, PAGE_CRAWL);
}

TEST_F(AppContextTest, TakeWithTheNullDeviceLeavesTheThumbnailAlone) {
    AddPages(1);
    CVexalView view(&doc);
    g_appContext.SetActiveView(&view);
    // The device kind is global, so it is saved here and restored at the end. With kind 0, the
    // take must not bump the thumbnail's version.
    const int kind = g_sysState.nDeviceKind;
    g_sysState.nDeviceKind = 0;
    const int before = doc.GetPage(0)->GetThumbnail().GetVersion();
    g_appContext.TakeToOutput();
    EXPECT_EQ(doc.GetPage(0)->GetThumbnail().GetVersion(), before);
    g_sysState.nDeviceKind = kind;
}

TEST_F(AppContextTest, StoredRunSettingsMarkTheDocumentChanged) {
    AddPages(4);
    CVexalView view(&doc);
    g_appContext.SetActiveView(&view);
    // Clearing the flag first means only StoreRunSettings can set it again. The stored settings
    // must equal what the fake page's GetValues returns.
    doc.SetModifiedFlag(false);
    runPage.values = RunSettings{PLAY_AUTO_IN, 1, 3, 5, 20};
    g_appContext.StoreRunSettings();
    EXPECT_EQ(doc.GetRunSettings(), runPage.values);
    EXPECT_TRUE(doc.IsModified());
}

}  // namespace
