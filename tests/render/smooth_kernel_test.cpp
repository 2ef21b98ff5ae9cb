// The fast 2 x 2 smoothing gives the reference's bytes over tables of widths, rows, strides
// and content, and leaves the bytes between rows alone.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "render/smooth_kernel.h"

namespace {

TEST(SmoothKernel, FastFormMatchesTheReference) {
    std::mt19937 rng(17);
    std::vector<int> widths;
    for (int w = 1; w <= 70; ++w) widths.push_back(w);
    widths.push_back(257);
    for (int width : widths)
        for (int rows : {1, 2, 3, 9, 40})
            for (int kind = 0; kind < 3; ++kind) {
                const int stride = width + static_cast<int>(rng() % 8);
                std::vector<uint8_t> bytes(static_cast<size_t>(stride) * rows);
                for (size_t i = 0; i < bytes.size(); ++i)
                    bytes[i] = kind == 0   ? static_cast<uint8_t>(rng())
                               : kind == 1 ? 255
                                           : (rng() % 3 ? 0 : 255);
                std::vector<uint8_t> a = bytes, b = bytes;
                smooth::Smooth2x2Reference(a.data(), stride, width, rows);
                smooth::Smooth2x2(b.data(), stride, width, rows);
                ASSERT_EQ(a, b) << width << "x" << rows << " stride " << stride << " kind " << kind;
            }
}

}  // namespace
