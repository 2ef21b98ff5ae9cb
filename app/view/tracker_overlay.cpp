#include "app/view/tracker_overlay.h"

#include <algorithm>

namespace {

// The pixels a 1-pixel outline of the rectangle covers.
CRect OutlineArea(CRect r) {
    r.NormalizeRect();
    r.InflateRect(1, 1);
    return r;
}

}  // namespace

CTrackerOverlay::CTrackerOverlay(std::function<void(const CRect&)> changed)
    : m_changed(std::move(changed)) {}

void CTrackerOverlay::Toggle(const Shape& shape) {
    const auto it = std::find(m_shapes.begin(), m_shapes.end(), shape);
    if (it != m_shapes.end()) {
        m_shapes.erase(it);
    } else {
        m_shapes.push_back(shape);
    }
    if (m_changed) m_changed(OutlineArea(shape.rect));
}

void CTrackerOverlay::SetMarquee(const CRect& rect) {
    if (rect == m_marquee) return;
    if (m_changed && !m_marquee.IsRectEmpty()) m_changed(OutlineArea(m_marquee));
    m_marquee = rect;
    if (m_changed && !m_marquee.IsRectEmpty()) m_changed(OutlineArea(m_marquee));
}

void CTrackerOverlay::Clear() {
    for (const Shape& s : m_shapes)
        if (m_changed) m_changed(OutlineArea(s.rect));
    m_shapes.clear();
    SetMarquee(CRect());
}
