/*
 * Keeps the set of drawn trackers by toggling: drawing an equal shape again removes it, so a
 * redraw that erases cancels the draw. Every toggle reports the normalized rectangle to repaint.
 */
#include "app/view/tracker_overlay.h"

#include <algorithm>

namespace {

CRect Normalized(CRect r) {
    r.NormalizeRect();
    return r;
}

}  // namespace

CTrackerOverlay::CTrackerOverlay(Changed changed) : m_changed(std::move(changed)) {}

void CTrackerOverlay::Toggle(const Shape& shape) {
    const auto it = std::find(m_shapes.begin(), m_shapes.end(), shape);
    if (it != m_shapes.end()) {
        m_shapes.erase(it);
    } else {
        m_shapes.push_back(shape);
    }
    if (m_changed) m_changed(Normalized(shape.rect), shape.ellipse);
}

void CTrackerOverlay::SetMarquee(const CRect& rect) {
    if (rect == m_marquee) return;
    // Both the old and the new marquee are reported, and empty ones are skipped.
    if (m_changed && !m_marquee.IsRectEmpty()) m_changed(m_marquee, false);
    m_marquee = rect;
    if (m_changed && !m_marquee.IsRectEmpty()) m_changed(m_marquee, false);
}

void CTrackerOverlay::Clear() {
    for (const Shape& s : m_shapes)
        if (m_changed) m_changed(Normalized(s.rect), s.ellipse);
    m_shapes.clear();
    SetMarquee(CRect());
}
