// A filled or hollow rectangle or ellipse with border, shadow and fills of its own.
#pragma once

#include "model/page_object.h"
#include "render/color_attr.h"
#include "render/shape_attr.h"

class CShapeObject : public CPageObject {
public:
    // Default attributes (loading).
    explicit CShapeObject(CPage* page);
    // At the point with an empty frame, in the view's current shape attribute and fills.
    CShapeObject(CPage* page, CPoint point);

    void Serialize(platform::FwArchive& ar) override;
    int GetType() const override { return OBJ_SHAPE; }
    CPageObject* Clone(CPage* page) const override;
    void CopyFrom(const CShapeObject& other);
    void RecalcBounds() override;
    void Activate() override;
    void DrawTracker(IMarkPainter& painter) override;
    int DoCommand(int code, CommandParam param) override;
    void Draw(CRenderCanvas& canvas) override;

    const CShapeAttr& GetShapeAttr() const { return m_attr; }
    CShapeAttr& GetShapeAttr() { return m_attr; }
    const CColorAttr& GetColorAttr() const { return m_colors; }
    CColorAttr& GetColorAttr() { return m_colors; }

private:
    bool IsEllipse() const;
    void ApplyViewShapeAttr();
    void ApplyViewShapeFill();
    void ApplyFaceFill(const ColorSet& fill);

    CShapeAttr m_attr;
    CColorAttr m_colors;
};
