// Anti-aliased ellipses and elliptical rings: 8 sub-rows per pixel row, spans in 1/32 pixel.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "render/coverage_mask.h"

void CCoverageMask::AccumulateSpan(BYTE* row, int start, int end) {
    // Each pixel p receives |[start, end) n [32p, 32p+32)| units, saturating at 255.
    if (start >= end) return;
    for (int p = start >> 5; p <= (end - 1) >> 5; ++p) {
        const int units = std::min(end, 32 * p + 32) - std::max(start, 32 * p);
        row[p] = static_cast<BYTE>(std::min(row[p] + units, 255));
    }
}

void CCoverageMask::FillEllipse(const CRect& rect) {
    AddEllipse(rect, false, 0);
}

void CCoverageMask::FillEllipseRing(const CRect& rect, int t) {
    const int64_t t2 = 2 * static_cast<int64_t>(t);
    AddEllipse(rect, t2 < rect.Width() && t2 < rect.Height(), t);
}

void CCoverageMask::AddEllipse(const CRect& rect, bool ring, int t) {
    CRect area;
    if (!WorkArea(area) || !area.IntersectRect(area, rect)) return;
    const double wp = rect.Width(), hp = rect.Height();
    const double outerH = 4 * hp;              // half height, 1/8 px
    const double innerH = 4 * hp - 8.0 * t;    // inner half height, 1/8 px
    const double innerW = 16 * wp - 32.0 * t;  // inner half width, 1/32 px
    // Span positions in 1/32 px from the clipped area's left, clamped to the row.
    const int64_t centre = 32 * (static_cast<int64_t>(rect.left) - area.left) +
                           16 * static_cast<int64_t>(rect.Width());
    const int64_t limit = 32 * static_cast<int64_t>(area.Width());
    auto clamp = [limit](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, 0, limit)); };
    for (int y = area.top; y < area.bottom; ++y) {
        BYTE* row = PixelAddress(CPoint(area.left, y));
        for (int k = 0; k < 8; ++k) {
            // s = 8 (y - top) + k + 0.5 - 4H'; b = trunc(sqrt(1 - (s / 4H')^2) x 16 x W').
            const double s = 8.0 * (static_cast<int64_t>(y) - rect.top) + k + 0.5 - outerH;
            const double qo = s / outerH;
            const int64_t b = static_cast<int64_t>(std::sqrt(1 - qo * qo) * 16 * wp);
            if (!ring || std::fabs(s) > innerH) {
                AccumulateSpan(row, clamp(centre - b), clamp(centre + b));
                continue;
            }
            const double qi = s / innerH;
            const int64_t bi = static_cast<int64_t>(std::sqrt(1 - qi * qi) * innerW);
            AccumulateSpan(row, clamp(centre - b), clamp(centre - bi));
            AccumulateSpan(row, clamp(centre + bi), clamp(centre + b));
        }
    }
}
