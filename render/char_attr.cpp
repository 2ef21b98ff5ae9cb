/*
 * Sets, stores, loads, compares and copies a character's attributes, and obtains font metrics
 * through the glyph style target. Loading first tries ReadInPlace on a whole 30-byte record and
 * otherwise falls back to ReadPlain. Both paths end in Set, which clears the metrics cache.
 * GetTextMetrics fills that cache on demand through mutable members, so it can run on a const
 * attribute.
 */
#include "render/char_attr.h"

#include "platform/fw_archive.h"
#include "render/glyph_style_target.h"

void CCharAttr::Set(uint32_t fontId, int bold, int italic, int hollow, int height, int width,
                    int thickness, int lineSpacing, int letterSpacing, int borderWidth,
                    int borderKind, int density, int shadowKind, int direction, int distance) {
    m_nFontId = fontId;
    m_bBold = bold;
    m_bItalic = italic;
    m_bHollow = hollow;
    m_nHeight = height;
    m_nWidth = width;
    m_nThickness = thickness;
    m_nLineSpacing = lineSpacing;
    m_nLetterSpacing = letterSpacing;
    SetEdgeShadow(borderWidth, borderKind, density, shadowKind, direction, distance);
    // Any change of values makes the cached metrics stale, so the next GetTextMetrics realises the
    // font again.
    m_bMetricsValid = 0;
}

void CCharAttr::Serialize(platform::FwArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteDword(m_nFontId);
        ar.WriteByte(static_cast<uint8_t>(m_bBold));
        ar.WriteByte(static_cast<uint8_t>(m_bItalic));
        ar.WriteByte(static_cast<uint8_t>(m_bHollow));
        ar.WriteInt(m_nHeight);
        ar.WriteInt(m_nWidth);
        // Only the low byte of the thickness is written, to match the byte the readers take back.
        ar.WriteByte(static_cast<uint8_t>(m_nThickness));
        ar.WriteInt(m_nLineSpacing);
        ar.WriteInt(m_nLetterSpacing);
        CEdgeShadowAttr::Serialize(ar);
        return;
    }
    if (ReadInPlace(ar)) return;
    ReadPlain(ar);
}

bool CCharAttr::ReadInPlace(platform::FwArchive& ar) {
    // DWORD font, three flag bytes, INT height, INT width, BYTE thickness, INT line and INT
    // letter spacing, six edge and shadow bytes. A direction outside the eight is left to the
    // plain way, to fail alike.
    const std::span<const uint8_t> in = ar.PeekInPlace();
    // Byte 28 is the direction, the fifth of the six edge and shadow bytes. A value at or above
    // kDirectionCount makes the fast path step aside.
    if (in.size() < kRecordSize || in[28] >= kDirectionCount) return false;
    const uint8_t* p = in.data();
    auto integer = [p](int at) { return static_cast<int32_t>(platform::LittleEndianDwordAt(p + at)); };
    // Offsets: font 0–3; bold, italic and hollow at 4, 5 and 6; height 7–10; width 11–14;
    // thickness 15; line spacing 16–19; letter spacing 20–23; then border width, kind, density,
    // shadow kind, direction and distance at 24–29. That totals 30 bytes, which is kRecordSize.
    Set(platform::LittleEndianDwordAt(p), p[4], p[5], p[6], integer(7), integer(11), p[15],
        integer(16), integer(20), p[24], p[25], p[26], p[27], p[28], p[29]);
    // The record is consumed only after Set has applied it; nothing was taken from the archive
    // before this point.
    return ar.TakeInPlace(kRecordSize) != nullptr;  // shown whole above
}

void CCharAttr::ReadPlain(platform::FwArchive& ar) {
    // Read into a copy so that a corrupt record leaves this attribute as it was.
    CCharAttr t;
    t.m_nFontId = ar.ReadDword();
    t.m_bBold = ar.ReadByte();
    t.m_bItalic = ar.ReadByte();
    t.m_bHollow = ar.ReadByte();
    t.m_nHeight = ar.ReadInt();
    t.m_nWidth = ar.ReadInt();
    t.m_nThickness = ar.ReadByte();
    t.m_nLineSpacing = ar.ReadInt();
    t.m_nLetterSpacing = ar.ReadInt();
    // The edge and shadow fields are read into the copy as well, through the base class's own
    // loading.
    t.CEdgeShadowAttr::Serialize(ar);
    // Only a complete read reaches Set, which also invalidates the metrics.
    Set(t.m_nFontId, t.m_bBold, t.m_bItalic, t.m_bHollow, t.m_nHeight, t.m_nWidth, t.m_nThickness,
        t.m_nLineSpacing, t.m_nLetterSpacing, t.m_nBorderWidth, t.m_nBorderKind, t.m_nShadowDensity,
        t.m_nShadowKind, t.m_nShadowDirection, t.m_nShadowDistance);
}

bool CCharAttr::IsEqual(const CCharAttr& o) const {
    // The metrics cache is left out, so two attributes with equal values compare equal whether or
    // not either has realised its font.
    return EdgeShadowEqual(o) && m_nFontId == o.m_nFontId && m_bBold == o.m_bBold &&
           m_bItalic == o.m_bItalic && m_bHollow == o.m_bHollow && m_nHeight == o.m_nHeight &&
           m_nWidth == o.m_nWidth && m_nThickness == o.m_nThickness &&
           m_nLineSpacing == o.m_nLineSpacing && m_nLetterSpacing == o.m_nLetterSpacing;
}

void CCharAttr::Assign(const CCharAttr& o) {
    // Equal values return early, so this object keeps its own metrics cache.
    if (!IsDifferent(o)) return;
    Set(o.m_nFontId, o.m_bBold, o.m_bItalic, o.m_bHollow, o.m_nHeight, o.m_nWidth, o.m_nThickness,
        o.m_nLineSpacing, o.m_nLetterSpacing, o.m_nBorderWidth, o.m_nBorderKind, o.m_nShadowDensity,
        o.m_nShadowKind, o.m_nShadowDirection, o.m_nShadowDistance);
    // Set has just cleared the cache, so copying the other object's metrics and flag afterwards
    // keeps a font it already realised.
    m_tm = o.m_tm;
    m_bMetricsValid = o.m_bMetricsValid;
}

void CCharAttr::SelectIntoRasterizer() const {
    GlyphStyleTarget* target = GetGlyphStyleTarget();
    if (!target) return;
    // Thickness and line spacing are applied by the cell, not by the rasteriser.
    target->SelectFontId(m_nFontId);
    target->SetStyle(m_bBold, m_bItalic, m_nHeight, m_nWidth, m_nLetterSpacing);
}

void CCharAttr::GetTextMetrics(TEXTMETRICA& out) const {
    if (!m_bMetricsValid) {
        if (GlyphStyleTarget* target = GetGlyphStyleTarget()) {
            // The target's lock is held from selection through reading, as SelectIntoRasterizer
            // requires of its caller.
            GlyphStyleLock lock(*target);
            SelectIntoRasterizer();
            target->RealizeFont();
            target->GetTextMetrics(m_tm);
            m_bMetricsValid = 1;
        }
    }
    // m_tm is copied out even when no target was found and the cache stays invalid.
    out = m_tm;
}
