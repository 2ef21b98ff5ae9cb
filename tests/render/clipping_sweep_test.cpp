// Every drawing and mask operation with rectangles across each edge of the image and of the
// margin, and with an origin moved without resetting the clip: nothing may be written
// outside the buffers (AddressSanitizer watches), and the image edge bounds every pixel write.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "devices/frame_buffer.h"
#include "render/render_canvas.h"
#include "support/stub_frame_buffer.h"

namespace {

const CSize kSize(24, 18);
const CSize kMargin(5, 4);

std::vector<CRect> EdgeRects() {
    // Each side of the image (0..24, 0..18) and of the mask (-5..29, -4..22) crossed, plus
    // rectangles far away and covering everything.
    return {CRect(-3, 5, 4, 9),       CRect(20, 5, 27, 9), CRect(6, -2, 10, 3),
            CRect(6, 15, 10, 21),     CRect(-8, 2, -2, 7), CRect(26, 2, 33, 7),
            CRect(3, -7, 9, -1),      CRect(3, 20, 9, 26), CRect(-40, -40, 60, 60),
            CRect(-1000, 0, -900, 5), CRect(0, 0, 24, 18), CRect(-5, -4, 29, 22)};
}

// imageBounded adds the two writes that the image edge bounds rather than the clip.
void RunEverything(CRenderCanvas& canvas, const CRect& rect, bool imageBounded) {
    // Mask a is drawn first, then b is derived from a, and then the image is painted from both, so
    // every read meets a mask that has already been written.
    CArgbSurface& image = canvas.GetImage(0);
    CCoverageMask& a = canvas.GetMask(0);
    CCoverageMask& b = canvas.GetMask(1);
    // The work rectangle is set straight from rect, which may lie partly or wholly outside the
    // image and the mask.
    image.SetWorkRect(rect);
    a.Fill(200);
    a.FillRect(rect, 255);
    a.SetRect(rect);
    a.SetFrame(rect, 2);
    a.FillEllipse(rect);
    a.FillEllipseRing(rect, 3);
    a.LinearGradient(rect, 30);
    a.RadialGradient(rect);
    // Only the first four bytes of the 8 x 6 glyph are non-zero; its box (-2,-6)-(4,0) is placed
    // at both corners of rect, so it hangs over whichever edge rect crosses.
    const BYTE glyph[8 * 6] = {255, 128, 64, 0, 0, 0, 0, 0};
    a.CopyGlyph(GreyGlyph{glyph, 8, CRect(-2, -6, 4, 0)}, rect.TopLeft());
    a.CopyGlyph(GreyGlyph{glyph, 8, CRect(-2, -6, 4, 0)}, rect.BottomRight());
    // Radii of 10 and 12 exceed the 5 x 4 margin and most of the rectangles.
    for (int r : {1, 3, 10, 12}) b.Dilate(a, r);
    for (int r : {1, 2, 6}) b.BoxBlur(a, r);
    b.Smooth2x2();
    b.CopyOffset(a, 7, -5);
    // An offset of (-30, 40) is larger than the whole mask, so no source pixel stays in range.
    b.CopyOffset(a, -30, 40);
    b.AddSaturate(a);
    b.SubtractSaturate(a);
    b.AbsDifference(a);
    b.Multiply(a);
    b.XorValue(3);
    b.Emboss(a, CPoint(3, -2));
    image.PaintMask(a, 0x80FF0000);
    image.PaintTwoMasks(a, b, 0xFF00FF00, 0x400000FF);
    image.PaintMaskTexture(a, canvas.GetImage(1));
    image.PaintTwoMasksTexture(a, b, canvas.GetImage(1), canvas.GetImage(2));
    const DWORD colours[2] = {0xFF000000, 0xFFFFFFFF};
    image.PaintMaskGradient(a, colours, 2);
    image.FillRect(rect, 0xFF123456);
    image.SetGradient(colours, 2);
    image.FillLinearGradient(rect, -45);
    image.SetAlphaRect(rect, 9);
    std::vector<DWORD> pixels(static_cast<size_t>(7) * 5, 0xC0FFFFFF);
    image.DrawImage(pixels.data(), rect, 7, 5, true, true, 0);
    image.DrawImage(pixels.data(), rect, 7, 5, false, false, 0);
    // A null source with a 1 x 1 size checks the call when there are no pixels to read.
    image.DrawImage(nullptr, rect, 1, 1, true, false, 0);
    image.TileImage(pixels.data(), 7, 5, true);
    if (imageBounded) image.CompositeOverPattern(canvas.GetImage(1), rect, 0);
    // The buffers are sized from rect, so this block runs only for non-empty rectangles under 100
    // on each side; CRect(-40,-40,60,60) and CRect(-1000,0,-900,5) are both 100 wide and skip it.
    if (!rect.IsRectEmpty() && rect.Width() < 100 && rect.Height() < 100) {
        std::vector<DWORD> buffer(static_cast<size_t>(rect.Width()) * rect.Height(), 0xFF00FF00);
        image.TransferRect(buffer.data(), rect, CArgbSurface::kTransferRead);
        image.TransferRect(buffer.data(), rect, CArgbSurface::kSkipBlack);
        image.ReadRect(buffer.data(), rect);
        image.WriteRect(buffer.data(), rect);
        image.WriteRow(buffer.data(), rect.left, rect.top, rect.Width());
        if (imageBounded) image.WriteRowEx(buffer.data(), rect.TopLeft(), rect.Width(), 0);
        // Each row of the byte bitmap is three bytes wider than rect.
        std::vector<BYTE> bytes(static_cast<size_t>(rect.Width() + 3) * rect.Height(), 0x7F);
        image.DrawAlphaBitmapWhite(rect.left, rect.top, rect.Width(), rect.Height(), bytes.data());
    }
    // Reads kSize.cy values from column rect.left, which may lie outside the image.
    std::vector<DWORD> column(kSize.cy);
    image.ReadColumn(column.data(), rect.left);
}

// The first pass is bounded only by the clip (2,1)-(22,17), and the untouched border shows this;
// the second pass on the same canvas adds the writes that only the image edge bounds.
TEST(ClippingSweep, EveryEdgeOfImageAndMargin) {
    for (const CRect& rect : EdgeRects()) {
        // A fresh canvas for each rectangle starts every pixel at 0, which the border check
        // depends on.
        CRenderCanvas canvas(kSize, kMargin);
        canvas.GetImage(0).SetClip(CRect(2, 1, 22, 17));
        RunEverything(canvas, rect, false);
        // Pixels outside the clip never change.
        CArgbSurface& image = canvas.GetImage(0);
        for (int y = 0; y < kSize.cy; ++y)
            for (int x = 0; x < kSize.cx; ++x)
                if (!CRect(2, 1, 22, 17).PtInRect(CPoint(x, y))) {
                    ASSERT_EQ(image.GetPixel(CPoint(x, y)), 0u) << rect.left << "," << rect.top;
                }
        // The image edge bounds the rest.
        RunEverything(canvas, rect, true);
    }
}

// The image spans origin to origin + (24,18), and the drawable part is its overlap with
// (0,0)-(24,18). Origin (-10,7) gives (0,7)-(14,18). Origins (30,0) and (3,-25) leave no overlap.
TEST(ClippingSweep, OriginMovedWithoutResettingTheClip) {
    // The clip stays where it was set (the image at origin 0): only its overlap with the
    // moved image can be drawn.
    const std::pair<CPoint, CRect> cases[] = {
        {CPoint(30, 0), CRect()},
        {CPoint(-10, 7), CRect(0, 7, 14, 18)},
        {CPoint(3, -25), CRect()},
    };
    for (const auto& [origin, drawable] : cases) {
        CRenderCanvas canvas(kSize, kMargin);
        CArgbSurface& image = canvas.GetImage(0);
        image.SetOrigin(origin, false);
        // The mask follows the moved origin, growing by the margin on each side: origin (-10,7)
        // gives (-15,3)-(19,29).
        CRect maskRect(origin, kSize);
        maskRect.InflateRect(kMargin.cx, kMargin.cy);
        EXPECT_EQ(canvas.GetMask(0).GetRect(), maskRect);
        for (const CRect& rect : EdgeRects()) RunEverything(canvas, rect, false);
        // A fill over everything reaches exactly the drawable part.
        image.FillRect(CRect(-100, -100, 100, 100), 0xFF123456);
        for (int y = origin.y; y < origin.y + kSize.cy; ++y)
            for (int x = origin.x; x < origin.x + kSize.cx; ++x) {
                const bool inside = drawable.PtInRect(CPoint(x, y));
                const DWORD got = image.GetPixel(CPoint(x, y));
                ASSERT_EQ(got, inside ? 0xFF123456u : 0u)
                    << origin.x << "," << origin.y << " at " << x << "," << y;
            }
        for (const CRect& rect : EdgeRects()) RunEverything(canvas, rect, true);
        // None of the sweeps may change the size or move the origin.
        EXPECT_EQ(image.GetSize(), kSize);
        EXPECT_EQ(image.GetOrigin(), origin);
    }
}

// A device that counts what reaches it.
class CountingDevice : public StubFrameBuffer {
public:
    // A zeroed 64 x 64 frame; WriteRect only counts its calls, and memory is compared with all
    // zeros at the end to show that nothing wrote into the frame directly.
    CountingDevice() : memory(64 * 64, 0) {
        m_nWidth = m_nLines = m_nPitch = 64;
        m_pFrameMemory = memory.data();
    }
    void WriteRect(int, int, int, int, int, int, int, const DWORD*) override { ++writes; }
    std::vector<DWORD> memory;
    int writes = 0;
};

TEST(ClippingSweep, EmptySurfacesAndMasks) {
    CountingDevice device;
    // g_outputDevice is global and this device lives on the test's stack, so it is set back to
    // nullptr before the test ends.
    g_outputDevice = &device;
    // A zero size and a zero margin give images and masks with no pixels, so every operation in
    // the sweep must write nothing.
    CRenderCanvas canvas(CSize(0, 0), CSize(0, 0));
    for (const CRect& rect : EdgeRects()) RunEverything(canvas, rect, true);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(canvas.GetImage(i).IsEmpty());
        EXPECT_EQ(canvas.GetMask(i).GetRows() * canvas.GetMask(i).GetStride(), 0);
    }
    canvas.GetImage(0).CopyToDevice(0, 0, 10, 10, 0, 0);
    // The surface and mask are never created; Fill, a Dilate of the mask into itself, PaintMask
    // and CopyToDevice on them must leave them empty and send the device no WriteRect.
    CArgbSurface unbound;
    CCoverageMask mask;
    mask.Fill(1);
    mask.Dilate(mask, 2);
    unbound.PaintMask(mask, 0xFFFFFFFF);
    unbound.CopyToDevice(0, 0, 10, 10, 0, 0);
    g_outputDevice = nullptr;
    EXPECT_TRUE(unbound.IsEmpty());
    EXPECT_EQ(mask.GetSurface(), nullptr);
    EXPECT_EQ(mask.GetRows(), 0);
    EXPECT_EQ(mask.GetRect(), CRect());
    EXPECT_EQ(device.writes, 0);
    EXPECT_EQ(device.memory, std::vector<DWORD>(64 * 64, 0));
}

}  // namespace
