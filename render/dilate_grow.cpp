// The growth loops behind CCoverageMask::Dilate: a plain reference and a faster form.
#include <algorithm>
#include <array>
#include <cstring>

#include "render/dilate_kernel.h"

namespace dilate {

namespace {

// Zeroes only the rectangle area of dst, row by row; bytes outside it keep their values.
void ClearArea(uint8_t* dst, int stride, const CRect& area) {
    for (int y = area.top; y < area.bottom; ++y)
        std::memset(dst + static_cast<intptr_t>(y) * stride + area.left, 0, area.Width());
}

}  // namespace

// Reference form of Grow. Every covered source pixel in area becomes 255. For r up to
// kMaxKernelRadius, it also pushes c + weight into each kernel tap outside the skipped sectors.
void GrowReference(const uint8_t* src, uint8_t* dst, int stride, int rows, const CRect& area,
                   int r) {
    ClearArea(dst, stride, area);
    const CRect bounds(0, 0, stride, rows);
    // Reads outside the stride x rows grid return 0, so an edge pixel treats its missing
    // neighbours as empty.
    auto at = [&](int x, int y) -> int {
        return bounds.PtInRect(CPoint(x, y)) ? src[static_cast<intptr_t>(y) * stride + x] : 0;
    };
    // Radii above kMaxKernelRadius get no kernel: covered pixels are set to 255 and nothing
    // spreads.
    const std::vector<KernelTap>* kernel = r <= kMaxKernelRadius ? &Kernel(r) : nullptr;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const int c = at(x, y);
            if (c == 0) continue;
            dst[static_cast<intptr_t>(y) * stride + x] = 255;
            if (!kernel) continue;
            int n[9];
            for (int j = 0; j < 9; ++j) n[j] = at(x + j % 3 - 1, y + j / 3 - 1);
            const uint16_t skipped = SkippedSectors(c, n);
            if (skipped == 0xFFFF) continue;
            for (const KernelTap& tap : *kernel) {
                const int v = c + tap.weight;
                const CPoint p(x + tap.dx, y + tap.dy);
                // Taps with v < 0 add nothing. With r = 1 a diagonal tap weighs trunc(256 (1 -
                // 1.414)) = -106, so c = 100 gives v = -6 and is dropped, while c = 255 gives 149.
                if ((skipped & (1u << tap.sector)) || v < 0 || !bounds.PtInRect(p)) continue;
                uint8_t& d = dst[static_cast<intptr_t>(p.y) * stride + p.x];
                // Clamps to 255 and keeps the maximum, so overlapping contributions never add up.
                d = static_cast<uint8_t>(std::max<int>(d, std::min(v, 255)));
            }
        }
}

namespace {

// Sectors skipped by neighbour i (row-major 3 x 3) at difference e = n - c, index e + 255.
struct SkipTable {
    uint16_t bits[9][511];
    // SkippedSectors ORs one term per neighbour, and each term depends only on that neighbour's
    // position and n - c. Each term is therefore computed here once, with the other neighbours
    // left at 0.
    SkipTable() {
        for (int i = 0; i < 9; ++i)
            for (int e = -255; e <= 255; ++e) {
                int n[9] = {};
                const int c = e < 0 ? 255 : 1;  // any pair with this difference, n != 0
                n[i] = c + e;
                // The centre and a zero neighbour contribute nothing, as in SkippedSectors; e =
                // -255 gives n = 0 and so an empty entry.
                bits[i][e + 255] = i == 4 || n[i] == 0 ? 0 : SkippedSectors(c, n);
            }
    }
};

const SkipTable& Skips() {
    static const SkipTable table;
    return table;
}

// offset is dy * stride + dx, the tap's distance in bytes from the centre; dx and dy stay for the
// bounds checks.
struct Tap {
    intptr_t offset;
    int dx, dy, weight;
};

// Taps of each sector, heaviest first, so a sector stops at its first v < 0.
using SectorTaps = std::array<std::vector<Tap>, 16>;

// Splits Kernel(r) by sector, with byte offsets for this stride. The stable sort keeps Kernel's
// order among equal weights.
SectorTaps GroupTaps(int r, int stride) {
    SectorTaps groups;
    for (const KernelTap& t : Kernel(r))
        groups[t.sector].push_back(
            {static_cast<intptr_t>(t.dy) * stride + t.dx, t.dx, t.dy, t.weight});
    for (auto& g : groups)
        std::stable_sort(g.begin(), g.end(),
                         [](const Tap& a, const Tap& b) { return a.weight > b.weight; });
    return groups;
}

}  // namespace

