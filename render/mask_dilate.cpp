// Growth of a coverage mask by a radius with anti-aliased edges and sector skipping.
#include <algorithm>
#include <vector>

#include "render/coverage_mask.h"
#include "render/dilate_kernel.h"

void CCoverageMask::Dilate(const CCoverageMask& src, int r) {
    if (r <= 0) {
        CopyOffset(src, 0, 0);
        return;
    }
    CRect w;
    if (!WorkArea(src, w)) return;
    // Growing a mask into itself reads a snapshot, as this is cleared first.
    const std::vector<BYTE> snapshot = &src == this ? m_bytes : std::vector<BYTE>();
    const BYTE* srcBase = snapshot.empty() ? src.m_bytes.data() : snapshot.data();
    const CRect srcRect = src.GetRect();
    const CRect rect = GetRect();
    auto srcAt = [&](int x, int y) -> int {
        if (!srcRect.PtInRect(CPoint(x, y))) return 0;
        return srcBase[static_cast<intptr_t>(y - srcRect.top) * src.m_stride + (x - srcRect.left)];
    };
    FillRect(w, 0);
    const std::vector<dilate::KernelTap>* kernel =
        r <= dilate::kMaxKernelRadius ? &dilate::Kernel(r) : nullptr;
    // Sources near the mask's edge keep their growth, clipped to the mask.
    for (int y = w.top; y < w.bottom; ++y) {
        for (int x = w.left; x < w.right; ++x) {
            const int c = srcAt(x, y);
            if (c == 0) continue;
            *PixelAddress(CPoint(x, y)) = 255;
            if (!kernel) continue;
            int n[9];
            for (int j = 0; j < 9; ++j) n[j] = srcAt(x + j % 3 - 1, y + j / 3 - 1);
            const uint16_t skipped = dilate::SkippedSectors(c, n);
            if (skipped == 0xFFFF) continue;
            // v = c + w; where v >= 0: this(S + offset) = max(this, min(v, 255)).
            for (const dilate::KernelTap& tap : *kernel) {
                if (skipped & (1u << tap.sector)) continue;
                const int v = c + tap.weight;
                const CPoint p(x + tap.dx, y + tap.dy);
                if (v < 0 || !rect.PtInRect(p)) continue;
                BYTE* d = PixelAddress(p);
                *d = static_cast<BYTE>(std::max<int>(*d, std::min(v, 255)));
            }
        }
    }
}
