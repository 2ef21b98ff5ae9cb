// Fills for tests, each made in one expression.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "render/color_set.h"

// Colours c1 to c2 at `angle` degrees, or the picture at `path` when one is named.
inline ColorSet Fill(uint32_t c1, uint32_t c2, int angle = 0, std::string_view path = {}) {
    ColorSet f;
    f.color1 = c1;
    f.color2 = c2;
    f.angle = angle;
    EXPECT_TRUE(f.SetPath(path)) << path;
    return f;
}

inline ColorSet Flat(uint32_t c) {
    return Fill(c, c);
}

inline ColorSet Gradient(uint32_t c1, uint32_t c2, int angle) {
    return Fill(c1, c2, angle);
}
