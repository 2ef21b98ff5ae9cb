/*
 * Checks the view's pure layout helpers against worked tables: fitting the display rectangle into
 * the client area, mapping between frame and display points, scroll extents for rolls and crawls,
 * caret placement and scrolling, and grid points. No widget is created; each call takes its inputs
 * as plain values.
 */
#include "app/view/view_layout.h"

#include <gtest/gtest.h>

namespace {

TEST(ViewLayout, DisplayRectangleTable) {
    struct Case {
        CSize client;
        bool hd;
        CSize size;
        CPoint offset;
    };
    // Each size keeps 4:3, or 16:9 when hd is set, inside the client and is centred with integer
    // halves; no case grows past 800 x 600, or 960 x 540 for 16:9. For 500 x 540 hd, 500 x 9 / 16
    // = 281.25 gives 281 and (540 - 281) / 2 gives 129.
    const Case cases[] = {
        {{1024, 700}, false, {800, 600}, {112, 50}},
        {{640, 700}, false, {640, 480}, {0, 110}},
        {{1000, 300}, false, {400, 300}, {300, 0}},
        {{800, 600}, false, {800, 600}, {0, 0}},
        {{1920, 1080}, true, {960, 540}, {480, 270}},
        {{500, 540}, true, {500, 281}, {0, 129}},
        {{0, 0}, false, {0, 0}, {0, 0}},
        {{3, 1}, false, {1, 1}, {1, 0}},
    };
    for (const Case& c : cases) {
        const DisplayLayout l = ComputeDisplayLayout(c.client, c.hd);
        EXPECT_EQ(l.size, c.size) << c.client.cx << "x" << c.client.cy;
        EXPECT_EQ(l.offset, c.offset) << c.client.cx << "x" << c.client.cy;
    }
}

TEST(ViewLayout, MappingRoundsOutwardsForRepaint) {
    const ViewMapping m{CSize(720, 486), CSize(800, 600), CPoint(10, 20), CPoint(0, 0)};
    EXPECT_EQ(m.ToDisplay(CPoint(0, 0)), CPoint(10, 20));
    // The far corner scales 720 to 800 and 486 to 600, then the offset (10, 20) is added.
    EXPECT_EQ(m.ToDisplay(CPoint(720, 486)), CPoint(810, 620));
    EXPECT_EQ(m.ToFrame(CPoint(810, 620)), CPoint(720, 486));
    // (1 x 800) / 720 = 1.1 -> 1 for left; (2 x 800 + 719) / 720 = 3 for right; then grown.
    EXPECT_EQ(m.InvalidArea(CRect(1, 1, 2, 2)), CRect(10, 20, 14, 24));
    const ViewMapping scrolled{CSize(720, 486), CSize(720, 486), CPoint(0, 0), CPoint(0, 100)};
    // The scroll offset is added when mapping back to the frame, so y 5 becomes 105.
    EXPECT_EQ(scrolled.ToFrame(CPoint(5, 5)), CPoint(5, 105));
}

TEST(ViewLayout, OnlyRollsAndCrawlsScroll) {
    const CSize frame(720, 486);
    // Kinds 0 and 3 keep the frame size whatever the object bounds.
    EXPECT_EQ(ComputeScrollSize(CPoint(0, 0), 0, frame, CRect(0, 0, 5000, 5000)), frame);
    EXPECT_EQ(ComputeScrollSize(CPoint(0, 0), 3, frame, CRect(0, 0, 5000, 5000)), frame);
    // A roll: at least half a frame below what is shown ...
    EXPECT_EQ(ComputeScrollSize(CPoint(0, 0), 1, frame, CRect()), CSize(720, 729));
    EXPECT_EQ(ComputeScrollSize(CPoint(0, 300), 1, frame, CRect()), CSize(720, 1029));
    // ... and a quarter frame below the last object.
    EXPECT_EQ(ComputeScrollSize(CPoint(0, 0), 1, frame, CRect(0, 2000, 10, 2400)),
              CSize(720, 2400 + 121));
    // A crawl adds a quarter of the frame width, 720 / 4 = 180, past the rightmost object edge.
    EXPECT_EQ(ComputeScrollSize(CPoint(0, 0), 2, frame, CRect(3000, 0, 3100, 10)),
              CSize(3100 + 180, 486));
}

TEST(ViewLayout, CaretAndKeepingItInView) {
    const ViewMapping m{CSize(720, 486), CSize(720, 486), CPoint(40, 30), CPoint(0, 0)};
    // The caret is 2 wide and 30 + 10 = 40 tall, with its left edge at 101 + 40 - 1 = 140.
    EXPECT_EQ(ComputeCaretRect(m, 30, 10, CPoint(101, 200)), CRect(140, 201, 142, 241));
    const CSize frame(720, 486);
    // A still page never scrolls for the caret.
    EXPECT_EQ(ComputeCaretScroll(CPoint(0, 0), frame, 0, CPoint(10, 480), 30, 10), CPoint(0, 0));
    // A roll follows it down and up.
    EXPECT_EQ(ComputeCaretScroll(CPoint(0, 0), frame, 1, CPoint(10, 470), 30, 10),
              CPoint(0, 470 + 40 + 121 - 486));
    // Going up, the scroll puts the caret 121 below the top: 510 - 121 = 389.
    EXPECT_EQ(ComputeCaretScroll(CPoint(0, 500), frame, 1, CPoint(10, 510), 30, 10),
              CPoint(0, 510 - 121));
    // A crawl follows it sideways, never below 0.
    EXPECT_EQ(ComputeCaretScroll(CPoint(0, 0), frame, 2, CPoint(700, 100), 30, 10),
              CPoint(700 + 180 - 720, 0));
    // 20 - 180 would be negative, so the scroll stops at 0.
    EXPECT_EQ(ComputeCaretScroll(CPoint(100, 0), frame, 2, CPoint(20, 100), 30, 10),
              CPoint(0, 0));
}

TEST(ViewLayout, GridStartsCentred) {
    const auto points = ComputeGridPoints(CSize(720, 486), 100, 100);
    ASSERT_FALSE(points.empty());
    // The first point is half of step plus remainder: (100 + 720 % 100) / 2 = 60 and (100 + 486 %
    // 100) / 2 = 93.
    EXPECT_EQ(points.front(), CPoint((100 + 20) / 2, (100 + 86) / 2));
    EXPECT_EQ(points.size(), 7u * 4u);  // x 60..660, y 93..393
    // A zero x step yields no points at all.
    EXPECT_TRUE(ComputeGridPoints(CSize(720, 486), 0, 10).empty());
}

}  // namespace
