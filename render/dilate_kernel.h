// The growth kernels of CCoverageMask::Dilate and its sector skipping rule.
#pragma once

#include <cstdint>
#include <vector>

namespace dilate {

constexpr int kMaxKernelRadius = 10;

struct KernelTap {
    int dx;
    int dy;
    int weight;  // trunc(256 (r - d)), d = sqrt(dx^2 + dy^2)
    int sector;  // 0..15, counter-clockwise from the left axis (y grows downwards)
};

// Offsets with 0 < d < r + 1, for 1 <= r <= kMaxKernelRadius.
const std::vector<KernelTap>& Kernel(int radius);

// Sector of an offset: 0 left axis, 2/6/10/14 the diagonals down-left, down-right,
// up-right, up-left, 4/8/12 the down, right and up axes, odd sectors between them.
int SectorOf(int dx, int dy);

// Bits of the sectors that the eight neighbours n (row-major from up-left, the centre
// entry ignored) of a source of coverage c skip; 0xFFFF skips every sector.
uint16_t SkippedSectors(int c, const int neighbours[9]);

}  // namespace dilate
