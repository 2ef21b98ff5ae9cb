// Turns the body coverage in mask 0 of a canvas into shadow, border and face pixels.
#pragma once

#include "platform/geometry.h"

class CRenderCanvas;
class CEdgeShadowAttr;
class CColorAttr;

// body: the logical rectangle of the glyph box or shape; soften smooths the body first.
// Image 0 of the canvas is the target, with its origin and clip set by the caller; the
// other images and masks are scratch.
void PaintSurfaceBorderShadow(CRenderCanvas& canvas, const CRect& body, const CEdgeShadowAttr& attr,
                              const CColorAttr& colors, bool soften);
