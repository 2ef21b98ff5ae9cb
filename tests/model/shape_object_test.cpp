/*
 * Checks CShapeObject drawing against an independent picture: Expected builds the coverage mask
 * straight from the form and thickness and hands it to PaintSurfaceBorderShadow, and the page's
 * own render must match it pixel for pixel. ShapeDrawTest sets the frame geometry and turns font
 * softening on, so these tests also show that a shape's body ignores that option. Further tests
 * cover exact border and shadow pixels, hollow forms filling in, dirty-area culling that counts
 * the shadow, and the tracker kinds. ShapeCommandTest installs a scripted clock and a fake view
 * whose attributes and fills the shape commands apply, then checks undo-step merging, fill changes
 * and new shapes.
 */
#include "model/shape_object.h"

#include <gtest/gtest.h>

#include <memory>

#include "devices/frame_geometry.h"
#include "devices/runtime_state.h"
#include "model/attr_edit_clock.h"
#include "model/page.h"
#include "model_fakes.h"
#include "render/object_painter.h"
#include "render/render_canvas.h"
#include "support/color_sets.h"
#include "devices/options.h"

namespace {

const CSize kCanvasSize(160, 120);
const CSize kMargin(20, 20);

// Makes each of the three fills a single flat colour, in the order face, border, shadow.
CColorAttr Fills(uint32_t face, uint32_t border, uint32_t shadow) {
    CColorAttr a;
    a.SetAll(Flat(face), Flat(border), Flat(shadow));
    return a;
}

// Shape attributes without the shadow kind, which AddShape and Expected both pass as 0.
struct Look {
    int form, thickness, border, kind, density, direction, distance;
};

// Splits the page frame into a position and a frame at the origin of the same size, then inserts
// the shape on top.
CShapeObject* AddShape(CPage& page, const CRect& pageFrame, const Look& look,
                       const CColorAttr& fills) {
    auto* s = new CShapeObject(&page);
    s->SetPosition(pageFrame.TopLeft());
    s->SetFrame(CRect(CPoint(0, 0), pageFrame.Size()));
    s->GetShapeAttr().Set(look.form, look.thickness, look.border, look.kind, look.density, 0,
                          look.direction, look.distance);
    s->GetColorAttr().Assign(fills);
    s->SetFlags(OBJ_PLACED);
    page.InsertObject(s);
    return s;
}

std::vector<DWORD> Pixels(const CRenderCanvas& canvas) {
    const CArgbSurface& s = canvas.GetImage(0);
    // Copies the top-left width-by-height pixels of image 0 for comparison.
    return std::vector<DWORD>(s.GetBits(), s.GetBits() + kCanvasSize.cx * kCanvasSize.cy);
}

// The expected picture: the body coverage built straight from the form, painted by the
// painter with softening off.
std::vector<DWORD> Expected(const CRect& body, const Look& look, const CColorAttr& fills,
                            bool solidRing = false) {
    CRenderCanvas canvas(kCanvasSize, kMargin);
    CShapeAttr attr;
    attr.Set(look.form, look.thickness, look.border, look.kind, look.density, 0, look.direction,
             look.distance);
    // Sets the work rectangle to the attribute's shadowed bounds of the body, the same area the
    // shape paints into.
    canvas.GetImage(0).SetWorkRect(attr.GetShadowedBounds(body));
    CCoverageMask& m = canvas.GetMask(0);
    m.Fill(0);
    const int t = look.thickness;
    // A ring turns solid when two thicknesses reach the width or the height: a 50 by 10 body with
    // thickness 5 gives 10 >= 10.
    const bool solid = solidRing || 2 * t >= body.Width() || 2 * t >= body.Height();
    switch (look.form) {
        case 0:
            m.SetRect(body);
            break;
        case 1:
            if (solid) {
                m.SetRect(body);
            } else {
                // The rectangle ring is built from four strips of thickness t along the left,
                // right, top and bottom edges.
                m.SetRect(CRect(body.left, body.top, body.left + t, body.bottom));
                m.SetRect(CRect(body.right - t, body.top, body.right, body.bottom));
                m.SetRect(CRect(body.left, body.top, body.right, body.top + t));
                m.SetRect(CRect(body.left, body.bottom - t, body.right, body.bottom));
            }
            break;
        case 2:
            m.FillEllipse(body);
            break;
        case 3:
            if (solid)
                m.FillEllipse(body);
            else
                m.FillEllipseRing(body, t);
            break;
        // Any other form leaves the mask empty; the looks include form 7 to cover that case.
        default:
            break;
    }
    PaintSurfaceBorderShadow(canvas, body, attr, fills, false);
    return Pixels(canvas);
}

std::vector<DWORD> Rendered(CPage& page) {
    CRenderCanvas canvas(kCanvasSize, kMargin);
    page.Render(canvas, RENDER_ALL);
    return Pixels(canvas);
}

class ShapeDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetFrameGeometry(720, 486, 0);
        g_options.SoftenFont = 1;  // a shape's body is never softened
    }
    // Restores 0 so the global option does not carry into later tests.
    void TearDown() override { g_options.SoftenFont = 0; }
};

