// Our resize: a separable tent filter whose width follows the scale, so it interpolates
// when enlarging and averages when reducing. Channels (alpha included) are filtered
// independently with 14-bit integer weights; edges repeat the border pixel.
#pragma once

#include <cstdint>
#include <vector>

// Source and result are `w x h` rows of 0xAARRGGBB; sizes must be positive.
std::vector<uint32_t> ResizeArgb(const uint32_t* src, int srcWidth, int srcHeight, int dstWidth,
                                 int dstHeight);