// Gives the same result as GrowReference, but faster. Sectors stop early, the skip table replaces
// calls to SkippedSectors, neighbours are read directly away from the edges, and bounds are
// checked only where a tap can leave the grid.
void Grow(const uint8_t* src, uint8_t* dst, int stride, int rows, const CRect& area, int r) {
    ClearArea(dst, stride, area);
    const bool withKernel = r <= kMaxKernelRadius;
    const SectorTaps groups = withKernel ? GroupTaps(r, stride) : SectorTaps();
    const SkipTable& skips = Skips();
    for (int y = area.top; y < area.bottom; ++y) {
        const uint8_t* srow = src + static_cast<intptr_t>(y) * stride;
        uint8_t* drow = dst + static_cast<intptr_t>(y) * stride;
        // rowInner means the rows above and below exist. rowSafe means every tap (|dy| at most r)
        // stays within the rows.
        const bool rowInner = y > 0 && y < rows - 1;
        const bool rowSafe = y >= r && y < rows - r;
        for (int x = area.left; x < area.right; ++x) {
            const int c = srow[x];
            if (c == 0) continue;
            drow[x] = 255;
            if (!withKernel) continue;
            int n[9];
            if (rowInner && x > 0 && x < stride - 1) {
                const uint8_t* up = srow - stride + x - 1;
                const uint8_t* mid = srow + x - 1;
                const uint8_t* down = srow + stride + x - 1;
                n[0] = up[0], n[1] = up[1], n[2] = up[2];
                n[3] = mid[0], n[4] = c, n[5] = mid[2];
                n[6] = down[0], n[7] = down[1], n[8] = down[2];
                // Full coverage among full neighbours skips every sector.
                if (c == 255 && (n[0] & n[1] & n[2] & n[3] & n[5] & n[6] & n[7] & n[8]) == 255)
                    continue;
            } else {
                for (int j = 0; j < 9; ++j) {
                    const int nx = x + j % 3 - 1, ny = y + j / 3 - 1;
                    n[j] = nx >= 0 && nx < stride && ny >= 0 && ny < rows
                               ? src[static_cast<intptr_t>(ny) * stride + nx]
                               : 0;
                }
            }
            uint16_t skipped = 0;
            // ORs the table entries of the non-zero neighbours; the result equals
            // SkippedSectors(c, n).
            for (int j = 0; j < 9; ++j)
                if (j != 4 && n[j] != 0) skipped |= skips.bits[j][n[j] - c + 255];
            if (skipped == 0xFFFF) continue;
            // When x is also at least r from both sides, no tap can leave the grid, so the per-tap
            // check is skipped.
            const bool safe = rowSafe && x >= r && x < stride - r;
            uint8_t* centre = drow + x;
            for (int s = 0; s < 16; ++s) {
                if (skipped & (1u << s)) continue;
                for (const Tap& t : groups[s]) {
                    const int v = c + t.weight;
                    // Taps are sorted heaviest first, so once c + weight is negative, every later
                    // tap in this sector is negative too.
                    if (v < 0) break;
                    uint8_t* d;
                    if (safe) {
                        d = centre + t.offset;
                    } else {
                        const int px = x + t.dx, py = y + t.dy;
                        if (px < 0 || px >= stride || py < 0 || py >= rows) continue;
                        d = centre + t.offset;
                    }
                    const uint8_t value = static_cast<uint8_t>(v > 255 ? 255 : v);
                    if (*d < value) *d = value;
                }
            }
        }
    }
}

}  // namespace dilate
