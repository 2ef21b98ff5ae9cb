#include "render/object_painter.h"

#include "devices/options.h"
#include "render/color_attr.h"
#include "render/edge_shadow_attr.h"
#include "render/texture_source.h"

namespace {

enum { kTarget = 0, kFaceImage = 1, kBorderImage = 2 };
enum { kBody = 0, kGrown = 1, kSoftBorder = 2, kShadowOffset = 3, kShadowBlur = 4 };

// Fills a work image with a fill over R, in the target's coordinates. The whole work area
// is cleared first, so neither a missing picture nor a mask reaching past R (a smoothed
// border) shows what an earlier object left in the image.
void FillWorkImage(CArgbSurface& image, const CArgbSurface& target, const ColorSet& fill,
                   const CRect& R) {
    image.SetOrigin(target.GetOrigin(), false);
    if (image.SetClip(target.GetWorkRect())) image.FillRect(target.GetWorkRect(), 0);
    if (!image.SetClip(R)) return;
    if (fill.HasTexture()) {
        TexturePixels tex;
        if (GetTextureSource().GetTexture(fill.GetPath(), tex) && tex.pixels && tex.width > 0 &&
            tex.height > 0) {
            // Copy, then draw over the copy: partial alpha is strengthened, colour kept.
            image.TileImage(tex.pixels, tex.width, tex.height, false);
            image.TileImage(tex.pixels, tex.width, tex.height, true);
        }
        return;
    }
    const DWORD colours[2] = {fill.color1, fill.color2};
    image.SetGradient(colours, 2);
    image.FillLinearGradient(R, fill.angle);
}

}  // namespace

PainterMasks BuildBorderShadowMasks(CRenderCanvas& canvas, const CRect& body,
                                    const CEdgeShadowAttr& attr, bool soften) {
    PainterMasks out;
    CArgbSurface& target = canvas.GetImage(kTarget);
    CCoverageMask& bodyMask = canvas.GetMask(kBody);
    CCoverageMask& grown = canvas.GetMask(kGrown);
    const int width = attr.m_nBorderWidth;
    const int density = attr.m_nShadowDensity;

    // 1. Everything below happens inside the shadowed bounds.
    if (!target.SetWorkRect(attr.GetShadowedBounds(body))) return out;
    out.work = true;
    out.written = 1u << kBody;
    for (int i = 0; i < CRenderCanvas::kMasks; ++i) out.planes[i] = canvas.GetMask(i);

    // 2. The border grows from the body as it was built.
    if (width > 0) {
        grown.Dilate(bodyMask, width);
        if (g_options.SoftenFont) grown.Smooth2x2();
        out.border = kGrown;
        out.written |= 1u << kGrown;
        if (attr.m_nBorderKind == CEdgeShadowAttr::kSoftBorder) {
            canvas.GetMask(kSoftBorder).BoxBlur(grown, width);
            out.border = kSoftBorder;
            out.written |= 1u << kSoftBorder;
        }
    }

    // 3.
    if (soften) bodyMask.Smooth2x2();

    // 4. Shadow: the grown body (before any blur) or the body, offset and blurred.
    if (attr.m_nShadowDistance > 0) {
        const CCoverageMask& source = width > 0 ? grown : bodyMask;
        const CPoint offset = attr.GetShadowOffset();
        CCoverageMask& shadowMask = canvas.GetMask(kShadowBlur);
        if (density > 0) {
            CCoverageMask& moved = canvas.GetMask(kShadowOffset);
            moved.CopyOffset(source, offset.x, offset.y);
            shadowMask.BoxBlur(moved, density);
            out.written |= 1u << kShadowOffset;
        } else {
            shadowMask.CopyOffset(source, offset.x, offset.y);
        }
        out.shadow = true;
        out.written |= 1u << kShadowBlur;
    }
    return out;
}

void PaintBorderShadowMasks(CRenderCanvas& canvas, const CRect& body, const CEdgeShadowAttr& attr,
                            const CColorAttr& colors, const PainterMasks& masks) {
    if (!masks.work) return;
    CArgbSurface& target = canvas.GetImage(kTarget);
    CArgbSurface& faceImage = canvas.GetImage(kFaceImage);
    CArgbSurface& borderImage = canvas.GetImage(kBorderImage);
    const MaskView& bodyMask = masks.planes[kBody];
    const ColorSet& face = colors.GetColorSet(CColorAttr::kFace);
    const ColorSet& edge = colors.GetColorSet(CColorAttr::kBorder);
    const ColorSet& shadow = colors.GetColorSet(CColorAttr::kShadow);

    if (masks.shadow) {
        const MaskView& shadowMask = masks.planes[kShadowBlur];
        if (shadow.IsFlat()) {
            target.PaintMask(shadowMask, shadow.color1);
        } else {
            FillWorkImage(faceImage, target, shadow, attr.GetShadowRect(body));
            target.PaintMaskTexture(shadowMask, faceImage);
        }
    }

    // 5. and 6. Face and border in one pass, the face over the border.
    if (masks.border >= 0) {
        const MaskView& border = masks.planes[masks.border];
        if (face.IsFlat() && edge.IsFlat()) {
            target.PaintTwoMasks(bodyMask, border, face.color1, edge.color1);
        } else {
            FillWorkImage(borderImage, target, edge, attr.GetEdgeBounds(body));
            FillWorkImage(faceImage, target, face, body);
            target.PaintTwoMasksTexture(bodyMask, border, faceImage, borderImage);
        }
    } else if (face.IsFlat()) {
        target.PaintMask(bodyMask, face.color1);
    } else {
        FillWorkImage(faceImage, target, face, body);
        target.PaintMaskTexture(bodyMask, faceImage);
    }
}

void PaintSurfaceBorderShadow(CRenderCanvas& canvas, const CRect& body, const CEdgeShadowAttr& attr,
                              const CColorAttr& colors, bool soften) {
    PaintBorderShadowMasks(canvas, body, attr, colors,
                           BuildBorderShadowMasks(canvas, body, attr, soften));
}