TEST_F(ShapeDrawTest, FormsBordersAndShadowsPaintAsThePainterDoesOnTheShapeMask) {
    const CColorAttr fills = Fills(0xFFFF0000, 0xC000FF00, 0x800000FF);
    const CRect body(30, 25, 90, 70);
    // Ten looks spanning forms 0 to 3 and 7, with and without borders, across border kinds,
    // densities and shadow offsets.
    const Look looks[] = {
        {0, 0, 0, 0, 0, 0, 0}, {0, 0, 3, 0, 0, 3, 5}, {0, 0, 3, 1, 2, 5, 6}, {1, 5, 2, 0, 0, 0, 0},
        {1, 5, 2, 1, 3, 2, 4}, {2, 0, 0, 0, 0, 0, 0}, {2, 0, 4, 1, 4, 7, 8}, {3, 6, 2, 0, 0, 4, 3},
        {3, 6, 0, 0, 5, 1, 9}, {7, 0, 3, 0, 0, 3, 5},
    };
    for (const Look& look : looks) {
        CPage page;
        AddShape(page, body, look, fills);
        EXPECT_EQ(Rendered(page), Expected(body, look, fills))
            << "form " << look.form << " border " << look.border << " kind " << look.kind;
    }
}

TEST_F(ShapeDrawTest, FlatHardShapeHasExactFaceBorderAndShadowPixels) {
    g_options.SoftenFont = 0;  // no smoothing of the grown border either
    const CColorAttr fills = Fills(0xFFFF0000, 0xFF00FF00, 0xFF0000FF);
    CPage page;
    // Border 2 (hard), shadow 4 down-right, density 0.
    AddShape(page, CRect(20, 20, 40, 30), {0, 0, 2, 0, 0, 3, 4}, fills);
    CRenderCanvas canvas(kCanvasSize, kMargin);
    page.Render(canvas, RENDER_ALL);
    const CArgbSurface& s = canvas.GetImage(0);
    EXPECT_EQ(s.GetPixel({30, 25}), 0xFFFF0000u);  // face
    EXPECT_EQ(s.GetPixel({20, 20}), 0xFFFF0000u);
    EXPECT_EQ(s.GetPixel({30, 18}), 0xFF00FF00u);  // border, two pixels
    EXPECT_EQ(s.GetPixel({30, 19}), 0xFF00FF00u);
    EXPECT_EQ(s.GetPixel({30, 17}), 0u);           // beyond the border
    EXPECT_EQ(s.GetPixel({45, 33}), 0xFF0000FFu);  // shadow of the grown body
    EXPECT_EQ(s.GetPixel({46, 36}), 0u);
}

TEST_F(ShapeDrawTest, HollowFormsTurnSolidWhenTheRingFillsThem) {
    const CColorAttr fills = Fills(0xFFFFFFFF, 0xFF000000, 0xFF000000);
    struct Case {
        Look hollow, solid;
        CRect body;
    };
    // The first case is a 50 by 10 rectangle ring of thickness 5 (2*5 reaches the height), and the
    // second a 40 by 80 ellipse ring of thickness 20 (2*20 reaches the width); each must render
    // like its solid form.
    const Case cases[] = {
        // Thickness 5 is half of the height 10.
        {{1, 5, 1, 0, 0, 0, 0}, {0, 0, 1, 0, 0, 0, 0}, {10, 10, 60, 20}},
        // Twice the thickness reaches the width.
        {{3, 20, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0, 0}, {10, 10, 50, 90}},
    };
    for (const Case& c : cases) {
        CPage hollow, solid;
        AddShape(hollow, c.body, c.hollow, fills);
        AddShape(solid, c.body, c.solid, fills);
        EXPECT_EQ(Rendered(hollow), Rendered(solid)) << "form " << c.hollow.form;
    }
    // A thinner ring leaves the middle empty.
    CPage ring;
    // A 50 by 30 body with thickness 4: 8 is below both sides, so the ring stays hollow; 35,25
    // lies in the middle, and 11,25 lies in the left strip at x 10..13.
    AddShape(ring, CRect(10, 10, 60, 40), {1, 4, 0, 0, 0, 0, 0}, fills);
    CRenderCanvas canvas(kCanvasSize, kMargin);
    ring.Render(canvas, RENDER_ALL);
    EXPECT_EQ(canvas.GetImage(0).GetPixel({35, 25}), 0u);
    EXPECT_EQ(canvas.GetImage(0).GetPixel({11, 25}), 0xFFFFFFFFu);
}

