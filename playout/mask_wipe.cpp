/*
 * Builds the data of the grey-mask wipe in two passes. ScaleGrey area-averages a source picture's
 * low byte onto the frame size. BuildRuns then splits each row of that plane into runs of equal
 * grey and appends each run to the list of its level, so a step can draw a whole level from one
 * list.
 */
#include "playout/mask_wipe.h"

#include <algorithm>

std::vector<uint8_t> CMaskWipe::ScaleGrey(const uint32_t* pixels, int srcWidth, int srcHeight,
                                          int width, int height) {
    // Sized and zeroed before the argument checks: bad input gives an all-zero plane, and a
    // non-positive size gives an empty one.
    std::vector<uint8_t> out(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0), 0);
    if (!pixels || srcWidth <= 0 || srcHeight <= 0 || width <= 0 || height <= 0) return out;
    // Destination pixel x covers source sixteenths [x * sw * 16 / w, (x + 1) * sw * 16 / w).
    auto span = [](int i, int src, int dst) {
        // Example: source width 3 to width 2 gives pixel 0 the sixteenths [0, 24) and pixel 1 [24,
        // 48), so source pixel 1 is split 8 and 8 between them.
        return std::pair<int64_t, int64_t>{int64_t{i} * src * 16 / dst,
                                           int64_t{i + 1} * src * 16 / dst};
    };
    for (int y = 0; y < height; ++y) {
        const auto [y0, y1] = span(y, srcHeight, height);
        for (int x = 0; x < width; ++x) {
            const auto [x0, x1] = span(x, srcWidth, width);
            uint64_t sum = 0, weight = 0;
            for (int64_t sy = y0 / 16; sy * 16 < y1 && sy < srcHeight; ++sy) {
                // Each source pixel weighs the sixteenths it shares with the span in both axes;
                // the bounds on sy and sx keep reads inside the source.
                const int64_t wy = std::min(y1, (sy + 1) * 16) - std::max(y0, sy * 16);
                for (int64_t sx = x0 / 16; sx * 16 < x1 && sx < srcWidth; ++sx) {
                    const int64_t wx = std::min(x1, (sx + 1) * 16) - std::max(x0, sx * 16);
                    const uint64_t w = static_cast<uint64_t>(wx * wy);
                    sum += w * (pixels[sx + sy * srcWidth] & 0xFF);
                    weight += w;
                }
            }
            out[static_cast<size_t>(y) * width + x] =
                static_cast<uint8_t>(weight ? sum / weight : 0);
        }
    }
    return out;
}

void CMaskWipe::BuildRuns(const std::vector<uint8_t>& grey, int width, int height) {
    for (auto& list : m_runs) list.clear();
    // The packing holds 12 bits of line and of x.
    width = std::min(width, 4096);
    height = std::min(height, 4096);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = grey.data() + static_cast<size_t>(y) * width;
        for (int x = 0; x < width;) {
            const uint8_t level = row[x];
            int n = 1;
            while (x + n < width && n < 256 && row[x + n] == level) ++n;
            m_runs[level].push_back(static_cast<uint32_t>(y) << 20 | static_cast<uint32_t>(x) << 8 |
                                    static_cast<uint32_t>(n - 1));
            x += n;
        }
    }
    // Each of the 256 lists gets the marker, including levels with no runs.
    for (auto& list : m_runs) list.push_back(kEndOfList);
    m_built = true;
}
