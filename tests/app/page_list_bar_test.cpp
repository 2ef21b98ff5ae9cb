// The page list bar driven as the operator does: clicks, Shift-clicks, the wheel and the
// scroll bar, and the slots it repaints when thumbnails change.
#include "app/pagelist/page_list_bar.h"

#include <gtest/gtest.h>

#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <memory>
#include <vector>

#include "app/frame/app_context.h"
#include "app/frame_fixture.h"
#include "app/pagelist/page_list_float.h"
#include "app/qt_application.h"
#include "app/view/vexal_view.h"
#include "devices/frame_geometry.h"
#include "model/image_object.h"
#include "model/page.h"
#include "model/vexal_doc.h"
#include "render/page_thumbnail.h"

namespace {

// Records the region of every paint of the slot area.
class PaintRecorder : public QObject {
public:
    std::vector<QRegion> regions;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            regions.push_back(static_cast<QPaintEvent*>(event)->region());
        return false;
    }
};

class PageListBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApplication();
        SetFrameGeometry(720, 486, 0);
    }
    void TearDown() override { g_appContext.SetActiveView(nullptr); }
    IsolatedSettings m_settings;  // where a floating bar keeps its place

    // A document of `pages` pages in a view, a bar whose slot area is `height` high.
    void Build(int pages, int height) {
        doc = std::make_unique<CVexalDoc>();
        for (int i = 0; i < pages; ++i) doc->GetPages().InsertNewPage(i);
        view = std::make_unique<CVexalView>(doc.get());
        g_appContext.SetActiveView(view.get());
        bar = std::make_unique<CPageListBar>();
        bar->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(bar.get()));
        Area()->resize(CPageListBar::kWidth, height);
        QCoreApplication::processEvents();
        bar->ShowPage(view->GetCurrentPageIndex());
    }
    QWidget* Area() { return bar->GetSlotArea(); }
    QPoint SlotCentre(int slot) { return CPageListBar::HitBox(slot).center(); }
    void Click(int slot, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::mouseClick(Area(), Qt::LeftButton, modifiers, SlotCentre(slot));
    }
    // The slots a recorded paint touched.
    std::vector<int> SlotsPainted(const PaintRecorder& recorder) {
        std::vector<int> painted;
        for (int i = 0; i < bar->GetVisibleCount(); ++i) {
            for (const QRegion& r : recorder.regions) {
                if (r.intersects(CPageListBar::ThumbnailArea(i))) {
                    painted.push_back(i);
                    break;
                }
            }
        }
        return painted;
    }
    void Settle() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }

    std::unique_ptr<CVexalDoc> doc;
    std::unique_ptr<CVexalView> view;
    std::unique_ptr<CPageListBar> bar;
};

TEST_F(PageListBarTest, SlotCountFollowsTheHeight) {
    for (auto [height, count] : {std::pair{450, 4}, {50, 1}, {2000, 16}, {103, 1}, {203, 2}}) {
        EXPECT_EQ(CPageListBar::SlotCountForHeight(height), count) << height;
    }
    Build(3, 450);
    EXPECT_EQ(bar->GetVisibleCount(), 4);
    EXPECT_EQ(bar->GetScrollBar()->height(), 396);
    Area()->resize(CPageListBar::kWidth, 1003);
    EXPECT_EQ(bar->GetVisibleCount(), 10);
}

TEST_F(PageListBarTest, ClickGoesToThePageAndShiftClickMarksARange) {
    Build(10, 1000);
    Click(3);
    EXPECT_EQ(view->GetCurrentPageIndex(), 3);
    EXPECT_EQ(bar->GetSelFirst(), 3);
    EXPECT_EQ(bar->GetSelLast(), 3);
    Click(7, Qt::ShiftModifier);
    EXPECT_EQ(view->GetCurrentPageIndex(), 3);
    EXPECT_EQ(bar->GetSelFirst(), 3);
    EXPECT_EQ(bar->GetSelLast(), 7);
    Click(1, Qt::ShiftModifier);
    EXPECT_EQ(bar->GetSelFirst(), 1);
    EXPECT_EQ(bar->GetSelLast(), 3);
    Click(5);
    EXPECT_EQ(view->GetCurrentPageIndex(), 5);
    EXPECT_EQ(bar->GetSelFirst(), 5);
    EXPECT_EQ(bar->GetSelLast(), 5);
    // A double click acts as a click.
    QTest::mouseDClick(Area(), Qt::LeftButton, Qt::NoModifier, SlotCentre(2));
    EXPECT_EQ(view->GetCurrentPageIndex(), 2);
}