TEST_F(ShapeDrawTest, DrawnWhenOnlyTheShadowMeetsTheDirtyArea) {
    const CColorAttr fills = Fills(0xFFFF0000, 0xFF00FF00, 0xFF0000FF);
    CPage page;
    // In the first case the shadow shows at 30,38, below the body's last row 29; the second
    // rectangle starts at row 41 and the third at column 41, and neither meets the shape or its
    // shadow.
    CShapeObject* s = AddShape(page, CRect(20, 20, 40, 30), {0, 0, 0, 0, 0, 4, 10}, fills);
    struct Case {
        CRect dirty;
        bool drawn;
    };
    const Case cases[] = {
        {{20, 38, 40, 40}, true}, {{20, 41, 40, 50}, false}, {{41, 20, 60, 40}, false}};
    for (const Case& c : cases) {
        CRenderCanvas canvas(kCanvasSize, kMargin);
        // Clearing first makes the case's rectangle the only dirty area that Draw tests against.
        canvas.GetImage(0).ClearDirtyRect();
        canvas.GetImage(0).AddDirtyRect(c.dirty);
        s->Draw(canvas);
        EXPECT_EQ(canvas.GetImage(0).GetPixel({30, 38}) != 0, c.drawn);
    }
}

TEST_F(ShapeDrawTest, TrackerFollowsTheForm) {
    CPage page;
    const CColorAttr fills = Fills(1, 1, 1);
    RecordingPainter painter;
    AddShape(page, CRect(0, 0, 10, 10), {2, 0, 0, 0, 0, 0, 0}, fills)->DrawTracker(painter);
    AddShape(page, CRect(0, 0, 10, 10), {3, 1, 0, 0, 0, 0, 0}, fills)->DrawTracker(painter);
    AddShape(page, CRect(0, 0, 10, 10), {1, 1, 0, 0, 0, 0, 0}, fills)->DrawTracker(painter);
    // Forms 2 and 3 draw ellipse trackers, and form 1 draws a rectangle tracker.
    EXPECT_EQ(painter.ellipses.size(), 2u);
    EXPECT_EQ(painter.trackers.size(), 1u);
}

class ShapeCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock returns now, which the tests advance by hand to place edits inside or outside
        // the merge window.
        SetAttrEditClock([this] { return now; });
        SetLastAttrEditTime(0);
        viewAttr.Set(2, 0, 4, 1, 2, 0, 3, 5);
        viewFill = Fills(0xFF112233, 0xFF445566, 0xFF778899);
        // The view holds the attributes and fills that commands apply and that new shapes take.
        view.shapeAttr = &viewAttr;
        view.shapeFill = &viewFill;
        page.SetView(&view);
    }
    // Clearing the clock leaves no callback that refers to this fixture.
    void TearDown() override { SetAttrEditClock({}); }

    int now = 10000;
    FakeContext context;
    FakeView view;
    CShapeAttr viewAttr;
    CColorAttr viewFill;
    CPage page;
};

TEST_F(ShapeCommandTest, AttributeEditsWithinHalfASecondShareOneUndoStep) {
    CShapeObject* s = AddShape(page, CRect(0, 0, 20, 20), {0, 0, 0, 0, 0, 0, 0}, Fills(0, 0, 0));
    s->SetFlags(OBJ_SELECTED);
    CShapeObject* other =
        AddShape(page, CRect(40, 0, 60, 20), {0, 0, 0, 0, 0, 0, 0}, Fills(0, 0, 0));
    other->SetFlags(OBJ_SELECTED);
    page.DoObjectCommand(CMD_SHAPE_ATTR);
    // Both selected shapes change in one command, recorded as a single undo step.
    EXPECT_EQ(context.undo.steps.size(), 1u) << "two shapes, one command, one step";
    now += 300;
    // 300 ms after the last edit, so the edit merges into the same step.
    page.DoObjectCommand(CMD_SHAPE_ATTR);
    EXPECT_EQ(context.undo.steps.size(), 1u);
    // 600 ms later, past half a second, so a new step begins.
    now += 600;
    page.DoObjectCommand(CMD_SHAPE_ATTR);
    EXPECT_EQ(context.undo.steps.size(), 2u);
    EXPECT_TRUE(s->GetShapeAttr().IsEqual(viewAttr));
    // The bounds grow with the new border and shadow.
    CRect bounds(-6, -6, 26, 26);
    bounds.UnionRect(bounds, viewAttr.GetShadowedBounds(CRect(0, 0, 20, 20)));
    EXPECT_EQ(s->GetBounds(), bounds);
}

