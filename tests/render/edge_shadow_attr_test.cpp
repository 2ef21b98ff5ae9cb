// Shadow offsets and the bounds that the painter works in.
#include <gtest/gtest.h>

#include "render/char_attr.h"
#include "render/shape_attr.h"

namespace {

TEST(EdgeShadowAttrTest, OffsetIsDistanceTimesTheDirectionStep) {
    struct Case {
        int direction, distance;
        CPoint offset;
    } cases[] = {
        {0, 5, {0, -5}}, {1, 5, {5, -5}}, {2, 5, {5, 0}},  {3, 4, {4, 4}},
        {4, 5, {0, 5}},  {5, 5, {-5, 5}}, {6, 5, {-5, 0}}, {7, 5, {-5, -5}},
    };
    // Directions 0 to 7 step clockwise in eighths of a turn from straight up, and each unit step
    // is scaled by the distance; a distance of 0 gives no offset in any direction.
    for (const Case& c : cases) {
        CShapeAttr a;
        a.SetEdgeShadow(0, 0, 0, 0, c.direction, c.distance);
        EXPECT_EQ(a.GetShadowOffset(), c.offset) << c.direction;
        a.SetEdgeShadow(0, 0, 0, 0, c.direction, 0);
        EXPECT_EQ(a.GetShadowOffset(), CPoint(0, 0)) << c.direction;
    }
}

TEST(EdgeShadowAttrTest, Bounds) {
    const CRect body(100, 50, 110, 60);
    struct Case {
        int width, kind, density, direction, distance;
        CRect edge, shadow, shadowed;
    } cases[] = {
        // nothing: everything is the body
        {0, 0, 0, 0, 0, body, body, body},
        // soft border 3: 10 x 10 grows to 22 x 22
        {3, 1, 0, 0, 0, {94, 44, 116, 66}, {97, 47, 113, 63}, {94, 44, 116, 66}},
        // hard border 2, shadow right-down 4 with density 3
        {2, 0, 3, 3, 4, {98, 48, 112, 62}, {99, 49, 119, 69}, {98, 48, 119, 69}},
        // soft border 2, sharp shadow up 10: the union reaches above the body
        {2, 1, 0, 0, 10, {96, 46, 114, 64}, {98, 38, 112, 52}, {96, 38, 114, 64}},
        // no border, shadow left 6 density 2
        {0, 0, 2, 6, 6, body, {92, 48, 106, 62}, {92, 48, 110, 62}},
    };
    // Taken together the cases show the rules: a hard border grows the body by the width on each
    // side and a soft one by twice the width. The shadow is the body moved by the shadow offset
    // and grown by width plus density; in the third case 100..110 moves by 4 to 104..114 and grows
    // by 5 to 99..119. The shadowed bounds are the union of edge and shadow.
    for (const Case& c : cases) {
        CCharAttr a;
        a.SetEdgeShadow(c.width, c.kind, c.density, 0, c.direction, c.distance);
        EXPECT_EQ(a.GetEdgeBounds(body), c.edge) << c.width << "," << c.distance;
        EXPECT_EQ(a.GetShadowRect(body), c.shadow) << c.width << "," << c.distance;
        EXPECT_EQ(a.GetShadowedBounds(body), c.shadowed) << c.width << "," << c.distance;
    }
}

TEST(EdgeShadowAttrTest, EqualityAndAssignCoverEveryField) {
    CShapeAttr base;
    base.Set(2, 5, 3, 1, 4, 2, 6, 9);
    // Each of the eight fields is bumped by one in turn, so IsDifferent must notice it and Assign
    // must copy it back.
    for (int field = 0; field < 8; ++field) {
        int v[8] = {2, 5, 3, 1, 4, 2, 6, 9};
        v[field] += 1;
        CShapeAttr other;
        other.Set(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
        EXPECT_TRUE(other.IsDifferent(base)) << field;
        other.Assign(base);
        EXPECT_TRUE(other.IsEqual(base)) << field;
    }
}

}  // namespace
