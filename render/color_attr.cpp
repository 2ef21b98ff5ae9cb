#include "render/color_attr.h"

#include "platform/fw_archive.h"
#include "render/attr_archive.h"

void CColorAttr::SetAll(const ColorSet& face, const ColorSet& border, const ColorSet& shadow) {
    m_fills[kFace] = face;
    m_fills[kBorder] = border;
    m_fills[kShadow] = shadow;
}

void CColorAttr::Serialize(platform::FwArchive& ar) {
    if (ar.IsStoring()) {
        for (const ColorSet& f : m_fills) {
            ar.WriteDword(f.color1);
            ar.WriteDword(f.color2);
            ar.WriteString(f.GetPath());
            ar.WriteInt(f.angle);
        }
        return;
    }
    // Read into a copy so that a corrupt record leaves this attribute as it was.
    ColorSet fills[kFillCount];
    for (ColorSet& f : fills) {
        f.color1 = ar.ReadDword();
        f.color2 = ar.ReadDword();
        // The path must fit its 260-byte field with the terminator.
        if (!f.SetPath(ar.ReadString(ColorSet::kPathSize - 1))) ThrowCorruptAttr();
        f.angle = ar.ReadInt();
    }
    SetAll(fills[kFace], fills[kBorder], fills[kShadow]);
}

bool CColorAttr::IsEqual(const CColorAttr& o) const {
    for (int i = 0; i < kFillCount; ++i)
        if (!m_fills[i].IsEqual(o.m_fills[i])) return false;
    return true;
}

void CColorAttr::Assign(const CColorAttr& o) {
    if (IsDifferent(o)) SetAll(o.m_fills[kFace], o.m_fills[kBorder], o.m_fills[kShadow]);
}
