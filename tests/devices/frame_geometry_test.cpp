/*
 * Checks that SetFrameGeometry fills the global frame size, page origin, frame rectangle, last
 * pixel, centre, aspect and a fixed 100 by 100 canvas margin from a width, height and standard.
 * Each parameter case sets the globals afresh with one call and then reads them back.
 */
#include "devices/frame_geometry.h"

#include <gtest/gtest.h>

namespace {

struct GeometryCase {
    int width, height, standard;
    CPoint center;
    double aspect;
};

// Lets gtest name a failing case by its size and standard instead of printing raw bytes.
void PrintTo(const GeometryCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height << " standard " << c.standard;
}

class FrameGeometry : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(FrameGeometry, FollowsTheDeviceFrame) {
    const GeometryCase c = GetParam();
    SetFrameGeometry(c.width, c.height, c.standard);
    EXPECT_EQ(g_frameSize, CSize(c.width, c.height));
    EXPECT_EQ(g_pageOrigin, CPoint(0, 0));
    EXPECT_EQ(g_frameRect, CRect(0, 0, c.width, c.height));
    EXPECT_EQ(g_frameLast, CPoint(c.width - 1, c.height - 1));
    EXPECT_EQ(g_frameCenter, c.center);
    EXPECT_DOUBLE_EQ(g_frameAspect, c.aspect);
    EXPECT_EQ(g_canvasMargin, CSize(100, 100));
}

// In every case the expected aspect is height / 540, for example 486 / 540 = 0.9. The centre is
// width / 2 and height / 2 in integer division, so 721 x 487 gives (360, 243).
INSTANTIATE_TEST_SUITE_P(Standards, FrameGeometry,
                         ::testing::Values(GeometryCase{720, 486, 0, {360, 243}, 0.9},
                                           GeometryCase{720, 576, 1, {360, 288}, 576.0 / 540},
                                           GeometryCase{960, 540, 2, {480, 270}, 1.0},
                                           // Integer products inside the bracket truncate.
                                           GeometryCase{721, 487, 0, {360, 243}, 487.0 / 540},
                                           GeometryCase{961, 541, 2, {480, 270}, 541.0 / 540}));

}  // namespace
