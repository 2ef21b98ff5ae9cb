// The look of a character: face, size, style and spacing, with border and shadow.
#pragma once

#include <cstddef>
#include <cstdint>

#include "render/edge_shadow_attr.h"
#include "render/text_metrics.h"

class CCharAttr : public CEdgeShadowAttr {
public:
    CCharAttr() = default;

    void Set(uint32_t fontId, int bold, int italic, int hollow, int height, int width,
             int thickness, int lineSpacing, int letterSpacing, int borderWidth, int borderKind,
             int density, int shadowKind, int direction, int distance);
    void Serialize(platform::FwArchive& ar) override;
    // Loading, the two ways Serialize takes: in place from a record that lies whole in
    // memory (false, nothing read, otherwise), and value by value.
    bool ReadInPlace(platform::FwArchive& ar);
    void ReadPlain(platform::FwArchive& ar);
    static constexpr size_t kRecordSize = 30;
    // The fifteen values (the metrics cache is not compared).
    bool IsEqual(const CCharAttr& other) const;
    bool IsDifferent(const CCharAttr& other) const { return !IsEqual(other); }
    // Copies the values and the metrics cache when different.
    void Assign(const CCharAttr& other);

    // Face and style into the glyph rasteriser; the caller holds its lock.
    void SelectIntoRasterizer() const;
    // The realised font's metrics, cached until the next Set. Without a rasteriser the
    // cache stays invalid and the metrics are zero.
    void GetTextMetrics(TEXTMETRICA& out) const;
    bool HasValidMetrics() const { return m_bMetricsValid != 0; }
    // After a value was changed directly: the metrics are realised again on the next use.
    void InvalidateMetrics() { m_bMetricsValid = 0; }

    uint32_t m_nFontId = 0;  // CRC-32 face id
    int32_t m_bBold = 0;
    int32_t m_bItalic = 0;
    int32_t m_bHollow = 0;
    int32_t m_nHeight = 0;
    int32_t m_nWidth = 0;  // percent of the natural width
    int32_t m_nThickness = 0;
    int32_t m_nLineSpacing = 0;
    int32_t m_nLetterSpacing = 0;

private:
    mutable TEXTMETRICA m_tm;
    mutable int32_t m_bMetricsValid = 0;
};
