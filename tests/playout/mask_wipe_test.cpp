#include "playout/mask_wipe.h"

#include <gtest/gtest.h>

namespace {

TEST(MaskWipe, RunsArePackedPerLevelAndEnded) {
    // One line: 3 x level 5, 1 x level 9, 300 x level 5 (split at 256 pixels).
    std::vector<uint8_t> grey(304, 5);
    grey[3] = 9;
    CMaskWipe wipe;
    wipe.BuildRuns(grey, 304, 1);
    const auto& five = wipe.Runs(5);
    ASSERT_EQ(five.size(), 4u);
    EXPECT_EQ(five[0], 0x00000002u);        // line 0, x 0, length 3
    EXPECT_EQ(five[1], (4u << 8) | 255u);   // x 4, length 256
    EXPECT_EQ(five[2], (260u << 8) | 43u);  // x 260, length 44
    EXPECT_EQ(five[3], CMaskWipe::kEndOfList);
    ASSERT_EQ(wipe.Runs(9).size(), 2u);
    EXPECT_EQ(CMaskWipe::RunX(wipe.Runs(9)[0]), 3);
    EXPECT_EQ(wipe.Runs(0).size(), 1u);  // only the end word
}

TEST(MaskWipe, EveryPixelIsInExactlyOneRun) {
    const int w = 37, h = 11;
    std::vector<uint8_t> grey(w * h);
    for (int i = 0; i < w * h; ++i) grey[i] = static_cast<uint8_t>((i * 7919) % 5);
    CMaskWipe wipe;
    wipe.BuildRuns(grey, w, h);
    std::vector<int> seen(w * h, 0);
    for (int level = 0; level < 256; ++level)
        for (uint32_t run : wipe.Runs(level)) {
            if (run == CMaskWipe::kEndOfList) break;
            for (int i = 0; i < CMaskWipe::RunLength(run); ++i) {
                const int at = CMaskWipe::RunLine(run) * w + CMaskWipe::RunX(run) + i;
                EXPECT_EQ(grey[at], level);
                ++seen[at];
            }
        }
    for (int s : seen) ASSERT_EQ(s, 1);
}

TEST(MaskWipe, ScalingAveragesAreas) {
    // 4 x 1 source of grey 0, 100, 200, 100 halved to 2 x 1: 50 and 150.
    const uint32_t src[] = {0xFF000000u, 0xFF000064u, 0xFF0000C8u, 0xFF000064u};
    EXPECT_EQ(CMaskWipe::ScaleGrey(src, 4, 1, 2, 1), (std::vector<uint8_t>{50, 150}));
    // Enlarging 2 to 3: the middle pixel spans sixteenths 10..20, six of the first source
    // pixel and five of the second: (0 x 6 + 90 x 5) / 11 = 40.
    const uint32_t two[] = {0, 90};
    EXPECT_EQ(CMaskWipe::ScaleGrey(two, 2, 1, 3, 1), (std::vector<uint8_t>{0, 40, 90}));
}

}  // namespace
