/*
 * Checks that dilate::Grow leaves exactly the same destination bytes as dilate::GrowReference for
 * every mask size, mask kind, area and radius. Coverage builds the source masks. Each pair of
 * destinations starts from the same random bytes, so the comparison also covers what both forms do
 * with bytes already there. The first mismatch stops the test and prints the size, kind, radius
 * and area corner.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "render/dilate_kernel.h"

namespace {

// Masks like text coverage: solid blocks with ramps, lone pixels and noise.
std::vector<uint8_t> Coverage(std::mt19937& rng, int stride, int rows, int kind) {
    std::vector<uint8_t> m(static_cast<size_t>(stride) * rows, 0);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < stride; ++x) {
            uint8_t& v = m[static_cast<size_t>(y) * stride + x];
            switch (kind) {
                case 0:  // sparse noise
                    // About one pixel in seven gets a random byte, which may itself be 0.
                    v = rng() % 7 == 0 ? static_cast<uint8_t>(rng()) : 0;
                    break;
                case 1: {  // a disc with an anti-aliased rim
                    // Coordinates are doubled so the centre (stride / 2, rows / 2) needs no
                    // rounding; rr is the squared radius in the same doubled units.
                    const int dx = 2 * x - stride, dy = 2 * y - rows;
                    const int d = dx * dx + dy * dy, rr = stride * rows / 3;
                    // The rim falls by 6 per unit of d over 40 steps, from 255 down to 21; a 1x1
                    // mask has d 2 and rr 0 and so gets 243.
                    v = d < rr ? 255 : d < rr + 40 ? static_cast<uint8_t>(255 - 6 * (d - rr)) : 0;
                    break;
                }
                case 2:  // stripes of levels that make neighbours differ widely
                    // Levels 0, 63, 126, 189 and 252, each two columns wide, shifted by one level
                    // on each row.
                    v = static_cast<uint8_t>((x / 2 + y) % 5 * 63);
                    break;
                default:  // everything on, up to the edges
                    // No zeros, so every pixel, border ones included, carries a value.
                    v = static_cast<uint8_t>(1 + rng() % 255);
            }
        }
    return m;
}

TEST(DilateGrow, FastFormMatchesTheReference) {
    std::mt19937 rng(77);
    struct Size {
        int stride, rows;
    };
    const Size sizes[] = {{1, 1}, {3, 2}, {7, 9}, {24, 17}, {40, 40}, {61, 23}};
    // Radii up to 25 exceed the smaller masks, so growth past every edge is exercised.
    const int radii[] = {1, 2, 3, 4, 5, 7, 10, 11, 25};
    for (const Size& s : sizes)
        for (int kind = 0; kind < 4; ++kind) {
            const std::vector<uint8_t> src = Coverage(rng, s.stride, s.rows, kind);
            std::vector<uint8_t> before(src.size());
            for (auto& b : before) b = static_cast<uint8_t>(rng() % 3 == 0 ? rng() : 0);
            const CRect areas[] = {
                CRect(0, 0, s.stride, s.rows),
                CRect(s.stride / 3, s.rows / 4, s.stride - s.stride / 4, s.rows - 1),
                CRect(1, 0, s.stride, s.rows / 2 + 1)};
            for (const CRect& area : areas) {
                // For 1x1 the inner area has zero height and the third zero width, so both are
                // skipped.
                if (area.IsRectEmpty()) continue;
                for (int r : radii) {
                    std::vector<uint8_t> a = before, b = before;
                    dilate::GrowReference(src.data(), a.data(), s.stride, s.rows, area, r);
                    dilate::Grow(src.data(), b.data(), s.stride, s.rows, area, r);
                    ASSERT_EQ(a, b) << s.stride << "x" << s.rows << " kind " << kind << " r " << r
                                    << " area " << area.left << "," << area.top;
                }
            }
        }
}

}  // namespace
