/*
 * Keeps a shape's form and ring thickness on top of the border and shadow values it inherits from
 * CEdgeShadowAttr. It writes them as two bytes followed by the base record, and reads them back in
 * the same order. Reading and Assign both apply their values through Set.
 */
#include "render/shape_attr.h"

#include "platform/fw_archive.h"

void CShapeAttr::Set(int form, int thickness, int borderWidth, int borderKind, int density,
                     int shadowKind, int direction, int distance) {
    m_nForm = form;
    m_nThickness = thickness;
    SetEdgeShadow(borderWidth, borderKind, density, shadowKind, direction, distance);
}

void CShapeAttr::Serialize(platform::FwArchive& ar) {
    if (ar.IsStoring()) {
        // Only the low byte of each value is written, so a form or thickness above 255 reads back
        // truncated.
        ar.WriteByte(static_cast<uint8_t>(m_nForm));
        ar.WriteByte(static_cast<uint8_t>(m_nThickness));
        CEdgeShadowAttr::Serialize(ar);
        return;
    }
    // Read into a copy so that a corrupt record leaves this attribute as it was.
    CShapeAttr t;
    t.m_nForm = ar.ReadByte();
    t.m_nThickness = ar.ReadByte();
    t.CEdgeShadowAttr::Serialize(ar);
    Set(t.m_nForm, t.m_nThickness, t.m_nBorderWidth, t.m_nBorderKind, t.m_nShadowDensity,
        t.m_nShadowKind, t.m_nShadowDirection, t.m_nShadowDistance);
}

bool CShapeAttr::IsEqual(const CShapeAttr& o) const {
    return EdgeShadowEqual(o) && m_nForm == o.m_nForm && m_nThickness == o.m_nThickness;
}

void CShapeAttr::Assign(const CShapeAttr& o) {
    // Set runs only when some value differs, so assigning an equal attribute leaves this one
    // untouched.
    if (IsDifferent(o))
        Set(o.m_nForm, o.m_nThickness, o.m_nBorderWidth, o.m_nBorderKind, o.m_nShadowDensity,
            o.m_nShadowKind, o.m_nShadowDirection, o.m_nShadowDistance);
}
