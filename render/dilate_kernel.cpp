/*
 * Builds the dilation kernels and the sector-skipping rule. Kernel builds the taps for every
 * radius once: each offset closer than r + 1 to the centre gets a weight that falls 256 per pixel
 * of distance, and a sector from SectorOf. SkippedSectors turns each non-zero neighbour's
 * difference from the centre into a span of sectors around that neighbour's own sector, and the
 * span is wider when the neighbour is brighter.
 */
#include "render/dilate_kernel.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace dilate {

// Example: (2, 1) has dx > 0, dy > 0 and dx >= dy, so it is sector 7, between the down-right
// diagonal (6) and the right axis (8).
int SectorOf(int dx, int dy) {
    const int ax = std::abs(dx), ay = std::abs(dy);
    if (dy == 0) return dx < 0 ? 0 : 8;
    if (dx == 0) return dy > 0 ? 4 : 12;
    if (ax == ay) {
        if (dx < 0) return dy > 0 ? 2 : 14;
        return dy > 0 ? 6 : 10;
    }
    if (dx < 0 && dy > 0) return dy < ax ? 1 : 3;
    if (dx > 0 && dy > 0) return dx < dy ? 5 : 7;
    if (dx > 0 && dy < 0) return ay < dx ? 9 : 11;
    return ay < ax ? 15 : 13;  // dx < 0, dy < 0
}

const std::vector<KernelTap>& Kernel(int radius) {
    static const auto kernels = [] {
        std::array<std::vector<KernelTap>, kMaxKernelRadius + 1> all;
        for (int r = 1; r <= kMaxKernelRadius; ++r) {
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    const double d = std::sqrt(static_cast<double>(dx * dx + dy * dy));
                    // Drops the centre and every offset at distance r + 1 or more. With r = 2, (1,
                    // 0) weighs 256 and (2, 2), at 2.83, weighs -212.
                    if (d <= 0 || !(d < r + 1)) continue;
                    all[r].push_back({dx, dy, static_cast<int>(256 * (r - d)), SectorOf(dx, dy)});
                }
        }
        return all;
    }();
    return kernels[radius];
}

namespace {

// Sectors a-k .. a+k (mod 16).
uint16_t SectorSpan(int a, int k) {
    uint16_t bits = 0;
    // The & 15 wraps around: a = 14, k = 3 gives sectors 11 to 15, then 0 and 1.
    for (int j = -k; j <= k; ++j) bits |= static_cast<uint16_t>(1u << ((a + j) & 15));
    return bits;
}

int AxisReach(int e) {
    if (e <= -200) return 0;
    if (e <= -128) return 1;
    if (e <= -1) return 2;
    if (e <= 128) return 3;
    if (e <= 200) return 4;
    return 5;
}

int DiagonalReach(int e) {
    if (e <= 0) return 1;
    if (e <= 129) return 3;
    return 4;
}

}  // namespace

uint16_t SkippedSectors(int c, const int n[9]) {
    // Neighbour index (row-major 3 x 3) -> its own sector.
    static constexpr int kSector[9] = {14, 12, 10, 0, -1, 8, 2, 4, 6};
    uint16_t bits = 0;
    for (int i = 0; i < 9; ++i) {
        if (i == 4 || n[i] == 0) continue;
        const int e = n[i] - c;
        // Odd indices are the four axis neighbours. A left neighbour equal to c (e = 0) skips
        // sectors 13 to 3, while an equal up-left neighbour skips only 13 to 15.
        const bool axis = (i & 1) != 0;
        bits |= SectorSpan(kSector[i], axis ? AxisReach(e) : DiagonalReach(e));
    }
    return bits;
}

}  // namespace dilate
