// Linear and radial ramps written into a coverage mask.
#include <cmath>

#include "render/coverage_mask.h"
#include "render/linear_gradient.h"

void CCoverageMask::LinearGradient(const CRect& rect, int angle) {
    // byte = (r(H - 1 - y) + k(x)) mod 256: rows count from the bottom of rect.
    CRect area;
    if (rect.IsRectEmpty() || !WorkArea(area) || !area.IntersectRect(area, rect)) return;
    const LinearGradientTerms terms(rect.Width(), rect.Height(), angle);
    for (int y = area.top; y < area.bottom; ++y) {
        const int r = terms.Row(rect.Height() - 1 - (y - rect.top));
        BYTE* d = PixelAddress(CPoint(area.left, y));
        for (int x = area.left; x < area.right; ++x)
            d[x - area.left] = static_cast<BYTE>(GradientIndex(r, terms.Column(x - rect.left)));
    }
}

void CCoverageMask::RadialGradient(const CRect& rect) {
    // byte = trunc(sqrt(dx^2 + dy^2) / R x 255), R = sqrt(t^2 + a^2), t = H/2, a = W/2.
    CRect area;
    if (rect.IsRectEmpty() || !WorkArea(area) || !area.IntersectRect(area, rect)) return;
    const int h = rect.Height(), t = h / 2, a = rect.Width() / 2;
    const double radius = std::sqrt(static_cast<double>(t) * t + static_cast<double>(a) * a);
    for (int y = area.top; y < area.bottom; ++y) {
        const int j = y - rect.top;
        const double dy = j <= t ? t - j : j - (h - t) + 1;
        BYTE* d = PixelAddress(CPoint(area.left, y));
        for (int x = area.left; x < area.right; ++x) {
            const double dx = a - (x - rect.left);
            const double v = radius > 0 ? std::sqrt(dx * dx + dy * dy) / radius * 255 : 0.0;
            d[x - area.left] = static_cast<BYTE>(v > 255 ? 255 : static_cast<int>(v));
        }
    }
}
