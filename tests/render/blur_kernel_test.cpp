// The fast box blur gives the reference's bytes over tables of sizes, radii, levels and
// content reaching the edges, with source and destination rows of different strides.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "render/blur_kernel.h"

namespace {

std::vector<uint8_t> Source(std::mt19937& rng, int stride, int rows, int kind) {
    std::vector<uint8_t> m(static_cast<size_t>(stride) * rows);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < stride; ++x) {
            uint8_t& v = m[static_cast<size_t>(y) * stride + x];
            switch (kind) {
                case 0:  // everything full: the largest sums
                    v = 255;
                    break;
                case 1:  // sparse levels
                    v = rng() % 5 == 0 ? static_cast<uint8_t>(rng()) : 0;
                    break;
                case 2:  // a block touching the right and bottom edges
                    v = x > stride / 2 && y > rows / 3 ? 255 : 0;
                    break;
                default:  // every level
                    v = static_cast<uint8_t>(rng());
            }
        }
    return m;
}

TEST(BlurKernel, FastFormMatchesTheReference) {
    std::mt19937 rng(5);
    struct Size {
        int width, height;
    };
    const Size sizes[] = {{1, 1}, {3, 3}, {5, 9}, {17, 4}, {33, 33}, {70, 61}, {130, 20}};
    const int radii[] = {1, 2, 3, 4, 6, 8, 15, 40};
    for (const Size& s : sizes)
        for (int kind = 0; kind < 4; ++kind)
            for (int r : radii) {
                const int srcStride = s.width + 3, dstStride = s.width + 7;
                const std::vector<uint8_t> src = Source(rng, srcStride, s.height, kind);
                std::vector<uint8_t> a(static_cast<size_t>(dstStride) * s.height, 0x5A);
                std::vector<uint8_t> b = a;
                blur::BoxBlurReference(src.data(), srcStride, a.data(), dstStride, s.width,
                                       s.height, r);
                blur::BoxBlur(src.data(), srcStride, b.data(), dstStride, s.width, s.height, r);
                ASSERT_EQ(a, b) << s.width << "x" << s.height << " kind " << kind << " r " << r;
            }
}

// Full coverage far from the edges stays full; the edge fades by the share of the box inside.
TEST(BlurKernel, FullInteriorAndFadingEdge) {
    const int w = 21, h = 21, r = 2;
    const std::vector<uint8_t> src(static_cast<size_t>(w) * h, 255);
    std::vector<uint8_t> dst(src.size());
    blur::BoxBlur(src.data(), w, dst.data(), w, w, h, r);
    EXPECT_EQ(dst[10 * w + 10], 255);
    EXPECT_EQ(dst[0], 255 * 9 / 25);        // 3 x 3 of the 5 x 5 box inside
    EXPECT_EQ(dst[10 * w], 255 * 15 / 25);  // 3 x 5
}

// Radii on both sides of the largest that divides in floats (127), and a row so wide and full
// that its running sums pass 2^32.
TEST(BlurKernel, LargeRadiiAndWideFullRows) {
    std::mt19937 rng(9);
    struct Case {
        int width, height, kind, r;
    };
    const Case cases[] = {{300, 260, 3, 126}, {300, 260, 0, 127}, {300, 260, 2, 127},
                          {300, 260, 3, 127}, {300, 260, 0, 128}, {300, 260, 1, 128},
                          {260, 40, 3, 200},  {70000, 3, 0, 127}, {70000, 2, 3, 127}};
    for (const Case& c : cases) {
        const std::vector<uint8_t> src = Source(rng, c.width, c.height, c.kind);
        std::vector<uint8_t> a(src.size(), 0x5A), b = a;
        blur::BoxBlurReference(src.data(), c.width, a.data(), c.width, c.width, c.height, c.r);
        blur::BoxBlur(src.data(), c.width, b.data(), c.width, c.width, c.height, c.r);
        ASSERT_EQ(a, b) << c.width << "x" << c.height << " kind " << c.kind << " r " << c.r;
    }
}

}  // namespace
