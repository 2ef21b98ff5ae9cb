/*
 * Tests CPageObject geometry and selection through TestObject objects placed on a CPage by
 * AddObject. An object keeps a position plus a frame that starts at (0, 0), and PageFrame combines
 * the two. ResizeByHandle and SetTracking change only the tracking rectangle, which commands such
 * as CMD_APPLY_TRACK or Duplicate later turn into a real frame. RecordingPainter and FakeView
 * collect the rectangles drawn or invalidated, so each test compares exact numbers. Commands run
 * through DoObjectCommand on the selected objects, and some read the page's current object as
 * their reference.
 */
#include "model/page_object.h"

#include <gtest/gtest.h>

#include "devices/frame_geometry.h"
#include "devices/runtime_state.h"
#include "model/page.h"
#include "model_fakes.h"

namespace {

class PageObjectTest : public ::testing::Test {
protected:
    // This frame geometry supplies the aspect ratio used when a resized object has no height.
    void SetUp() override { SetFrameGeometry(720, 486, 0); }
    CPage page;
};

struct HandleCase {
    CPoint point;
    bool current;
    bool selected;
    int expected;
};

// Handle boxes are 6 wide: top-left spans 94 to 99, and the top-middle box starts 40/2 + 3 = 23
// further on, at 117, so 116 misses and returns 0. Only the current object reports handles 1 to 8,
// clockwise from top-left, and 9 for its interior. Other selected hits give 0, and an unselected
// object answers -1 outside its frame and 0 inside.
TEST_F(PageObjectTest, HitTestHandleFindsEachBoxAndTheFrame) {
    // Page frame (100, 100)-(140, 120): handle boxes step by 40/2 + 3 and 20/2 + 3.
    const HandleCase cases[] = {
        {{94, 94}, true, true, 1},    {{99, 99}, true, true, 1},     {{117, 95}, true, true, 2},
        {{116, 95}, true, true, 0},   {{145, 95}, true, true, 3},    {{140, 107}, true, true, 4},
        {{140, 113}, true, true, 0},  {{140, 120}, true, true, 5},   {{122, 125}, true, true, 6},
        {{123, 125}, true, true, 0},  {{94, 125}, true, true, 7},    {{94, 107}, true, true, 8},
        {{100, 100}, true, true, 9},  {{139, 119}, true, true, 9},   {{146, 95}, true, true, -1},
        {{93, 100}, true, true, -1},  {{94, 94}, false, true, 0},    {{120, 110}, false, true, 0},
        {{94, 94}, false, false, -1}, {{100, 100}, false, false, 0},
    };
    // Each case builds its own page so only this object can be current or selected.
    for (const HandleCase& c : cases) {
        CPage p;
        TestObject* o = AddObject(p, OBJ_SHAPE, CRect(100, 100, 140, 120));
        if (c.selected) o->SetFlags(OBJ_SELECTED);
        if (c.current) p.SetCurrentObject(o);
        EXPECT_EQ(o->HitTestHandle(c.point), c.expected)
            << "point " << c.point.x << "," << c.point.y << " current " << c.current;
    }
}

struct ResizeCase {
    CRect pageFrame;
    int dx, dy, handle, flags;
    CRect expected;
};

TEST_F(PageObjectTest, ResizeByHandleTable) {
    // f is 100 wide and 50 high, a 2:1 ratio that the keep-aspect cases hold.
    const CRect f(100, 100, 200, 150);
    const int keep = RESIZE_KEEP_ASPECT, sym = RESIZE_SYMMETRIC;
    // Handle 0 offsets the whole rectangle even with keep-aspect. With keep, a side handle grows
    // the other dimension on both sides: handle 4 with dx 20 gives width 120, height 60 and top
    // (100 + 150 - 60) / 2 = 95. A corner handle grows from its fixed corner, so handle 5 with dx
    // 50 gives width 150 and bottom 100 + 75 = 175.
    const ResizeCase cases[] = {
        {f, 5, 7, 0, keep, {105, 107, 205, 157}},
        {f, -10, -5, 1, 0, {90, 95, 200, 150}},
        {f, 10, 20, 5, 0, {100, 100, 210, 170}},
        {f, 10, 0, 4, sym, {90, 100, 210, 150}},
        {f, 20, 0, 4, keep, {100, 95, 220, 155}},
        {f, 0, -10, 2, keep, {90, 90, 210, 150}},
        {f, 50, 0, 5, keep, {100, 100, 250, 175}},
        {f, -20, 0, 1, keep, {80, 90, 200, 150}},
        {f, 0, -50, 3, keep, {100, 50, 300, 150}},
        {f, 10, 0, 4, keep | sym, {90, 95, 210, 155}},
        {f, 23, 0, 4, keep, {100, 94, 223, 155}},
        // Halves truncate toward zero, also left of and above the origin.
        {{-100, -100, 0, -50}, 23, 0, 4, keep, {-100, -105, 23, -44}},
        // No height: the ratio is 3 x frame width to 4 x frame height.
        {{100, 100, 200, 100}, 20, 0, 4, keep, {100, 46, 220, 154}},
    };
    for (const ResizeCase& c : cases) {
        TestObject* o = AddObject(page, OBJ_SHAPE, c.pageFrame);
        // For dx 23 the height is 123 x 50 / 100 = 61 and the top (250 - 61) / 2 = 94. In the
        // negative case (-150 - 61) / 2 truncates to -105, and bottom = top + 61 = -44. With no
        // height the factor is 4 x 486 / (3 x 720), so width 120 gives height 108 and top (200 -
        // 108) / 2 = 46.
        o->ResizeByHandle(c.dx, c.dy, c.handle, c.flags);
        EXPECT_EQ(o->GetTracking(), c.expected) << "handle " << c.handle << " dx " << c.dx;
    }
}

TEST_F(PageObjectTest, SelectingOneGroupMemberSelectsTheChain) {
    TestObject* a = AddObject(page, OBJ_SHAPE, CRect(0, 0, 10, 10));
    TestObject* b = AddObject(page, OBJ_SHAPE, CRect(20, 0, 30, 10));
    TestObject* c = AddObject(page, OBJ_SHAPE, CRect(40, 0, 50, 10));
    a->SetGroupLinks(nullptr, b);
    b->SetGroupLinks(a, c);
    c->SetGroupLinks(b, nullptr);
    // Selecting b alone selects a and c through the links. Each selected member's bounds are its
    // frame grown by 6 on every side, the margin the handles use.
    b->SetFlags(OBJ_SELECTED);
    for (TestObject* o : {a, b, c}) {
        EXPECT_TRUE(o->TestFlags(OBJ_SELECTED));
        CRect grown = o->GetFrame();
        grown.InflateRect(6, 6);
        EXPECT_EQ(o->GetBounds(), grown);
    }
    // Clearing any member, here the last one, clears the whole chain, and unselected bounds come
    // back empty.
    c->ClearFlags(OBJ_SELECTED);
    for (TestObject* o : {a, b, c}) {
        EXPECT_FALSE(o->TestFlags(OBJ_SELECTED));
        EXPECT_TRUE(o->GetBounds().IsRectEmpty());
    }
    // A deleted member leaves the chain closed behind it.
    delete b;
    // Deleting b links its neighbours a and c to each other.
    EXPECT_EQ(a->GetGroupNext(), c);
    EXPECT_EQ(c->GetGroupPrevious(), a);
}

TEST_F(PageObjectTest, MarqueeTogglesObjectsWhollyInside) {
    struct Case {
        CRect marquee;
        bool selects;
    };
    const Case cases[] = {
        {{10, 10, 50, 30}, true},  {{10, 10, 49, 30}, false}, {{0, 0, 100, 100}, true},
        {{11, 10, 50, 30}, false}, {{10, 10, 50, 29}, false}, {{60, 60, 90, 90}, false},
    };
    // The object (10,10)-(50,30) is selected only when the marquee contains it with edges counted
    // as inside: (10,10,50,30) selects, while pulling any edge in by 1 does not.
    for (const Case& c : cases) {
        CPage p;
        TestObject* o = AddObject(p, OBJ_SHAPE, CRect(10, 10, 50, 30));
        p.DoObjectCommand(CMD_MARQUEE, PointerParam(&c.marquee));
        EXPECT_EQ(o->TestFlags(OBJ_SELECTED), c.selects);
        p.DoObjectCommand(CMD_MARQUEE, PointerParam(&c.marquee));
        EXPECT_FALSE(o->TestFlags(OBJ_SELECTED)) << "a second marquee toggles back";
    }
    // Grouped objects are never touched by a marquee.
    TestObject* a = AddObject(page, OBJ_SHAPE, CRect(10, 10, 50, 30));
    TestObject* b = AddObject(page, OBJ_SHAPE, CRect(60, 10, 70, 30));
    // Linking a and b into a group keeps the marquee from selecting either, though both lie inside
    // (0,0)-(100,100).
    a->SetGroupLinks(nullptr, b);
    b->SetGroupLinks(a, nullptr);
    const CRect all(0, 0, 100, 100);
    page.DoObjectCommand(CMD_MARQUEE, PointerParam(&all));
    EXPECT_FALSE(a->TestFlags(OBJ_SELECTED));
    EXPECT_FALSE(b->TestFlags(OBJ_SELECTED));
}

TEST_F(PageObjectTest, ApplyTrackTakesTheNormalisedRectangleAtLeastFourByFour) {
    struct Case {
        CRect tracking;
        CPoint position;
        CRect frame;
    };
    const Case cases[] = {
        {{5, 5, 6, 6}, {5, 5}, {0, 0, 4, 4}},
        {{50, 40, 10, 20}, {10, 20}, {0, 0, 40, 20}},
        {{7, 8, 7, 30}, {7, 8}, {0, 0, 4, 22}},
        {{0, 0, 100, 50}, {0, 0}, {0, 0, 100, 50}},
    };
    // The tracking rectangle is normalised first: (50,40)-(10,20) becomes position (10,20) and a
    // 40 by 20 frame. (5,5,6,6) is raised to 4 by 4, and the 0-wide (7,8,7,30) to 4 by 22. Only
    // selected objects take their tracking rectangle, so still keeps its page frame.
    for (const Case& c : cases) {
        CPage p;
        TestObject* o = AddObject(p, OBJ_SHAPE, CRect(200, 200, 210, 210));
        TestObject* still = AddObject(p, OBJ_SHAPE, CRect(300, 300, 310, 310));
        o->SetFlags(OBJ_SELECTED);
        o->SetTracking(c.tracking);
        still->SetTracking(c.tracking);
        p.DoObjectCommand(CMD_APPLY_TRACK);
        EXPECT_EQ(o->GetPosition(), c.position);
        EXPECT_EQ(o->GetFrame(), c.frame);
        EXPECT_EQ(still->PageFrame(), CRect(300, 300, 310, 310)) << "unselected stays";
    }
}

TEST_F(PageObjectTest, AlignMovesTheFrameOntoTheReference) {
    struct Case {
        int flags;
        CPoint position;
        bool changed;
    };
    // Object frame (10, 20)-(30, 60); reference (100, 100)-(200, 150).
    const Case cases[] = {
        {0x01, {100, 20}, true},  {0x02, {140, 20}, true}, {0x03, {180, 20}, true},
        {0x10, {10, 100}, true},  {0x20, {10, 105}, true}, {0x30, {10, 110}, true},
        {0x33, {180, 110}, true}, {0x00, {10, 20}, false}, {0x44, {10, 20}, false},
    };
    // The object is 20 wide and 40 high against a reference 100 by 50. The low bits pick the
    // horizontal edge: 0x02 centres at 100 + (100 - 20) / 2 = 140 and 0x03 right-aligns at 200 -
    // 20 = 180. The high bits do the same vertically, 0x20 giving 100 + (50 - 40) / 2 = 105 and
    // 0x30 giving 110. Flags 0x00 and 0x44 leave both the position and g_sysState.bObjectChanged
    // alone.
    for (const Case& c : cases) {
        CPage p;
        TestObject* o = AddObject(p, OBJ_SHAPE, CRect(10, 20, 30, 60));
        o->SetFlags(OBJ_SELECTED);
        const AlignParam param{CRect(100, 100, 200, 150), c.flags};
        p.DoObjectCommand(CMD_ALIGN, PointerParam(&param));
        EXPECT_EQ(o->GetPosition(), c.position) << "flags " << c.flags;
        EXPECT_EQ(g_sysState.bObjectChanged.load() != 0, c.changed) << "flags " << c.flags;
    }
}

TEST_F(PageObjectTest, SameSizeReachesShapesAndPicturesOnly) {
    struct Case {
        int type;
        int bits;
        CRect frame;
    };
    const Case cases[] = {
        {OBJ_SHAPE, SAME_WIDTH, {0, 0, 80, 20}},
        {OBJ_SHAPE, SAME_HEIGHT, {0, 0, 20, 30}},
        {OBJ_SHAPE, SAME_WIDTH | SAME_HEIGHT, {0, 0, 80, 30}},
        {OBJ_IMAGE, SAME_WIDTH | SAME_HEIGHT, {0, 0, 80, 30}},
        {OBJ_BACK_IMAGE, SAME_WIDTH, {0, 0, 80, 20}},
        {OBJ_TEXT, SAME_WIDTH | SAME_HEIGHT, {0, 0, 20, 20}},
        {OBJ_CLOCK, SAME_WIDTH, {0, 0, 20, 20}},
        {OBJ_ANIM, SAME_WIDTH, {0, 0, 20, 20}},
    };
    // The current shape is 80 by 30 and the second object starts 20 by 20, so SAME_WIDTH makes it
    // 80 wide and SAME_HEIGHT 30 high. OBJ_SHAPE, OBJ_IMAGE and OBJ_BACK_IMAGE objects follow;
    // OBJ_TEXT, OBJ_CLOCK and OBJ_ANIM keep 20 by 20.
    for (const Case& c : cases) {
        CPage p;
        TestObject* current = AddObject(p, OBJ_SHAPE, CRect(0, 0, 80, 30));
        current->SetFlags(OBJ_SELECTED);
        p.SetCurrentObject(current);
        TestObject* o = AddObject(p, c.type, CRect(100, 100, 120, 120));
        o->SetFlags(OBJ_SELECTED);
        p.DoObjectCommand(CMD_SAME_SIZE, c.bits);
        EXPECT_EQ(o->GetFrame(), c.frame) << "type " << c.type;
    }
    // Without a current object nothing changes.
    TestObject* o = AddObject(page, OBJ_SHAPE, CRect(0, 0, 20, 20));
    // With no current object on this page there is no size to copy, so the frame stays 20 by 20
    // and no change is flagged.
    o->SetFlags(OBJ_SELECTED);
    page.DoObjectCommand(CMD_SAME_SIZE, SAME_WIDTH);
    EXPECT_EQ(o->GetFrame(), CRect(0, 0, 20, 20));
    EXPECT_EQ(g_sysState.bObjectChanged.load(), 0);
}

TEST_F(PageObjectTest, DuplicateLandsAtTheTrackingRectangle) {
    TestObject* o = AddObject(page, OBJ_SHAPE, CRect(10, 10, 30, 30));
    o->SetFlags(OBJ_SELECTED);
    // Handle 0 with (40, 50) moves only the tracking rectangle, to (50,60)-(70,80), and the
    // duplicate takes that as its page frame.
    o->ResizeByHandle(40, 50, 0, 0);
    CPageObject* copy = o->Duplicate();
    page.InsertObject(copy);
    // After insertion the copy is the selected, placed object, and the original loses its
    // selection without moving.
    EXPECT_FALSE(o->TestFlags(OBJ_SELECTED));
    EXPECT_TRUE(copy->TestFlags(OBJ_SELECTED | OBJ_PLACED));
    EXPECT_EQ(copy->PageFrame(), CRect(50, 60, 70, 80));
    EXPECT_EQ(o->PageFrame(), CRect(10, 10, 30, 30));
}

TEST_F(PageObjectTest, SelectionMarksAndHandles) {
    RecordingPainter painter;
    TestObject* o = AddObject(page, OBJ_SHAPE, CRect(10, 10, 30, 20));
    o->DrawSelection(painter);
    EXPECT_TRUE(painter.hatch.empty()) << "unselected objects have no marks";
    o->SetFlags(OBJ_SELECTED);
    o->DrawSelection(painter);
    // The bands are 6 wide, just outside the frame (10,10)-(30,20). Left and right cover x 4 to 10
    // and 31 to 37 over the full height 4 to 27. Top and bottom cover y 4 to 10 and 21 to 27
    // between x 9 and 32.
    const std::vector<CRect> bands = {
        {4, 4, 10, 27}, {31, 4, 37, 27}, {9, 4, 32, 10}, {9, 21, 32, 27}};
    EXPECT_EQ(painter.hatch, bands);
    EXPECT_TRUE(painter.handles.empty()) << "only the current object shows handles";
    page.SetCurrentObject(o);
    painter.hatch.clear();
    o->DrawSelection(painter);
    ASSERT_EQ(painter.handles.size(), 8u);
    // Eight 6 by 6 boxes, clockwise from top-left, in the same margin as the bands. The middle
    // ones are centred, e.g. x 17 to 23 around the frame's centre 20 and y 12 to 18 around 15.
    const std::vector<CRect> handles = {{4, 4, 10, 10},   {17, 4, 23, 10},  {31, 4, 37, 10},
                                        {31, 12, 37, 18}, {31, 21, 37, 27}, {17, 21, 23, 27},
                                        {4, 21, 10, 27},  {4, 12, 10, 18}};
    EXPECT_EQ(painter.handles, handles);

    // Made with new and inserted directly instead of through AddObject, this object is not placed,
    // so setting its frame and selecting it still draws no marks.
    auto* unplaced = new TestObject(&page, OBJ_SHAPE);
    page.InsertObject(unplaced);
    unplaced->SetFrame(CRect(0, 0, 5, 5));
    unplaced->SetFlags(OBJ_SELECTED);
    painter.hatch.clear();
    unplaced->DrawSelection(painter);
    EXPECT_TRUE(painter.hatch.empty()) << "marks need a placed object";
}

TEST_F(PageObjectTest, TrackerIsDrawnOnceAndErasedAtTheEnd) {
    RecordingPainter painter;
    TestObject* o = AddObject(page, OBJ_SHAPE, CRect(10, 10, 30, 20));
    TestObject* other = AddObject(page, OBJ_SHAPE, CRect(50, 10, 60, 20));
    o->SetFlags(OBJ_SELECTED);
    // Each point is an offset from the frame, so (1,1) shows the tracker at (11,11)-(31,21). The
    // second call at (5,5) adds no entry. The end call records one more rectangle, at the (6,6)
    // offset, and clears OBJ_TRACKER.
    page.TrackSelected(painter, CPoint(1, 1), 0, 0);
    page.TrackSelected(painter, CPoint(5, 5), 0, 0);
    EXPECT_EQ(painter.trackers, std::vector<CRect>{CRect(11, 11, 31, 21)});
    EXPECT_TRUE(o->TestFlags(OBJ_TRACKER));
    page.EndTrackSelected(painter, CPoint(6, 6), 0, 0);
    ASSERT_EQ(painter.trackers.size(), 2u);
    EXPECT_EQ(painter.trackers[1], CRect(16, 16, 36, 26));
    EXPECT_FALSE(o->TestFlags(OBJ_TRACKER));
    EXPECT_FALSE(other->TestFlags(OBJ_TRACKER));
}

TEST_F(PageObjectTest, InvalidateReachesPageViewAndStamp) {
    FakeView view;
    view.origin = CPoint(5, 5);
    page.SetView(&view);
    // With the view origin at (5,5), the object-local (0,0)-(10,10) becomes (20,30)-(30,40) on the
    // page canvas. In the view it is that minus the origin, (15,25)-(25,35), and the page's stamp
    // counter also moves.
    TestObject* o = AddObject(page, OBJ_SHAPE, CRect(20, 30, 40, 50));
    const int stamp = page.GetStampCounter();
    o->Invalidate(CRect(0, 0, 10, 10));
    EXPECT_NE(page.GetStampCounter(), stamp);
    EXPECT_EQ(view.canvasDirty.back(), CRect(20, 30, 30, 40));
    EXPECT_EQ(view.invalidated.back(), CRect(15, 25, 25, 35));
}

TEST_F(PageObjectTest, ObjectsOfAPageWithoutViewLeaveTheActiveViewAlone) {
    FakeContext context;
    FakeView active;
    context.activeView = &active;
    // This page has no view of its own, so neither invalidating nor selecting reaches the
    // context's active view.
    TestObject* o = AddObject(page, OBJ_SHAPE, CRect(20, 30, 40, 50));
    o->Invalidate(CRect(0, 0, 10, 10));
    o->SetFlags(OBJ_SELECTED);
    EXPECT_TRUE(active.invalidated.empty());
    // An object not yet on a page still reaches the active view.
    TestObject loose(nullptr, OBJ_SHAPE);
    loose.SetFrame(CRect(0, 0, 4, 4));
    // An object whose page is null reaches the active view instead, which records exactly one
    // rectangle.
    loose.InvalidateOnView(loose.GetFrame());
    EXPECT_EQ(active.invalidated.size(), 1u);
}

}  // namespace
