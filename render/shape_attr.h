// The look of a shape: its form and ring thickness, with border and shadow.
#pragma once

#include <cstdint>

#include "render/edge_shadow_attr.h"

class CShapeAttr : public CEdgeShadowAttr {
public:
    enum Form { kRectangle = 0, kHollowRectangle = 1, kEllipse = 2, kHollowEllipse = 3 };

    void Set(int form, int thickness, int borderWidth, int borderKind, int density, int shadowKind,
             int direction, int distance);
    void Serialize(platform::FwArchive& ar) override;
    bool IsEqual(const CShapeAttr& other) const;
    bool IsDifferent(const CShapeAttr& other) const { return !IsEqual(other); }
    void Assign(const CShapeAttr& other);

    int32_t m_nForm = kRectangle;
    int32_t m_nThickness = 0;  // ring thickness of the hollow forms
};
