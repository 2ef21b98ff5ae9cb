/*
 * Checks how CRenderCanvas sets up its surfaces and coverage masks. Every image gets the frame
 * size and margin; the first starts dirty over the whole frame and the second clean, and every
 * mask draws on the first image with room for the margin on both sides. Masks follow that image's
 * origin, their writes stay inside its work rect, and PaintTwoMasks paints one colour through a
 * mask and another through a dilated copy.
 */
#include "render/render_canvas.h"

#include <gtest/gtest.h>

#include "devices/frame_geometry.h"

namespace {

TEST(RenderCanvas, ImagesAndMasksOfTheFrame) {
    CRenderCanvas canvas(g_frameSize, g_canvasMargin);
    for (int i = 0; i < CRenderCanvas::kImages; ++i) {
        EXPECT_EQ(canvas.GetImage(i).GetSize(), g_frameSize);
        EXPECT_EQ(canvas.GetImage(i).GetMargin(), g_canvasMargin);
    }
    EXPECT_EQ(canvas.GetImage(0).GetDirtyRect(), g_frameRect);
    EXPECT_TRUE(canvas.GetImage(1).GetDirtyRect().IsRectEmpty());
    for (int i = 0; i < CRenderCanvas::kMasks; ++i) {
        const CCoverageMask& m = canvas.GetMask(i);
        EXPECT_EQ(m.GetSurface(), &canvas.GetImage(0));
        EXPECT_EQ(m.GetStride(), g_frameSize.cx + 2 * g_canvasMargin.cx);
        EXPECT_EQ(m.GetRows(), g_frameSize.cy + 2 * g_canvasMargin.cy);
    }
}

TEST(RenderCanvas, MasksFollowTheTargetsOriginAndWork) {
    CRenderCanvas canvas(CSize(40, 30), CSize(10, 10));
    canvas.GetImage(0).SetOrigin(CPoint(0, 100), false);
    canvas.GetImage(0).ResetClip();
    // A 40 x 30 image with a 10-pixel margin gives a 60 x 50 mask, shifted by the origin (0, 100)
    // to (-10, 90, 50, 140).
    EXPECT_EQ(canvas.GetMask(3).GetRect(), CRect(-10, 90, 50, 140));
    canvas.GetImage(0).SetWorkRect(CRect(0, 100, 5, 105));
    canvas.GetMask(0).Fill(0);
    canvas.GetMask(0).SetRect(CRect(-100, -100, 100, 200));
    // SetRect over a far larger rect sets only the work rect (0, 100, 5, 105), so x 4 is covered
    // and x 5 is not.
    EXPECT_EQ(canvas.GetMask(0).GetValue(CPoint(4, 104)), 255);
    EXPECT_EQ(canvas.GetMask(0).GetValue(CPoint(5, 104)), 0);
}

TEST(RenderCanvas, FaceAndBorderPaintThroughMasks) {
    CRenderCanvas canvas(CSize(20, 20), CSize(4, 4));
    CArgbSurface& target = canvas.GetImage(0);
    CCoverageMask& body = canvas.GetMask(0);
    CCoverageMask& grown = canvas.GetMask(1);
    target.SetWorkRect(CRect(0, 0, 20, 20));
    body.Fill(0);
    body.SetRect(CRect(8, 8, 12, 12));
    grown.Dilate(body, 2);
    target.PaintTwoMasks(body, grown, 0xFFFF0000, 0xFF0000FF);
    // Dilating the 8..12 body by 2 reaches 6..14: the body shows red, x 6 blue and x 5 nothing.
    EXPECT_EQ(target.GetPixel(CPoint(10, 10)), 0xFFFF0000u);
    EXPECT_EQ(target.GetPixel(CPoint(6, 10)), 0xFF0000FFu);
    EXPECT_EQ(target.GetPixel(CPoint(5, 10)), 0u);
    // sqrt 8 corner of the border: 43 of an opaque blue onto nothing.
    EXPECT_EQ(target.GetPixel(CPoint(6, 6)), AlphaOver(0xFF0000FF, 0, 43));
}

}  // namespace
