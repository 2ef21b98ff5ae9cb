// Largest picture the loader accepts. Sizes come from file headers, so they are checked
// against these before anything is allocated (64 Mpx is 256 MB of 32-bit pixels).
#pragma once

#include <cstdint>

constexpr int64_t kMaxPictureSide = 16384;
constexpr int64_t kMaxPicturePixels = int64_t{64} * 1024 * 1024;

inline bool PictureSizeAllowed(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= kMaxPicturePixels;
}
