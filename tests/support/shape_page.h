// A test page holding one opaque rectangle of a colour, so pages can be told apart by their
// pixels.
#pragma once

#include <memory>

#include "model/page.h"
#include "model/page_effect.h"
#include "model/shape_object.h"
#include "render/argb_color.h"

// Puts the shape on the page as an opaque rectangle of the colour.
inline void PlaceSolidShape(CPage& page, CShapeObject* s, DWORD colour, const CRect& rect) {
    s->SetPosition(rect.TopLeft());
    s->SetFrame(CRect(0, 0, rect.Width(), rect.Height()));
    ColorSet face;
    face.color1 = face.color2 = colour;
    s->GetColorAttr().SetAll(face, face, face);
    s->SetFlags(OBJ_PLACED);
    page.InsertObject(s);
}

inline std::unique_ptr<CPage> SolidShapePage(DWORD colour, const CRect& rect,
                                             const CPageEffect& effect = {}) {
    auto page = std::make_unique<CPage>();
    PlaceSolidShape(*page, new CShapeObject(page.get()), colour, rect);
    page->SetEffect(effect);
    return page;
}
