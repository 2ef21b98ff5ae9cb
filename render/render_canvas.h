// What pages and objects are rendered into: the target image, two work images (face fill;
// border fill) and five coverage masks bound to the target (0 body, 1 grown body, 2 soft
// border, 3 offset shadow, 4 blurred shadow).
#pragma once

#include "render/argb_surface.h"
#include "render/coverage_mask.h"

class CRenderCanvas {
public:
    enum { kImages = 3, kMasks = 5 };
    // Throws std::bad_alloc when the images or masks cannot be allocated.
    CRenderCanvas(CSize size, CSize margin);
    virtual ~CRenderCanvas() = default;
    CRenderCanvas(const CRenderCanvas&) = delete;
    CRenderCanvas& operator=(const CRenderCanvas&) = delete;

    CArgbSurface& GetImage(int i) { return m_image[i]; }
    const CArgbSurface& GetImage(int i) const { return m_image[i]; }
    CCoverageMask& GetMask(int i) { return m_mask[i]; }
    const CCoverageMask& GetMask(int i) const { return m_mask[i]; }

private:
    // Declared before the masks: the masks go first, then images 2, 1 and 0.
    CArgbSurface m_image[kImages];
    CCoverageMask m_mask[kMasks];
};
