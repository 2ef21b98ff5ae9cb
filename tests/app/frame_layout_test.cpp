// The document window's shape, its rulers and the position palette.
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "app/frame/child_frame.h"
#include "app/frame/drop_down_palette.h"
#include "app/frame/frame_aspect.h"
#include "app/frame/ruler_bar.h"
#include "app/view/vexal_view.h"
#include "app/view/view_layout.h"
#include "tests/app/frame_fixture.h"

namespace {

struct AspectCase {
    SizingEdge edge;
    bool hd;
    CRect proposed;
    CRect expected;
};

class FrameAspectTest : public ::testing::TestWithParam<AspectCase> {};

TEST_P(FrameAspectTest, TheFollowingSideKeepsTheShape) {
    const AspectCase c = GetParam();
    const CSize metrics(10, 30);
    EXPECT_EQ(KeepFrameAspect(c.proposed, c.edge, c.hd, metrics), c.expected);
}

// Client = proposed minus (10, 30).
INSTANTIATE_TEST_SUITE_P(
    Table, FrameAspectTest,
    ::testing::Values(
        // Top edge on SD: height 300 gives width 400; the right edge moves.
        AspectCase{SizingEdge::top, false, {0, 0, 110, 330}, {0, 0, 410, 330}},
        AspectCase{SizingEdge::bottom, false, {5, 5, 115, 335}, {5, 5, 415, 335}},
        // HD: width 960 gives height 540, the bottom edge moves.
        AspectCase{SizingEdge::right, true, {0, 0, 970, 100}, {0, 0, 970, 570}},
        AspectCase{SizingEdge::bottomLeft, true, {0, 0, 970, 100}, {0, 0, 970, 570}},
        // A top corner moves the top edge.
        AspectCase{SizingEdge::topLeft, false, {0, 100, 410, 500}, {0, 170, 410, 500}},
        AspectCase{SizingEdge::topRight, true, {0, 0, 970, 800}, {0, 230, 970, 800}},
        // The integer roundings: SD w = (4h+1)/3, h = (3w+2)/4; HD w = (16h+4)/9.
        AspectCase{SizingEdge::top, false, {0, 0, 0, 131}, {0, 0, 145, 131}},
        AspectCase{SizingEdge::left, false, {0, 0, 111, 0}, {0, 0, 111, 106}},
        AspectCase{SizingEdge::bottom, true, {0, 0, 0, 131}, {0, 0, 190, 131}}));

TEST(FrameAspect, SizesOfTheWindow) {
    EXPECT_EQ(InitialClientSize(false), CSize(560, 420));
    EXPECT_EQ(InitialClientSize(true), CSize(600, 338));
    EXPECT_EQ(MaximumClientSize(false), CSize(800, 600));
    EXPECT_EQ(MaximumClientSize(true), CSize(960, 540));
    EXPECT_EQ(MinimumClientSize(false), CSize(160, 120));
    EXPECT_EQ(MinimumClientSize(true), CSize(320, 180));
}

TEST(RulerScaleTest, MarkersStartInsideTheNtscFrame) {
    const RulerMarkers h = InitialRulerMarkers(720, true), v = InitialRulerMarkers(486, false);
    EXPECT_EQ(h.lower, 64);
    EXPECT_EQ(h.upper, 655);
    EXPECT_EQ(v.lower, 72);
    EXPECT_EQ(v.upper, 413);
}

TEST(RulerScaleTest, LabelsAndTicksAtFullAndSmallZoom) {
    // One bar pixel per frame pixel: every hundred labelled with its number, ten ticks each.
    RulerScale full{720, 0, 720, 0};
    const auto labels = RulerLabels(full, 300);
    ASSERT_EQ(labels.size(), 4u);
    EXPECT_EQ(labels[0], (RulerLabel{0, "0"}));
    EXPECT_EQ(labels[3], (RulerLabel{300, "3"}));
    const auto ticks = RulerTicks(full, 100);
    ASSERT_EQ(ticks.size(), 20u);  // hundreds 0 and 1, each with nine smaller ticks
    EXPECT_EQ(ticks[0], (RulerTick{0, 4}));
    EXPECT_EQ(ticks[1], (RulerTick{10, 1}));
    EXPECT_EQ(ticks[5], (RulerTick{50, 2}));
    // Scrolled by 250: the first hundred is 200, at bar position -50.
    RulerScale scrolled{720, 0, 720, 250};
    const auto shifted = RulerLabels(scrolled, 200);
    ASSERT_FALSE(shifted.empty());
    EXPECT_EQ(shifted[0], (RulerLabel{50, "3"}));
    // Ten frame pixels per bar pixel: 100 frame pixels take 10 bar pixels, below 14, so
    // labels only every 500, showing hundreds modulo 100, and only full ticks.
    RulerScale small{7200, 0, 720, 0};
    const auto sparse = RulerLabels(small, 120);
    ASSERT_EQ(sparse.size(), 3u);
    EXPECT_EQ(sparse[1], (RulerLabel{50, "5"}));
    EXPECT_EQ(sparse[2], (RulerLabel{100, "10"}));
    RulerScale far{720000, 0, 7200, 10000 * 100};
    const auto wrapped = RulerLabels(far, 60);
    ASSERT_FALSE(wrapped.empty());
    EXPECT_EQ(wrapped[0].text, "0");  // hundred 10000 shows 10000 mod 100
    for (const RulerTick& t : RulerTicks(small, 50)) EXPECT_EQ(t.lengthClass, 4);
    // Between: s10 = 2.5, s100 = 25: one half tick in the middle of each hundred.
    RulerScale mid{720, 0, 180, 0};
    const auto midTicks = RulerTicks(mid, 40);
    ASSERT_EQ(midTicks.size(), 4u);  // hundreds at 0 and 25, each with its half tick
    EXPECT_EQ(midTicks[1], (RulerTick{12.5, 2}));
    // No scale: nothing at all.
    EXPECT_TRUE(RulerTicks(RulerScale{}, 500).empty());
    EXPECT_TRUE(RulerLabels(RulerScale{}, 500).empty());
}

TEST(RulerScaleTest, DraggingMarkersStaysInRange) {
    RulerScale scale{720, 10, 730, 0};  // one bar pixel per frame pixel, from bar pixel 10
    RulerMarkers m{64, 655};
    int offset = -1;
    EXPECT_EQ(RulerHitTest(scale, m, 74 + 3, offset), RulerGrab::lower);
    EXPECT_EQ(offset, 3);
    RulerDragTo(scale, m, RulerGrab::lower, 100 + 3, offset);
    EXPECT_EQ(m.lower, 90);
    RulerDragTo(scale, m, RulerGrab::lower, 2000, offset);
    EXPECT_EQ(m.lower, 655);  // not past the upper marker
    RulerDragTo(scale, m, RulerGrab::lower, -50, offset);
    EXPECT_EQ(m.lower, 0);
    EXPECT_EQ(RulerHitTest(scale, m, 665 - 2, offset), RulerGrab::upper);
    RulerDragTo(scale, m, RulerGrab::upper, 5000, offset);
    EXPECT_EQ(m.upper, 719);  // count - 1
    EXPECT_EQ(RulerHitTest(scale, m, 400, offset), RulerGrab::none);
}

using RulerBarTest = FrameTest;

TEST_F(RulerBarTest, ARulerWithoutAScaleIgnoresPresses) {
    CRulerBar ruler(true, 18, 64, 655);
    ruler.resize(800, 16);
    ruler.show();
    // The markers' would-be place: bar pixel 18 + 64 at any scale start of 0.
    QTest::mousePress(&ruler, Qt::LeftButton, {}, QPoint(18 + 66, 8));
    QTest::mouseMove(&ruler, QPoint(300, 8));
    QTest::mouseRelease(&ruler, Qt::LeftButton, {}, QPoint(300, 8));
    EXPECT_EQ(ruler.GetLower(), 64);
    EXPECT_EQ(ruler.GetUpper(), 655);
    // With a scale the same drag moves the lower marker.
    ruler.SetRange(720, 0, 720);
    QTest::mousePress(&ruler, Qt::LeftButton, {}, QPoint(18 + 66, 8));
    QTest::mouseMove(&ruler, QPoint(18 + 202, 8));
    QTest::mouseRelease(&ruler, Qt::LeftButton, {}, QPoint(18 + 202, 8));
    EXPECT_EQ(ruler.GetLower(), 200);
    QImage picture(ruler.size(), QImage::Format_ARGB32);
    ruler.render(&picture);  // draws without trouble at this scale
}

TEST_F(RulerBarTest, TheDocumentWindowHasItsRulersAndLimits) {
    CMainFrame& frame = MakeFrame();
    ASSERT_TRUE(frame.NewDocument());
    CChildFrame* child = frame.ActiveChild();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetHorzRuler()->GetLower(), 64);
    EXPECT_EQ(child->GetHorzRuler()->Inset(), 18);
    EXPECT_EQ(child->GetVertRuler()->GetUpper(), 413);
    EXPECT_EQ(child->GetVertRuler()->Inset(), 2);
    // The rulers take the page's place when it is drawn: frame pixel 0 of the horizontal ruler
    // lies over the page's left edge.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    child->GetView()->viewport()->update();
    ProcessEventsUntil([&] { return child->GetHorzRuler()->Scale().count != 0; }, 2000);
    EXPECT_EQ(child->GetHorzRuler()->Scale().count, 720);
    EXPECT_EQ(child->GetVertRuler()->Scale().count, 486);
    const QWidget* page = child->GetView()->viewport();
    const int pageLeft = page->mapTo(child, QPoint(child->GetView()->GetDisplayLayout().offset.x, 0)).x();
    const int rulerZero = child->GetHorzRuler()->mapTo(child, QPoint(0, 0)).x() +
                          child->GetHorzRuler()->Inset() + child->GetHorzRuler()->Scale().scaleStart;
    EXPECT_EQ(rulerZero, pageLeft);
    child->showNormal();
    QCoreApplication::processEvents();
    const CSize metrics = child->FrameMetrics();
    EXPECT_EQ(child->maximumSize(), QSize(metrics.cx + 800, metrics.cy + 600));
    EXPECT_EQ(child->minimumSize(), QSize(metrics.cx + 160, metrics.cy + 120));
}

