/*
 * Keeps byte-per-pixel coverage masks that lie over an ARGB surface widened by its margin, and
 * runs per-pixel operations on them. Each operation first finds a work area: the surface's work
 * rect clipped to the mask's rect, and for two-mask operations also to the source's rect. All
 * writes stay inside that area. PixelAddress measures from the rect's top-left corner, so a mask
 * needs a surface from Create or Attach before any use.
 */
#include "render/coverage_mask.h"

#include <algorithm>
#include <cstring>

#include "render/argb_surface.h"

namespace {

CSize MaskSize(const CArgbSurface& s) {
    // The margin is added on both sides. For example, a 100×50 surface with a 4×2 margin gives a
    // 108×54 mask.
    return {s.GetSize().cx + 2 * s.GetMargin().cx, s.GetSize().cy + 2 * s.GetMargin().cy};
}

}  // namespace

void CCoverageMask::Create(CArgbSurface* surface) {
    m_surface = surface;
    const CSize size = surface ? MaskSize(*surface) : CSize();
    m_stride = size.cx;
    m_rows = size.cy;
    // Create always replaces the bytes with a fresh zeroed buffer.
    m_bytes =
        platform::ZeroedBuffer<BYTE>(static_cast<size_t>(m_stride) * static_cast<size_t>(m_rows));
}

void CCoverageMask::Attach(CArgbSurface* surface) {
    m_surface = surface;
    const CSize size = surface ? MaskSize(*surface) : CSize();
    // When the size is unchanged, the old bytes and their contents are kept. Otherwise they are
    // dropped, and the mask has no bytes until Create.
    if (size.cx != m_stride || size.cy != m_rows) {
        m_bytes = {};
        m_stride = size.cx;
        m_rows = size.cy;
    }
}

CRect CCoverageMask::GetRect() const {
    if (!m_surface) return {};
    CRect r = m_surface->GetImageRect();
    r.InflateRect(m_surface->GetMargin().cx, m_surface->GetMargin().cy);
    return r;
}

BYTE* CCoverageMask::PixelAddress(CPoint p) {
    const CRect r = GetRect();
    // The point must lie inside GetRect; the offset is computed without any check.
    return m_bytes.data() + static_cast<intptr_t>(m_stride) * (p.y - r.top) + (p.x - r.left);
}

const BYTE* CCoverageMask::PixelAddress(CPoint p) const {
    return const_cast<CCoverageMask*>(this)->PixelAddress(p);
}

MaskView::MaskView(const CCoverageMask& mask) {
    // A mask with no bytes gives a default view.
    if (!mask.HasBytes()) return;
    rect = mask.GetRect();
    origin = mask.PixelAddress(rect.TopLeft());
    stride = mask.GetStride();
}

bool CCoverageMask::WorkArea(CRect& area) const {
    if (!m_surface || m_bytes.empty()) return false;
    return area.IntersectRect(m_surface->GetWorkRect(), GetRect());
}

bool CCoverageMask::WorkArea(const CCoverageMask& src, CRect& area) const {
    if (!WorkArea(area) || src.m_bytes.empty()) return false;
    return area.IntersectRect(area, src.GetRect());
}

template <class Op>
void CCoverageMask::CombineWith(const CCoverageMask& src, Op op) {
    CRect w;
    if (!WorkArea(src, w)) return;
    for (int y = w.top; y < w.bottom; ++y) {
        BYTE* d = PixelAddress(CPoint(w.left, y));
        const BYTE* s = src.PixelAddress(CPoint(w.left, y));
        // op works on ints, and each operation here keeps its result within 0–255 before the cast.
        for (int i = 0; i < w.Width(); ++i) d[i] = static_cast<BYTE>(op(d[i], s[i]));
    }
}

void CCoverageMask::FillRect(const CRect& rect, BYTE value) {
    // Limited to the mask so that a rectangle reaching past it cannot write outside.
    CRect r;
    if (m_bytes.empty() || !r.IntersectRect(rect, GetRect())) return;
    for (int y = r.top; y < r.bottom; ++y)
        std::memset(PixelAddress(CPoint(r.left, y)), value, r.Width());
}

void CCoverageMask::Fill(BYTE value) {
    CRect w;
    if (WorkArea(w)) FillRect(w, value);
}

