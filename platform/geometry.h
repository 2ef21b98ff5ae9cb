// Points, sizes and rectangles with the Windows rules: right and bottom are exclusive, an
// empty rectangle has no area, normalising swaps reversed edges.
#pragma once

#include <algorithm>
#include <cstdint>

// Plain value type; the arithmetic is on int with no overflow check.
struct CPoint {
    int x = 0;
    int y = 0;
    constexpr CPoint() = default;
    constexpr CPoint(int x_, int y_) : x(x_), y(y_) {}
    constexpr bool operator==(const CPoint&) const = default;
    constexpr CPoint operator+(const CPoint& o) const { return {x + o.x, y + o.y}; }
    constexpr CPoint operator-(const CPoint& o) const { return {x - o.x, y - o.y}; }
    constexpr CPoint& operator+=(const CPoint& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr CPoint& operator-=(const CPoint& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
};

struct CSize {
    int cx = 0;
    int cy = 0;
    constexpr CSize() = default;
    constexpr CSize(int cx_, int cy_) : cx(cx_), cy(cy_) {}
    constexpr bool operator==(const CSize&) const = default;
};

struct CRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    constexpr CRect() = default;
    constexpr CRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
    // Right and bottom are p plus s, so a zero size gives an empty rectangle at p.
    constexpr CRect(CPoint p, CSize s)
        : left(p.x), top(p.y), right(p.x + s.cx), bottom(p.y + s.cy) {}
    constexpr bool operator==(const CRect&) const = default;

    // Negative for a reversed rectangle: CRect(10, 0, 4, 5).Width() is -6.
    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr CSize Size() const { return {Width(), Height()}; }
    constexpr CPoint TopLeft() const { return {left, top}; }
    constexpr CPoint BottomRight() const { return {right, bottom}; }
    // Division truncates toward zero, so the centre of (0,0,3,3) is (1,1) and that of (-3,-3,0,0)
    // is (-1,-1).
    constexpr CPoint CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }
    // No area (also when reversed).
    constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
    // Null is narrower than empty: (5,5,5,5) has no area yet is not null.
    constexpr bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // Right and bottom are excluded: in (0,0,10,10) the point (9,9) is inside and (10,0) is not.
    constexpr bool PtInRect(CPoint p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    constexpr void SetRect(int l, int t, int r, int b) { *this = CRect(l, t, r, b); }
    constexpr void SetRectEmpty() { *this = CRect(); }
    constexpr void OffsetRect(int dx, int dy) {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    constexpr void OffsetRect(CPoint d) { OffsetRect(d.x, d.y); }
    // Negative amounts shrink the rectangle and can reverse it, which then counts as empty.
    constexpr void InflateRect(int dx, int dy) {
        left -= dx;
        right += dx;
        top -= dy;
        bottom += dy;
    }
    constexpr void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    // Only swaps edges, so width and height become non-negative and the covered area is unchanged.
    constexpr void NormalizeRect() {
        if (left > right) std::swap(left, right);
        if (top > bottom) std::swap(top, bottom);
    }
    // Intersection of a and b; empty (all zero) and false when they do not overlap.
    constexpr bool IntersectRect(const CRect& a, const CRect& b) {
        // Takes the inner edge on each side: (0,0,10,10) and (5,5,20,20) give (5,5,10,10).
        // Touching rectangles such as (0,0,5,5) and (5,0,9,5) give an empty result because right
        // is exclusive.
        CRect r(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom));
        // *this is written only after r is built, so a or b may be *this.
        if (r.IsRectEmpty()) {
            SetRectEmpty();
            return false;
        }
        *this = r;
        return true;
    }
    // Bounding box of a and b; an empty operand is ignored.
    constexpr bool UnionRect(const CRect& a, const CRect& b) {
        // When both are empty the result is all zero and the return is false.
        if (a.IsRectEmpty()) {
            *this = b.IsRectEmpty() ? CRect() : b;
            return !IsRectEmpty();
        }
        if (b.IsRectEmpty()) {
            *this = a;
            return true;
        }
        *this = CRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                      std::max(a.bottom, b.bottom));
        return true;
    }
    // a minus b when b covers a whole side of a (else a); false when the result is empty.
    constexpr bool SubtractRect(const CRect& a, const CRect& b) {
        // Example: a = (0,0,10,10) minus b = (0,0,10,4) leaves (0,4,10,10); b = (3,3,6,6) covers
        // no whole side and leaves a unchanged.
        CRect r = a, i;
        if (!i.IntersectRect(a, b)) {
            *this = a;
            return !IsRectEmpty();
        }
        // When b covers all of a, this top case moves top to bottom, so r is empty and the call
        // returns false.
        if (i.left == a.left && i.right == a.right) {
            if (i.top == a.top)
                r.top = i.bottom;
            else if (i.bottom == a.bottom)
                r.bottom = i.top;
        } else if (i.top == a.top && i.bottom == a.bottom) {
            if (i.left == a.left)
                r.left = i.right;
            else if (i.right == a.right)
                r.right = i.left;
        }
        if (r.IsRectEmpty()) {
            SetRectEmpty();
            return false;
        }
        *this = r;
        return true;
    }
};