TEST_F(ShapeCommandTest, FillCommandRecordsOnlyWhenTheFillsDiffer) {
    CShapeObject* s = AddShape(page, CRect(0, 0, 20, 20), {0, 0, 0, 0, 0, 0, 0}, viewFill);
    s->SetFlags(OBJ_SELECTED);
    // The fills already equal the view's, so no undo step is recorded.
    page.DoObjectCommand(CMD_SHAPE_FILL);
    EXPECT_TRUE(context.undo.steps.empty());
    viewFill = Fills(0xFF000000, 0xFF000000, 0xFF000000);
    now += 1000;
    page.DoObjectCommand(CMD_SHAPE_FILL);
    EXPECT_EQ(context.undo.steps.size(), 1u);
    EXPECT_TRUE(s->GetColorAttr().IsEqual(viewFill));
    // Unselected shapes keep their fills.
    CShapeObject* idle = AddShape(page, CRect(0, 0, 20, 20), {0, 0, 0, 0, 0, 0, 0}, Fills(1, 1, 1));
    now += 1000;
    page.DoObjectCommand(CMD_SHAPE_FILL);
    EXPECT_TRUE(idle->GetColorAttr().IsEqual(Fills(1, 1, 1)));
}

TEST_F(ShapeCommandTest, FaceFillReachesEveryShapeAndFlagsOnlyRealChanges) {
    const ColorSet face = Flat(0xFFABCDEF);
    CShapeObject* a =
        AddShape(page, CRect(0, 0, 20, 20), {0, 0, 0, 0, 0, 0, 0}, Fills(0xFFABCDEF, 2, 3));
    const int stamp = page.GetStampCounter();
    // a already has this face, so the changed flag stays 0, yet the page stamp still moves.
    page.DoObjectCommand(CMD_FACE_FILL, PointerParam(&face));
    EXPECT_EQ(g_sysState.bObjectChanged.load(), 0);
    EXPECT_NE(page.GetStampCounter(), stamp) << "still invalidated";
    CShapeObject* b = AddShape(page, CRect(0, 0, 20, 20), {0, 0, 0, 0, 0, 0, 0}, Fills(7, 2, 3));
    // b's face differs and is replaced, while its border fill keeps colour 2.
    page.DoObjectCommand(CMD_FACE_FILL, PointerParam(&face));
    EXPECT_EQ(g_sysState.bObjectChanged.load(), 1);
    EXPECT_TRUE(b->GetColorAttr().GetColorSet(0).IsEqual(face));
    EXPECT_EQ(b->GetColorAttr().GetColorSet(1).color1, 2u) << "border fill untouched";
    (void)a;
}

TEST_F(ShapeCommandTest, NewShapesTakeTheViewsAttributesAndActivationGivesThemBack) {
    // A new shape starts at the given point with an empty frame and takes the view's attributes
    // and fills.
    CShapeObject* s = static_cast<CShapeObject*>(page.InsertShape(CPoint(5, 6)));
    EXPECT_EQ(s->GetPosition(), CPoint(5, 6));
    EXPECT_TRUE(s->GetFrame().IsRectEmpty());
    EXPECT_TRUE(s->GetShapeAttr().IsEqual(viewAttr));
    EXPECT_TRUE(s->GetColorAttr().IsEqual(viewFill));
    // Becoming current pushes the shape's attributes and fills to the view, once each.
    page.SetCurrentObject(s);
    EXPECT_EQ(view.shapeAttrPushes, 1);
    EXPECT_EQ(view.shapeFillPushes, 1);
    // Still empty when it stops being current: it goes.
    page.SetCurrentObject(nullptr);
    EXPECT_TRUE(page.IsEmpty());
}

}  // namespace
