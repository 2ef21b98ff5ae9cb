// Gradient palette and linear gradient fill of CArgbSurface.
#include <vector>

#include "render/argb_surface.h"
#include "render/linear_gradient.h"

void CArgbSurface::SetGradient(const DWORD* colours, int count) {
    if (!colours || count <= 0) return;
    // Entry i byte = (c0*(256-i) + c1*i) / 256, alpha included.
    for (int i = 0; i < 256; ++i)
        m_palette[i] = count == 1 ? colours[0] : LerpBytes256(colours[0], colours[1], i);
}

void CArgbSurface::FillLinearGradient(const CRect& rect, int angle) {
    CRect part;
    if (rect.IsRectEmpty() || !ClipToDrawable(rect, part)) return;
    // The terms use the whole rectangle; only its visible part is written. The column
    // table is as wide as that part, whatever the width.
    const LinearGradientTerms terms(rect.Width(), rect.Height(), angle);
    std::vector<int> column(part.Width());
    for (int i = 0; i < part.Width(); ++i) column[i] = terms.Column(part.left - rect.left + i);
    for (int y = part.top; y < part.bottom; ++y) {
        const int r = terms.Row(y - rect.top);
        DWORD* p = PixelAddress(part.left, y);
        for (int i = 0; i < part.Width(); ++i) p[i] = m_palette[GradientIndex(column[i], r)];
    }
}
