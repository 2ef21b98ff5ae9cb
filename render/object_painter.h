// Turns the body coverage in mask 0 of a canvas into shadow, border and face pixels.
#pragma once

#include <array>

#include "platform/geometry.h"
#include "render/render_canvas.h"

class CEdgeShadowAttr;
class CColorAttr;

// What the mask building left for the painting: whether there is a work area, the mask
// holding the border (-1: none), whether mask 4 holds a shadow, and a bit per mask written;
// and where the painting reads each mask, the canvas's own or bytes kept from another cell.
struct PainterMasks {
    bool work = false;
    int border = -1;
    bool shadow = false;
    unsigned written = 0;
    std::array<MaskView, CRenderCanvas::kMasks> planes;
};

// The mask half: border, softened body and shadow built from the body in mask 0 over the
// shadowed bounds, which become the target's work rectangle.
PainterMasks BuildBorderShadowMasks(CRenderCanvas& canvas, const CRect& body,
                                    const CEdgeShadowAttr& attr, bool soften);
// The paint half: shadow, then face over border, through the planes of `masks`.
void PaintBorderShadowMasks(CRenderCanvas& canvas, const CRect& body, const CEdgeShadowAttr& attr,
                            const CColorAttr& colors, const PainterMasks& masks);

// Both halves. body: the logical rectangle of the glyph box or shape; soften smooths the body
// first. Image 0 of the canvas is the target, with its origin and clip set by the caller; the other
// images and masks are scratch.
void PaintSurfaceBorderShadow(CRenderCanvas& canvas, const CRect& body, const CEdgeShadowAttr& attr,
                              const CColorAttr& colors, bool soften);
