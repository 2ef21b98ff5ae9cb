// The drag trackers as the view shows them: the model draws and erases a tracker by drawing
// it twice, so each rectangle drawn an odd number of times is shown, over the display image
// instead of into it. Every change is reported as a frame area to repaint.
#pragma once

#include <functional>
#include <vector>

#include "model/editor_hooks.h"

class CTrackerOverlay : public IMarkPainter {
public:
    struct Shape {
        CRect rect;
        bool ellipse = false;
        bool operator==(const Shape& o) const { return rect == o.rect && ellipse == o.ellipse; }
    };
    // Called with the frame rectangle of each shape that appeared or went, and whether it
    // is an ellipse (a rectangle's outline covers only its edges).
    using Changed = std::function<void(const CRect&, bool ellipse)>;
    explicit CTrackerOverlay(Changed changed);

    void XorHatchRect(const CRect&) override {}
    void HandleBox(const CRect&) override {}
    void XorTrackerRect(const CRect& rect) override { Toggle({rect, false}); }
    void XorTrackerEllipse(const CRect& rect) override { Toggle({rect, true}); }
    // The marquee rectangle, shown alone besides the trackers; empty hides it.
    void SetMarquee(const CRect& rect);

    const std::vector<Shape>& GetShapes() const { return m_shapes; }
    const CRect& GetMarquee() const { return m_marquee; }
    bool IsEmpty() const { return m_shapes.empty() && m_marquee.IsRectEmpty(); }
    void Clear();

private:
    void Toggle(const Shape& shape);

    Changed m_changed;
    std::vector<Shape> m_shapes;
    CRect m_marquee;
};
