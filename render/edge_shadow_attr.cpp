/*
 * Stores the border and shadow settings and derives the rectangles a painter needs from them.
 * Setting, comparing and copying all funnel through SetEdgeShadow and EdgeShadowEqual. Loading
 * reads six bytes and rejects any direction outside the eight steps. The rectangle methods grow a
 * body rectangle by border width and shadow density and move it by the shadow offset.
 */
#include "render/edge_shadow_attr.h"

#include "platform/fw_archive.h"
#include "render/attr_archive.h"

namespace {

// Index 0 is up, and the steps go clockwise in eighths, with y growing downwards.
constexpr CPoint kDirectionSteps[CEdgeShadowAttr::kDirectionCount] = {
    {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};

}  // namespace

void CEdgeShadowAttr::SetEdgeShadow(int width, int kind, int density, int shadowKind, int direction,
                                    int distance) {
    m_nBorderWidth = width;
    m_nBorderKind = kind;
    m_nShadowDensity = density;
    m_nShadowKind = shadowKind;
    m_nShadowDirection = direction;
    m_nShadowDistance = distance;
}

void CEdgeShadowAttr::Serialize(platform::FwArchive& ar) {
    // Six bytes, each the low byte of its field.
    if (ar.IsStoring()) {
        // Each field is written as its low byte, so loaded fields always lie in 0..255.
        for (int32_t v : {m_nBorderWidth, m_nBorderKind, m_nShadowDensity, m_nShadowKind,
                          m_nShadowDirection, m_nShadowDistance})
            ar.WriteByte(static_cast<uint8_t>(v));
        return;
    }
    uint8_t b[6];
    ar.ReadExact(b, sizeof b);
    // The direction indexes the eight steps: anything else is a corrupt record.
    if (b[4] >= kDirectionCount) ThrowCorruptAttr();
    SetEdgeShadow(b[0], b[1], b[2], b[3], b[4], b[5]);
}

bool CEdgeShadowAttr::EdgeShadowEqual(const CEdgeShadowAttr& o) const {
    return m_nBorderWidth == o.m_nBorderWidth && m_nBorderKind == o.m_nBorderKind &&
           m_nShadowDensity == o.m_nShadowDensity && m_nShadowKind == o.m_nShadowKind &&
           m_nShadowDirection == o.m_nShadowDirection && m_nShadowDistance == o.m_nShadowDistance;
}

void CEdgeShadowAttr::CopyEdgeShadow(const CEdgeShadowAttr& o) {
    SetEdgeShadow(o.m_nBorderWidth, o.m_nBorderKind, o.m_nShadowDensity, o.m_nShadowKind,
                  o.m_nShadowDirection, o.m_nShadowDistance);
}

bool CEdgeShadowAttr::IsEqual(const CEdgeShadowAttr& other) const {
    return EdgeShadowEqual(other);
}

void CEdgeShadowAttr::Assign(const CEdgeShadowAttr& other) {
    // Copies only when some field differs.
    if (IsDifferent(other)) CopyEdgeShadow(other);
}

CPoint CEdgeShadowAttr::GetShadowOffset() const {
    // A direction that never came from a file or the panes casts no offset.
    if (m_nShadowDirection < 0 || m_nShadowDirection >= kDirectionCount) return {0, 0};
    const CPoint step = kDirectionSteps[m_nShadowDirection];
    // Example: direction 3, step (1, 1), with distance 4 gives (4, 4).
    return {step.x * m_nShadowDistance, step.y * m_nShadowDistance};
}

CRect CEdgeShadowAttr::GetEdgeBounds(const CRect& body) const {
    // Example: a soft border of width 3 grows the body by 6 on each side.
    const int grow = m_nBorderKind == kSoftBorder ? 2 * m_nBorderWidth : m_nBorderWidth;
    CRect r = body;
    r.InflateRect(grow, grow);
    return r;
}

CRect CEdgeShadowAttr::GetShadowRect(const CRect& body) const {
    const int grow = m_nShadowDensity + m_nBorderWidth;
    CRect r = body;
    r.InflateRect(grow, grow);
    r.OffsetRect(GetShadowOffset());
    return r;
}

// Example: body (0, 0, 10, 10), hard border 2, density 3, direction 2, distance 4. The edge bounds
// are (-2, -2, 12, 12), and the shadow is (-1, -5, 19, 15). Their union is (-2, -5, 19, 15).
CRect CEdgeShadowAttr::GetShadowedBounds(const CRect& body) const {
    CRect shadow = body;
    shadow.InflateRect(m_nBorderWidth, m_nBorderWidth);
    shadow.OffsetRect(GetShadowOffset());
    shadow.InflateRect(m_nShadowDensity, m_nShadowDensity);
    CRect r;
    r.UnionRect(GetEdgeBounds(body), shadow);
    return r;
}