TEST(PaletteTest, CellsCarryTheirValues) {
    const int expected[] = {1, 2, 3, 0, 17, 18, 19, 16, 33, 34, 35, 32, 49, 50, 51, 48};
    for (int i = 0; i < kPaletteCells; ++i) {
        const PaletteCell& cell = PaletteCells()[static_cast<size_t>(i)];
        EXPECT_EQ(cell.value, expected[i]);
        // 16 x vertical + horizontal, each 0 to 3.
        EXPECT_LE(cell.value % 16, 3);
        EXPECT_LE(cell.value / 16, 3);
    }
    EXPECT_STREQ(PaletteCells()[9].toolTip, "Align Center");
    EXPECT_STREQ(PaletteCells()[15].toolTip, "Align Bottom");
}

int PickClicking(int cell) {
    CDropDownPalette palette;
    QTimer::singleShot(20, &palette, [&palette, cell] {
        if (cell < 0)
            QTest::keyClick(&palette, Qt::Key_Escape);
        else
            palette.Cell(cell)->click();
    });
    return palette.Pick(QRect(100, 100, 20, 20));
}

TEST(PaletteTest, PickingGivesTheCellValueAndDismissingGivesZero) {
    TestApplication();
    EXPECT_EQ(PickClicking(9), 34);
    EXPECT_EQ(PickClicking(12), 49);
    EXPECT_EQ(PickClicking(3), 0);   // the empty cell
    EXPECT_EQ(PickClicking(-1), 0);  // dismissed
}

}  // namespace
