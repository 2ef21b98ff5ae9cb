/*
 * Integer arithmetic that keeps a client area at 4:3 or 16:9. The two ratio helpers round to the
 * nearest pixel, and KeepFrameAspect strips the window's metrics from the proposed rectangle,
 * recomputes the side that follows the dragged edge and adds the metrics back.
 */
#include "app/frame/frame_aspect.h"

int AspectHeightOf(int width, bool hd) {
    // The +8 and +2 are half the divisors, so results round to nearest: an HD width of 600 gives
    // (5400 + 8) / 16 = 338.
    return hd ? (9 * width + 8) / 16 : (3 * width + 2) / 4;
}

int AspectWidthOf(int height, bool hd) {
    return hd ? (16 * height + 4) / 9 : (4 * height + 1) / 3;
}

CRect KeepFrameAspect(const CRect& proposed, SizingEdge edge, bool hd, CSize metrics) {
    CRect r = proposed;
    const int w = r.Width() - metrics.cx;
    const int h = r.Height() - metrics.cy;
    // Dragging the top or bottom sets the width from the height; the top corners move the top edge
    // so the bottom stays put; all other edges and the bottom corners move the bottom edge.
    switch (edge) {
        case SizingEdge::top:
        case SizingEdge::bottom:
            r.right = r.left + AspectWidthOf(h, hd) + metrics.cx;
            break;
        case SizingEdge::topLeft:
        case SizingEdge::topRight:
            r.top = r.bottom - AspectHeightOf(w, hd) - metrics.cy;
            break;
        default:
            r.bottom = r.top + AspectHeightOf(w, hd) + metrics.cy;
            break;
    }
    return r;
}

CSize InitialClientSize(bool hd) {
    return hd ? CSize(600, 338) : CSize(560, 420);
}

CSize MaximumClientSize(bool hd) {
    return hd ? CSize(960, 540) : CSize(800, 600);
}

CSize MinimumClientSize(bool hd) {
    return hd ? CSize(320, 180) : CSize(160, 120);
}