TEST_F(PageListBarTest, UndoStepsCoverTheSelectedRange) {
    Build(10, 1000);
    Click(3);
    Click(7, Qt::ShiftModifier);
    ASSERT_EQ(GetUndoRangeSource(), bar.get());
    int first = -1, last = -1;
    ASSERT_TRUE(GetUndoRangeSource()->GetSelectedPageRange(first, last));
    EXPECT_EQ(std::pair(first, last), std::pair(3, 7));
    EXPECT_EQ(GetUndoRangeSource()->GetCurrentPageIndex(), 3);
    doc->RecordUndo(UNDO_EDIT, -1);
    ASSERT_NE(doc->GetNewestUndo(), nullptr);
    EXPECT_EQ(doc->GetNewestUndo()->GetCount(), 5);
    // Pages deleted elsewhere: the range never passes the last page.
    doc->GetPages().DeletePages(5, 9);
    ASSERT_TRUE(GetUndoRangeSource()->GetSelectedPageRange(first, last));
    EXPECT_EQ(std::pair(first, last), std::pair(3, 4));
    bar.reset();
    EXPECT_EQ(GetUndoRangeSource(), nullptr);
}

TEST_F(PageListBarTest, ShiftClickOnAnEmptySlotStopsAtTheLastPage) {
    Build(3, 1000);
    Click(1);
    Click(8, Qt::ShiftModifier);
    EXPECT_EQ(bar->GetSelFirst(), 1);
    EXPECT_EQ(bar->GetSelLast(), 2);
    EXPECT_EQ(doc->GetPageCount(), 3);
}

TEST_F(PageListBarTest, ClickOnTheEmptySlotAppendsAPageAndShowsIt) {
    Build(3, 1000);
    Click(6);  // any empty slot means the page after the last
    EXPECT_EQ(doc->GetPageCount(), 4);
    EXPECT_EQ(view->GetCurrentPageIndex(), 3);
    EXPECT_EQ(bar->GetSelFirst(), 3);
}

TEST_F(PageListBarTest, ClicksOutsideTheSlotsAndWithoutADocumentHitNothing) {
    Build(3, 450);
    EXPECT_FALSE(bar->HitSelect(QPoint(2, 50), false));
    EXPECT_FALSE(bar->HitSelect(QPoint(50, 100 + 2), false));  // between slots 0 and 1
    g_appContext.SetActiveView(nullptr);
    EXPECT_FALSE(bar->HitSelect(SlotCentre(0), false));
}

TEST_F(PageListBarTest, ShowPageScrollsThePageIntoView) {
    Build(20, 450);
    bar->ShowPage(10);
    EXPECT_EQ(bar->GetFirstVisible(), 7);  // below the window: it becomes the last slot
    bar->ShowPage(2);
    EXPECT_EQ(bar->GetFirstVisible(), 2);  // above: the first
    bar->ShowPage(4);
    EXPECT_EQ(bar->GetFirstVisible(), 2);           // inside: no scrolling
    EXPECT_EQ(bar->GetScrollBar()->maximum(), 17);  // 20 pages and the empty slot, 4 shown
    EXPECT_EQ(bar->GetScrollBar()->pageStep(), 4);
    EXPECT_EQ(bar->GetScrollBar()->value(), 2);
}

