#include "render/color_attr.h"

#include <cstring>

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
    if (ReadInPlace(ar)) return;
    ReadPlain(ar);
}

bool CColorAttr::ReadInPlace(platform::FwArchive& ar) {
    // Each fill: DWORD, DWORD, path (a length byte below 255 and the bytes), INT. Only a record
    // lying whole in memory in that short form is taken here; it is checked whole before
    // anything changes, and every other record goes the plain way.
    const std::span<const uint8_t> in = ar.PeekInPlace();
    size_t at[kFillCount];
    size_t end = 0;
    for (size_t& fill : at) {
        fill = end;
        if (in.size() - end < 9) return false;
        const size_t length = in[end + 8];
        if (length == 0xFF) return false;  // long prefixes and the Unicode marker
        end += 9 + length + 4;
        if (end > in.size()) return false;
    }
    for (int i = 0; i < kFillCount; ++i) {
        const uint8_t* p = in.data() + at[i];
        ColorSet& f = m_fills[i];
        const size_t length = p[8];
        f.color1 = platform::LittleEndianDwordAt(p);
        f.color2 = platform::LittleEndianDwordAt(p + 4);
        if (length > 0) std::memcpy(f.path, p + 9, length);
        std::memset(f.path + length, 0, ColorSet::kPathSize - length);
        f.angle = static_cast<int32_t>(platform::LittleEndianDwordAt(p + 9 + length));
    }
    return ar.TakeInPlace(end) != nullptr;  // shown whole above
}

void CColorAttr::ReadPlain(platform::FwArchive& ar) {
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
