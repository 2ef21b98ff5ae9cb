/*
 * Integer geometry for the editing view: fitting the display rectangle into the client area,
 * mapping frame and display pixels, scroll extents, caret placement and scrolling, grid points and
 * wheel steps. Every function is pure, and ViewMapping carries the four values each conversion
 * reads. Scaling goes through MulDivFloor, with a 64-bit product and floor rounding, so points
 * above or left of the origin round the same way as the rest. Extent keeps each scaling divisor at
 * least 1, so an empty frame or display cannot divide by zero.
 */
#include "app/view/view_layout.h"

#include <algorithm>

DisplayLayout ComputeDisplayLayout(CSize client, bool hd) {
    const int w = std::max(0, client.cx), h = std::max(0, client.cy);
    int dw, dh, fitH, fitW;
    if (hd) {
        dw = std::min(w, 960);
        dh = std::min(h, 540);
        // Rounded to nearest: a 960-wide display gives fitH = (8640 + 8) / 16 = 540.
        fitH = (dw * 9 + 8) / 16;
        fitW = (dh * 16 + 4) / 9;
    } else {
        dw = std::min(w, 800);
        dh = std::min(h, 600);
        fitH = (dw * 3 + 2) / 4;
        fitW = (dh * 4 + 1) / 3;
    }
    // Too short for the width's matching height, the width shrinks; too tall, the height shrinks.
    // SD client 1000 x 500: dw 800, dh 500, fitH 600, so dw = 2001 / 3 = 667 at offset (166, 0).
    if (dh < fitH) {
        dw = fitW;
    } else if (dh > fitH) {
        dh = fitH;
    }
    return {CSize(dw, dh), CPoint((w - dw) / 2, (h - dh) / 2)};
}

namespace {

int Extent(int v) {
    return std::max(1, v);
}

// Integer a * b / c with the quotient rounded towards minus infinity.
int MulDivFloor(int a, int b, int c) {
    const long long n = static_cast<long long>(a) * b;
    long long q = n / c;
    // Division truncates toward zero, so with a remainder and differing signs the quotient is one
    // too high: -7 / 2 truncates to -3 and is lowered to -4.
    if ((n % c != 0) && ((n < 0) != (c < 0))) --q;
    return static_cast<int>(q);
}

int MulDivCeil(int a, int b, int c) {
    // Ceiling as the negated floor of the negated numerator: MulDivCeil(7, 1, 2) =
    // -MulDivFloor(-7, 1, 2) = 4.
    return -MulDivFloor(-a, b, c);
}

}  // namespace

CPoint ViewMapping::ToDisplay(CPoint p) const {
    return CPoint(offset.x + MulDivFloor(p.x - origin.x, Extent(display.cx), Extent(frame.cx)),
                  offset.y + MulDivFloor(p.y - origin.y, Extent(display.cy), Extent(frame.cy)));
}

CPoint ViewMapping::ToFrame(CPoint p) const {
    return CPoint(origin.x + MulDivFloor(p.x - offset.x, Extent(frame.cx), Extent(display.cx)),
                  origin.y + MulDivFloor(p.y - offset.y, Extent(frame.cy), Extent(display.cy)));
}

CRect ViewMapping::ToDisplayRect(const CRect& r) const {
    const int dw = Extent(display.cx), dh = Extent(display.cy);
    const int fw = Extent(frame.cx), fh = Extent(frame.cy);
    return CRect(offset.x + MulDivFloor(r.left - origin.x, dw, fw),
                 offset.y + MulDivFloor(r.top - origin.y, dh, fh),
                 offset.x + MulDivCeil(r.right - origin.x, dw, fw),
                 offset.y + MulDivCeil(r.bottom - origin.y, dh, fh));
}

CRect ViewMapping::InvalidArea(const CRect& canvasRect) const {
    CRect r = canvasRect;
    // The rectangle is relative to the scroll origin, so it is shifted back into frame coordinates
    // before scaling.
    r.OffsetRect(origin);
    r = ToDisplayRect(r);
    r.InflateRect(1, 1);
    return r;
}

CSize ComputeScrollSize(CPoint origin, int pageType, CSize frame, const CRect& objectsRect) {
    const int W = frame.cx, H = frame.cy;
    // For a 720 x 576 frame at origin (0, 100), a roll's range height is 100 + 576 + 288 = 964
    // before objects extend it.
    CRect range(0, 0, origin.x + W + W / 2, origin.y + H + H / 2);
    CRect objects = objectsRect;
    if (!objects.IsRectEmpty()) {
        objects.OffsetRect(W / 4, H / 4);
        range.UnionRect(range, objects);
    }
    return CSize(pageType == 2 ? range.Width() : W, pageType == 1 ? range.Height() : H);
}

CRect ComputeCaretRect(const ViewMapping& m, int ascent, int descent, CPoint caret) {
    const int fw = Extent(m.frame.cx), fh = Extent(m.frame.cy);
    // Height is scaled rounding to nearest: 40 frame pixels with a 576 frame and a 432 display
    // give (17280 + 288) / 576 = 30.
    const int height = ((ascent + descent) * m.display.cy + fh / 2) / fh;
    const int x = MulDivFloor(m.display.cx, caret.x - m.origin.x - 1, fw) + m.offset.x;
    const int y = m.offset.y + MulDivFloor(caret.y - ascent - m.origin.y + 1, m.display.cy, fh);
    return CRect(x, y, x + 2, y + height);
}

CPoint ComputeCaretScroll(CPoint origin, CSize frame, int pageType, CPoint caret, int ascent,
                          int descent) {
    const int W = frame.cx, H = frame.cy;
    int sx = origin.x, sy = origin.y;
    // A margin of 30 pixels across and 20 down is kept; a caret inside it moves the origin so the
    // caret sits a quarter frame from that edge.
    if (caret.x - sx < 30) {
        sx = caret.x - W / 4;
    } else if (caret.x - sx >= W - 30) {
        sx = caret.x + W / 4 - W;
    }
    if ((caret.y - sy) - ascent < 20) {
        sy = caret.y - H / 4;
    } else if ((caret.y - sy) + descent >= H - 20) {
        sy = caret.y + ascent + descent + H / 4 - H;
    }
    // Only a roll scrolls vertically and only a crawl horizontally; the other axis is pinned to 0,
    // and negative origins are clamped to 0.
    if (pageType != 2) sx = 0;
    if (pageType != 1) sy = 0;
    return CPoint(std::max(0, sx), std::max(0, sy));
}

std::vector<CPoint> ComputeGridPoints(CSize frame, int gw, int gh) {
    std::vector<CPoint> points;
    if (gw <= 0 || gh <= 0) return points;
    // Starting at half of the step plus the remainder centres the grid: width 720 with gw 50
    // starts at (50 + 20) / 2 = 35.
    for (int y = (gh + frame.cy % gh) / 2; y < frame.cy; y += gh)
        for (int x = (gw + frame.cx % gw) / 2; x < frame.cx; x += gw) points.emplace_back(x, y);
    return points;
}

int WheelScrollDistance(int delta, int lines, int lineSize, int page) {
    if (delta == 0) return 0;
    // A negative line count scrolls a whole page per event, whatever the size of delta.
    if (lines < 0) return delta > 0 ? -page : page;
    // One notch (120) of 3 lines at 20 pixels gives -60, scrolling back; the result is capped at
    // one page either way.
    const long long distance = -static_cast<long long>(delta) * lines * lineSize / 120;
    return static_cast<int>(std::clamp<long long>(distance, -page, page));
}