TEST_F(PageListBarTest, WheelAndScrollBarMoveTheWindow) {
    Build(20, 450);
    bar->OnWheel(-120);
    bar->OnWheel(-120);
    EXPECT_EQ(bar->GetFirstVisible(), 2);
    bar->OnWheel(120);
    EXPECT_EQ(bar->GetFirstVisible(), 1);
    for (int i = 0; i < 5; ++i) bar->OnWheel(120);
    EXPECT_EQ(bar->GetFirstVisible(), 0);
    QWheelEvent wheel(QPointF(50, 50), Area()->mapToGlobal(QPointF(50, 50)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(Area(), &wheel);
    EXPECT_EQ(bar->GetFirstVisible(), 1);
    // With Shift or Ctrl held the wheel does nothing here either, and goes nowhere else.
    for (Qt::KeyboardModifier held : {Qt::ShiftModifier, Qt::ControlModifier}) {
        QWheelEvent swallowed(QPointF(50, 50), Area()->mapToGlobal(QPointF(50, 50)), QPoint(),
                              QPoint(0, -120), Qt::NoButton, held, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(Area(), &swallowed);
        EXPECT_TRUE(swallowed.isAccepted());
        EXPECT_EQ(bar->GetFirstVisible(), 1);
    }
    bar->GetScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(bar->GetFirstVisible(), 17);
    Click(0);
    EXPECT_EQ(view->GetCurrentPageIndex(), 17);
}

TEST_F(PageListBarTest, OnlySlotsWhosePageChangedAreRepainted) {
    Build(6, 450);
    bar->RefreshThumbnails();
    Settle();
    PaintRecorder recorder;
    Area()->installEventFilter(&recorder);
    // Nothing changed: the idle refresh paints nothing.
    for (int i = 0; i < 10; ++i) bar->RefreshThumbnails();
    Settle();
    EXPECT_TRUE(recorder.regions.empty());
    // Page 2's thumbnail changes: only its slot is painted, once.
    std::vector<WORD> pixels(120 * 90, 0x7C00);
    doc->GetPage(2)->GetThumbnail().SetPixels(pixels.data());
    bar->RefreshThumbnails();
    bar->RefreshThumbnails();
    Settle();
    EXPECT_EQ(SlotsPainted(recorder), std::vector<int>{2});
    EXPECT_EQ(recorder.regions.size(), 1u);
    // The new picture is what the slot shows.
    const QImage shot = Area()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(CPageListBar::ThumbnailArea(2).topLeft() + QPoint(5, 5)),
              QColor(255, 0, 0));
    // Pages 4 and 5 go: their slots are drawn empty once, then left alone.
    recorder.regions.clear();
    doc->GetPages().DeletePages(4, 5);
    bar->RefreshThumbnails();
    Settle();
    bar->RefreshThumbnails();
    Settle();
    EXPECT_EQ(SlotsPainted(recorder), std::vector<int>{});  // slots 4, 5 are not visible
    // Scrolling one slot repaints every slot that now shows another page.
    doc->GetPages().InsertNewPage(4);
    doc->GetPages().InsertNewPage(5);
    bar->RefreshThumbnails();
    Settle();
    recorder.regions.clear();
    bar->GetScrollBar()->setValue(1);
    Settle();
    EXPECT_EQ(SlotsPainted(recorder), (std::vector<int>{0, 1, 2, 3}));
    Area()->removeEventFilter(&recorder);
}

TEST_F(PageListBarTest, EmptiedSlotIsDrawnOnce) {
    Build(3, 450);
    bar->RefreshThumbnails();
    Settle();
    PaintRecorder recorder;
    Area()->installEventFilter(&recorder);
    doc->GetPages().DeletePages(2, 2);
    bar->RefreshThumbnails();
    Settle();
    bar->RefreshThumbnails();
    Settle();
    EXPECT_EQ(SlotsPainted(recorder), std::vector<int>{2});
    EXPECT_EQ(recorder.regions.size(), 1u);
    Area()->removeEventFilter(&recorder);
}

TEST_F(PageListBarTest, SlotsShowSelectionCurrentPageAndMissingPictures) {
    Build(4, 450);
    auto* image = new CImageObject(doc->GetPage(1), CPoint(0, 0));
    image->SetFile("/nonexistent/tovik/missing.bmp");
    doc->GetPage(1)->InsertObject(image);
    Click(0);
    Click(1, Qt::ShiftModifier);
    Settle();
    const QImage shot = Area()->grab().toImage();
    const QColor yellow(255, 224, 0);
    // Selected slots are framed in yellow, the others not.
    EXPECT_EQ(shot.pixelColor(CPageListBar::SlotBox(0).topLeft()), yellow);
    EXPECT_EQ(shot.pixelColor(CPageListBar::SlotBox(1).topLeft() + QPoint(0, 50)), yellow);
    EXPECT_NE(shot.pixelColor(CPageListBar::SlotBox(2).topLeft()), yellow);
    // A red question mark over the page whose picture is missing.
    auto redIn = [&](int slot) {
        int red = 0;
        const QRect box = CPageListBar::SlotBox(slot);
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (shot.pixelColor(x, y) == QColor(255, 0, 0)) ++red;
        return red;
    };
    EXPECT_GT(redIn(1), 100);
    EXPECT_EQ(redIn(0), 0);
    // The current page's number is yellow, the others light grey.
    // (Text edges are smoothed: the colours are told apart by their hue.)
    auto count = [&](int slot, auto matches) {
        int n = 0;
        const QRect area = CPageListBar::ThumbnailArea(slot);
        for (int y = area.bottom() - 20; y <= area.bottom(); ++y)
            for (int x = area.right() - 20; x <= area.right(); ++x)
                if (matches(shot.pixelColor(x, y))) ++n;
        return n;
    };
    auto isYellow = [](QColor c) { return c.red() > 150 && c.green() > 130 && c.blue() < 60; };
    auto isGrey = [](QColor c) {
        return c.red() > 150 && c.red() == c.green() && c.green() == c.blue();
    };
    EXPECT_GT(count(0, isYellow), 0);
    EXPECT_EQ(count(0, isGrey), 0);
    EXPECT_EQ(count(2, isYellow), 0);
    EXPECT_GT(count(2, isGrey), 0);
}

TEST_F(PageListBarTest, ContextMenuOffersPasteOnlyWithPagesToPaste) {
    Build(3, 450);
    bool pagesHeld = false;
    bar->SetPasteAvailable([&] { return pagesHeld; });
    std::vector<int> commands;
    QObject::connect(bar.get(), &CPageListBar::pageCommand,
                     [&](int id) { commands.push_back(id); });
    auto open = [&](bool choosePaste) {
        QStringList texts;
        bool pasteEnabled = false;
        // Watches for the menu however late it shows, and closes it.
        QTimer watch;
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || !menu->isVisible()) return;
            watch.stop();
            for (QAction* a : menu->actions()) texts << a->text();
            QAction* paste = menu->actions().at(2);
            pasteEnabled = paste->isEnabled();
            if (choosePaste && pasteEnabled) paste->trigger();
            menu->close();
        });
        watch.start();
        QContextMenuEvent event(QContextMenuEvent::Mouse, SlotCentre(0),
                                Area()->mapToGlobal(SlotCentre(0)));
        QCoreApplication::sendEvent(Area(), &event);
        return std::pair{texts, pasteEnabled};
    };
    auto [texts, enabled] = open(true);
    EXPECT_EQ(texts.size(), 3);
    EXPECT_FALSE(enabled);
    EXPECT_TRUE(commands.empty());
    pagesHeld = true;
    std::tie(texts, enabled) = open(true);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(commands, std::vector<int>{ID_PAGE_PASTE});
}

