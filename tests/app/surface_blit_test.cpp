/*
 * This test checks that BlitToDC copies a block of an ArgbSurface with origin (10,20) into the
 * window at (1,1), with every copied pixel made opaque. It also checks that SurfaceBlock clips a
 * source block to the image.
 */
#include "app/common/surface_blit.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "render/argb_surface.h"

namespace {

TEST(SurfaceBlit, CopiesTheBlockTopDownIgnoringAlpha) {
    CArgbSurface s(CSize(4, 3), CSize(0, 0));
    s.SetOrigin(CPoint(10, 20), false);
    s.SetPixel(CPoint(10, 20), 0x00112233);
    s.SetPixel(CPoint(13, 22), 0x80445566);
    QImage window(6, 6, QImage::Format_RGB32);
    window.fill(0xFF0000FF);
    {
        QPainter painter(&window);
        BlitToDC(painter, s, 1, 1, 4, 3, 10, 20);
    }
    EXPECT_EQ(window.pixel(1, 1), 0xFF112233u);
    EXPECT_EQ(window.pixel(4, 3), 0xFF445566u);
    EXPECT_EQ(window.pixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(window.pixel(5, 1), 0xFF0000FFu);
    // A source block partly left of the image moves the destination along.
    int x = 0, y = 0;
    // The source x of 8 lies two pixels left of the origin at 10, so the block is 2 wide and x
    // moves on by 2. Row 21 is inside the image, so y stays 0.
    const QImage block = SurfaceBlock(s, x, y, 4, 2, 8, 21);
    EXPECT_EQ(block.size(), QSize(2, 2));
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 0);
}

}  // namespace