void CCoverageMask::CopyOffset(const CCoverageMask& src, int dx, int dy) {
    CRect w;
    if (!WorkArea(src, w)) return;
    CRect moved = w, target;
    moved.OffsetRect(dx, dy);
    if (target.IntersectRect(moved, w)) {
        // Row order and memmove keep a copy onto itself correct.
        const bool down = dy > 0 && &src == this;
        for (int i = 0; i < target.Height(); ++i) {
            const int y = down ? target.bottom - 1 - i : target.top + i;
            std::memmove(PixelAddress(CPoint(target.left, y)),
                         src.PixelAddress(CPoint(target.left - dx, y - dy)), target.Width());
        }
    }
    // Uncovered strips: dy rows (top when dy >= 0, else bottom) full width, then dx columns
    // over the remaining rows.
    const int rowsOff = std::min(std::abs(dy), w.Height());
    CRect strip = w;
    CRect rest = w;
    if (dy >= 0) {
        strip.bottom = w.top + rowsOff;
        rest.top = strip.bottom;
    } else {
        strip.top = w.bottom - rowsOff;
        rest.bottom = strip.top;
    }
    if (!strip.IsRectEmpty()) FillRect(strip, 0);
    const int colsOff = std::min(std::abs(dx), w.Width());
    if (dx >= 0)
        rest.right = rest.left + colsOff;
    else
        rest.left = rest.right - colsOff;
    if (!rest.IsRectEmpty()) FillRect(rest, 0);
}

void CCoverageMask::AddSaturate(const CCoverageMask& src) {
    CombineWith(src, [](int a, int b) { return std::min(a + b, 255); });
}

void CCoverageMask::SubtractSaturate(const CCoverageMask& src) {
    CombineWith(src, [](int a, int b) { return std::max(a - b, 0); });
}

void CCoverageMask::AbsDifference(const CCoverageMask& src) {
    CombineWith(src, [](int a, int b) { return a >= b ? a - b : b - a - 1; });
}

void CCoverageMask::Multiply(const CCoverageMask& src) {
    // The product is divided by 256, so full coverage times full coverage gives (255×255)>>8 =
    // 254.
    CombineWith(src, [](int a, int b) { return (a * b) >> 8; });
}

void CCoverageMask::XorValue(BYTE value) {
    // The mask itself is the source, so the work area is just its own.
    CombineWith(*this, [value](int a, int) { return a ^ value; });
}

void CCoverageMask::Emboss(const CCoverageMask& src, CPoint offset) {
    // this(x, y) = (256 + src(x + dx, y + dy) - src(x - dx, y - dy)) >> 1 over W shrunk by
    // |dx|, |dy| (also limited to src, so both samples lie in it).
    CRect w;
    if (!WorkArea(src, w)) return;
    // Shrinking by |dx| and |dy| keeps both samples, at x+dx and x−dx, inside the area.
    w.DeflateRect(std::abs(offset.x), std::abs(offset.y));
    if (w.IsRectEmpty()) return;
    // Embossing a mask onto itself reads a snapshot: later rows need the old bytes.
    const bool self = &src == this;
    const std::vector<BYTE> snapshot =
        self ? std::vector<BYTE>(m_bytes.begin(), m_bytes.end()) : std::vector<BYTE>();
    const BYTE* base = self ? snapshot.data() : src.m_bytes.data();
    auto at = [&](int x, int y) {
        // The source's offset for a point is applied to `base`, so the snapshot and the live bytes
        // are indexed the same way.
        return base + (src.PixelAddress(CPoint(x, y)) - src.m_bytes.data());
    };
    for (int y = w.top; y < w.bottom; ++y) {
        const BYTE* plus = at(w.left + offset.x, y + offset.y);
        const BYTE* minus = at(w.left - offset.x, y - offset.y);
        BYTE* d = PixelAddress(CPoint(w.left, y));
        for (int i = 0; i < w.Width(); ++i)
            d[i] = static_cast<BYTE>((256 + plus[i] - minus[i]) >> 1);
    }
}

void CCoverageMask::CopyGlyph(const GreyGlyph& glyph, CPoint pen) {
    // A copy (not a maximum) of the glyph's box placed at the pen point, clipped to W.
    CRect box = glyph.box, w;
    box.OffsetRect(pen);
    if (!glyph.bits || !WorkArea(w) || !w.IntersectRect(w, box)) return;
    for (int y = w.top; y < w.bottom; ++y) {
        const BYTE* s =
            glyph.bits + static_cast<intptr_t>(y - box.top) * glyph.stride + (w.left - box.left);
        std::memcpy(PixelAddress(CPoint(w.left, y)), s, w.Width());
    }
}

void CCoverageMask::SetRect(const CRect& rect) {
    CRect w;
    if (WorkArea(w) && w.IntersectRect(w, rect)) FillRect(w, 255);
}

void CCoverageMask::SetFrame(const CRect& rect, int t) {
    // When two bands of thickness t would meet, the whole rect is set. For example, width 10 with
    // t = 5 gives 10 ≥ 10.
    if (2 * t >= rect.Width() || 2 * t >= rect.Height()) {
        SetRect(rect);
        return;
    }
    // The left and right bands run the full height, while the top and bottom bands span only
    // between them.
    SetRect(CRect(rect.left, rect.top, rect.left + t, rect.bottom));
    SetRect(CRect(rect.right - t, rect.top, rect.right, rect.bottom));
    SetRect(CRect(rect.left + t, rect.top, rect.right - t, rect.top + t));
    SetRect(CRect(rect.left + t, rect.bottom - t, rect.right - t, rect.bottom));
}