TEST_F(PageListBarTest, RegistersWithTheContextAndGoToPageSelects) {
    Build(8, 450);
    g_appContext.GoToPage(6);
    EXPECT_EQ(bar->GetSelFirst(), 6);
    EXPECT_EQ(bar->GetFirstVisible(), 3);
    bar.reset();
    g_appContext.GoToPage(1);  // the bar is gone: nothing may reach it
    EXPECT_EQ(view->GetCurrentPageIndex(), 1);
}

}  // namespace

namespace {

TEST(PageListFloat, SnapsHeightsToWholeSlots) {
    struct Case {
        int height, snapped;
    };
    for (const Case c : {Case{50, 105},
                         {105, 105},
                         {106, 105},
                         {204, 105},
                         {205, 205},
                         {380, 305},
                         {1000, 905},
                         {5000, 1605}})
        EXPECT_EQ(CPageListBar::SnapFloatHeight(c.height), c.snapped) << c.height;
}

// A main window with the page list docked at its left, shown.
struct FrameWithPageList {
    FrameWithPageList() {
        dock->setWidget(bar);
        window.addDockWidget(Qt::LeftDockWidgetArea, dock);
        new CPageListFloat(dock, bar);
        window.resize(700, 560);
    }
    bool Show() {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
    // The operator drags the floating bar's lower edge until the bar is `height` high.
    void DragHeight(int height) {
        const int chrome = dock->height() - bar->height();
        dock->resize(dock->width(), height + chrome);
    }
    QMainWindow window;
    QDockWidget* dock = new QDockWidget(QStringLiteral("Pages"), &window);
    CPageListBar* bar = new CPageListBar;
};

TEST_F(PageListBarTest, AFloatingBarShowsWholeSlotsAndFloatsAgainAtItsHeight) {
    FrameWithPageList frame;
    QDockWidget* dock = frame.dock;
    CPageListBar* floating = frame.bar;
    ASSERT_TRUE(frame.Show());
    const int docked = floating->GetFloatHeight();
    EXPECT_EQ((docked - 5) % CPageListBar::kSlotPitch, 0);
    dock->setFloating(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return floating->height() == docked; }, 10000))
        << floating->height();
    EXPECT_EQ(dock->sizeIncrement(), QSize(0, CPageListBar::kSlotPitch));
    // The operator drags the floating bar to heights between whole slots.
    for (const int asked : {380, 260, 80, 455}) {
        frame.DragHeight(asked);
        const int snapped = CPageListBar::SnapFloatHeight(asked);
        EXPECT_TRUE(QTest::qWaitFor([&] { return floating->height() == snapped; }, 10000))
            << asked << " became " << floating->height();
        EXPECT_EQ(floating->GetVisibleCount(), (snapped - 5) / CPageListBar::kSlotPitch);
    }
    dock->setFloating(false);
    EXPECT_EQ(dock->sizeIncrement(), QSize(0, 0));
    // Floating again, it comes back at the height it floated at last.
    dock->setFloating(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return floating->height() == 405; }, 10000))
        << floating->height();
}

// Floating, moved and resized, the bar comes back so at the next start, once the main window
// shows; docked again, it starts docked.
TEST_F(PageListBarTest, AFloatingBarFloatsAgainAfterARestartWhereAndAsHighAsItWas) {
    const QPoint place(260, 140);
    {
        FrameWithPageList frame;
        ASSERT_TRUE(frame.Show());
        const int docked = frame.bar->GetFloatHeight();
        frame.dock->setFloating(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame.bar->height() == docked; }, 10000));
        frame.DragHeight(380);
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame.bar->height() == 305; }, 10000))
            << frame.bar->height();
        frame.dock->move(place);
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame.dock->pos() == place; }, 10000));
    }
    {
        FrameWithPageList frame;
        EXPECT_FALSE(frame.dock->isFloating());  // not before its main window is up
        ASSERT_TRUE(frame.Show());
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return frame.dock->isFloating() && frame.bar->height() == 305; }, 10000))
            << frame.dock->isFloating() << " " << frame.bar->height();
        EXPECT_EQ(frame.dock->pos(), place);
        frame.dock->setFloating(false);
    }
    FrameWithPageList frame;
    ASSERT_TRUE(frame.Show());
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame.dock->isFloating());
}

}  // namespace
