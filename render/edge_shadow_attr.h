// Border and shadow settings common to character and shape attributes.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "render/shared_attr.h"

class CEdgeShadowAttr : public CSharedAttr {
public:
    enum { kHardBorder = 0, kSoftBorder = 1 };
    static constexpr int kDirectionCount = 8;

    void SetEdgeShadow(int width, int kind, int density, int shadowKind, int direction,
                       int distance);
    void Serialize(platform::FwArchive& ar) override;
    bool IsEqual(const CEdgeShadowAttr& other) const;
    bool IsDifferent(const CEdgeShadowAttr& other) const { return !IsEqual(other); }
    void Assign(const CEdgeShadowAttr& other);

    // distance x the unit step of the direction (0 up, clockwise in eighths; y downwards).
    CPoint GetShadowOffset() const;
    // The painter's work area: the border bounds and the blurred shadow together.
    virtual CRect GetShadowedBounds(const CRect& body) const;
    // The body grown by the border (twice for a soft border).
    virtual CRect GetEdgeBounds(const CRect& body) const;
    // The body grown by density and border, moved by the shadow offset.
    virtual CRect GetShadowRect(const CRect& body) const;

    int32_t m_nBorderWidth = 0;
    int32_t m_nBorderKind = kHardBorder;
    int32_t m_nShadowDensity = 0;
    int32_t m_nShadowKind = 0;  // stored and compared only
    int32_t m_nShadowDirection = 0;
    int32_t m_nShadowDistance = 0;

protected:
    bool EdgeShadowEqual(const CEdgeShadowAttr& other) const;
    void CopyEdgeShadow(const CEdgeShadowAttr& other);
};
