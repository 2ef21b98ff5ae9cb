/*
 * Checks the scalar paint kernels against their reference forms. These cover one-mask and two-mask
 * rows, memo objects reused across many rows, per-pixel two-mask cases, and the CArgbSurface
 * painters for clipping, textures and gradient tables. Random coverage and destination rows come
 * from fixed seeds, so each run repeats the same data.
 */
#include "render/paint_kernels.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "render/argb_surface.h"
#include "render/coverage_mask.h"

namespace {

// Coverage rows shaped like anti-aliased text: runs of 0 and 255 with ramps between.
std::vector<BYTE> CoverageRow(std::mt19937& rng, int n) {
    // Runs are 1..9 pixels long. A third of them take a random byte and the rest take a level from
    // the table, where 0 and 255 appear twice so full and empty runs come up more often.
    std::vector<BYTE> v(n);
    const BYTE levels[] = {0, 0, 255, 255, 1, 128, 254, 4};
    for (int i = 0; i < n;) {
        const int run = 1 + static_cast<int>(rng() % 9);
        const BYTE value = rng() % 3 == 0 ? static_cast<BYTE>(rng()) : levels[rng() % 8];
        for (int k = 0; k < run && i < n; ++k) v[i++] = value;
    }
    return v;
}

std::vector<DWORD> DestRow(std::mt19937& rng, int n) {
    std::vector<DWORD> v(n);
    // The pool mixes transparent, opaque, half-transparent and almost-transparent destinations; a
    // quarter of the pixels are fully random instead.
    const DWORD pool[] = {0, 0xFF000000, 0x80FFFFFF, 0xFF102030, 0x01020304};
    for (int i = 0; i < n; ++i) v[i] = rng() % 4 == 0 ? static_cast<DWORD>(rng()) : pool[rng() % 5];
    return v;
}

TEST(PaintKernels, FastRowsMatchTheReference) {
    std::mt19937 rng(1234);
    const DWORD colours[] = {0xFFFF0000, 0x80FF0000, 0x00000000,
                             0xFE00FF00, 0xFF000000, 0x01FFFFFF};
    // The lengths include 0, short odd rows and a long 719-pixel row.
    for (int n : {0, 1, 2, 3, 7, 16, 33, 100, 719}) {
        for (DWORD c1 : colours)
            for (DWORD c2 : colours) {
                const std::vector<BYTE> m1 = CoverageRow(rng, n), m2 = CoverageRow(rng, n);
                const std::vector<DWORD> dst = DestRow(rng, n);
                std::vector<DWORD> a = dst, b = dst;
                paint::PaintMaskRowReference(a.data(), m1.data(), n, c1);
                paint::PaintMaskRow(b.data(), m1.data(), n, c1);
                ASSERT_EQ(a, b) << n << " " << std::hex << c1;
                a = dst;
                b = dst;
                paint::PaintTwoMasksRowReference(a.data(), m1.data(), m2.data(), n, c1, c2);
                paint::PaintTwoMasksRow(b.data(), m1.data(), m2.data(), n, c1, c2);
                ASSERT_EQ(a, b) << n << " " << std::hex << c1 << " " << c2;
                // Without reuse, pixel by pixel.
                std::vector<DWORD> p = dst;
                // Applying TwoMaskPixel to each pixel on its own must give the same bytes as the
                // row function.
                for (int i = 0; i < n; ++i) p[i] = paint::TwoMaskPixel(p[i], m1[i], m2[i], c1, c2);
                ASSERT_EQ(a, p);
            }
    }
}

// One memo serves every row of a paint: rows over plain and mixed destinations, with
// coverages repeating across rows, give the reference's bytes.
TEST(PaintKernels, MemoAcrossRowsMatchesTheReference) {
    std::mt19937 rng(99);
    const DWORD colours[] = {0x80000000, 0xFFFFFFFF, 0xC02040C0, 0x01FFFFFF};
    for (DWORD c1 : colours)
        for (DWORD c2 : colours) {
            // Each memo is built once per colour pair and reused for all 60 rows, so values it
            // holds from earlier rows must not change later results.
            paint::MaskOverMemo single(c1);
            paint::TwoMaskMemo two(c1, c2);
            for (int row = 0; row < 60; ++row) {
                const int n = 1 + static_cast<int>(rng() % 90);
                const std::vector<BYTE> m1 = CoverageRow(rng, n), m2 = CoverageRow(rng, n);
                // Even rows use one opaque colour and odd rows use mixed destinations.
                std::vector<DWORD> dst = row % 2 ? DestRow(rng, n) : std::vector<DWORD>(n, 0xFF204060);
                std::vector<DWORD> a = dst, b = dst;
                paint::PaintMaskRowReference(a.data(), m1.data(), n, c1);
                paint::PaintMaskRow(b.data(), m1.data(), n, single);
                ASSERT_EQ(a, b) << row;
                a = dst;
                b = dst;
                paint::PaintTwoMasksRowReference(a.data(), m1.data(), m2.data(), n, c1, c2);
                paint::PaintTwoMasksRow(b.data(), m1.data(), m2.data(), n, two);
                ASSERT_EQ(a, b) << row;
            }
        }
}

TEST(PaintKernels, TwoMaskPixelCases) {
    struct Case {
        int m1, m2;
        DWORD dst, expected;
    };
    const DWORD face = 0xFFFF0000, border = 0x800000FF;
    // In order: no coverage keeps the destination, and full face coverage gives the face whatever
    // m2 is. Face alone or border alone is drawn over the destination at its coverage. Partial
    // face over full border blends the two before drawing.
    const Case cases[] = {
        {0, 0, 0x12345678, 0x12345678},
        {255, 77, 0xFF00FF00, face},
        {128, 0, 0xFF00FF00, AlphaOver(face, 0xFF00FF00, 128)},
        {0, 200, 0xFF00FF00, AlphaOver(border, 0xFF00FF00, 200)},
        {0, 255, 0xFF00FF00, FullCoverageOver(border, 0xFF00FF00)},
        {100, 255, 0xFF00FF00, FullCoverageOver(BlendArgb(face, 0x800000FF, 100), 0xFF00FF00)},
        {100, 51, 0xFF00FF00, FullCoverageOver(BlendArgb(face, 0x190000FF, 100), 0xFF00FF00)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(paint::TwoMaskPixel(c.dst, c.m1, c.m2, face, border), c.expected)
            << c.m1 << "," << c.m2;
}

struct PainterFixture {
    PainterFixture() : target(CSize(8, 6), CSize(2, 2)), texture(CSize(8, 6), CSize(2, 2)) {
        mask.Create(&target);
        mask2.Create(&target);
        // The work rectangle reaches two pixels past each side of the 8 by 6 image.
        target.SetWorkRect(CRect(-2, -2, 10, 8));
        mask.Fill(0);
        mask2.Fill(0);
    }
    CArgbSurface target, texture;
    CCoverageMask mask, mask2;
};

TEST(PaintKernels, PaintersClipToTheClipRect) {
    PainterFixture f;
    f.mask.Fill(255);
    // Right and bottom are exclusive, so (6, 5) lies outside the clip.
    f.target.SetClip(CRect(1, 1, 7, 5));
    f.target.PaintMask(f.mask, 0xFF00FF00);
    EXPECT_EQ(f.target.GetPixel(CPoint(1, 1)), 0xFF00FF00u);
    EXPECT_EQ(f.target.GetPixel(CPoint(0, 1)), 0u);
    EXPECT_EQ(f.target.GetPixel(CPoint(6, 5)), 0u);
    // The painter remembers the last colour it painted.
    EXPECT_EQ(f.target.GetPaintColor(), 0xFF00FF00u);
    f.target.ResetClip();
    *f.mask.PixelAddress(CPoint(0, 0)) = 128;
    f.target.PaintMask(f.mask, 0xFFFFFFFF);
    // Coverage 128 over a transparent pixel gives white with alpha 0x7F.
    EXPECT_EQ(f.target.GetPixel(CPoint(0, 0)), 0x7FFFFFFFu);
}

TEST(PaintKernels, TexturePaintersTakeTheSourcePixel) {
    PainterFixture f;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) f.texture.SetPixel(CPoint(x, y), 0xFF000000u | (x << 8) | y);
    *f.mask.PixelAddress(CPoint(3, 2)) = 255;
    *f.mask.PixelAddress(CPoint(4, 2)) = 100;
    f.target.FillRect(CRect(0, 0, 8, 6), 0xFF808080);
    f.target.PaintMaskTexture(f.mask, f.texture);
    EXPECT_EQ(f.target.GetPixel(CPoint(3, 2)), 0xFF000302u);
    EXPECT_EQ(f.target.GetPixel(CPoint(4, 2)), MaskOverArgb(0xFF000402u, 0xFF808080, 100));
    // A pixel with zero coverage in both masks keeps the grey.
    EXPECT_EQ(f.target.GetPixel(CPoint(5, 2)), 0xFF808080u);
    *f.mask2.PixelAddress(CPoint(5, 2)) = 255;
    // Border coverage at (5, 2) with the face mask empty takes the second texture's pixel
    // unchanged.
    f.target.PaintTwoMasksTexture(f.mask, f.mask2, f.texture, f.texture);
    EXPECT_EQ(f.target.GetPixel(CPoint(5, 2)), 0xFF000502u);
}

TEST(PaintKernels, GradientTableThroughAMask) {
    PainterFixture f;
    *f.mask.PixelAddress(CPoint(2, 2)) = 255;
    const DWORD colours[2] = {0xFF000000, 0xFFFFFFFF};
    f.target.PaintMaskGradient(f.mask, colours, 2);
    // Byte 255 takes GradientAt(0), byte 0 GradientAt(255): the table runs backwards.
    EXPECT_EQ(f.target.GetPixel(CPoint(2, 2)), 0xFF000000u);
    // Pixel (3, 2) has mask byte 0 and still becomes the last colour, so zero coverage is written
    // too.
    EXPECT_EQ(f.target.GetPixel(CPoint(3, 2)), 0xFFFFFFFFu);
}

}  // namespace
