// The editing view's geometry as pure functions: where the scaled frame sits in the window,
// how frame and display coordinates map, how far a page scrolls, where the caret goes.
#pragma once

#include <vector>

#include "platform/geometry.h"

struct DisplayLayout {
    CSize size;     // the display rectangle's size
    CPoint offset;  // its top-left in the client area
};

// The largest 4:3 (16:9 on an HD device) rectangle of at most 800 x 600 (960 x 540) that
// fits the client area, centred.
DisplayLayout ComputeDisplayLayout(CSize client, bool hd);

// Frame <-> display mapping for a display of `display` pixels at `offset` showing a frame of
// `frame` pixels from `origin` on.
struct ViewMapping {
    CSize frame;
    CSize display;
    CPoint offset;
    CPoint origin;

    // A frame point to the window, rounding down.
    CPoint ToDisplay(CPoint p) const;
    // A window point to the frame, rounding down.
    CPoint ToFrame(CPoint p) const;
    // A rectangle relative to the origin as the window area to repaint: left and top round
    // down, right and bottom up, grown by one pixel.
    CRect InvalidArea(const CRect& canvasRect) const;
    // A frame rectangle to the window, left and top down, right and bottom up.
    CRect ToDisplayRect(const CRect& frameRect) const;
};

// The total scroll size for a page type at a scroll origin: a roll (1) scrolls vertically
// and a crawl (2) horizontally, at least half a frame past what is shown and a quarter
// frame past the last object; other pages never scroll.
CSize ComputeScrollSize(CPoint origin, int pageType, CSize frame, const CRect& objectsRect);

// The text caret in the window: 2 pixels wide.
CRect ComputeCaretRect(const ViewMapping& m, int ascent, int descent, CPoint caret);

// The scroll origin that keeps a caret in view, for the page type.
CPoint ComputeCaretScroll(CPoint origin, CSize frame, int pageType, CPoint caret, int ascent,
                          int descent);

// How far the view scrolls for a wheel delta (120 a notch; positive away from the operator,
// which scrolls back): `lines` per notch of `lineSize` each, at most one page. A negative
// line count is the desktop asking for a page per notch.
int WheelScrollDistance(int delta, int lines, int lineSize, int page);

// Grid points in frame coordinates (fixed to the display, not scrolled).
std::vector<CPoint> ComputeGridPoints(CSize frame, int gridWidth, int gridHeight);
