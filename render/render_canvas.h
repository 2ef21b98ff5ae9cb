// What pages and objects are rendered into: the target image, two work images (face fill;
// border fill) and five coverage masks bound to the target (0 body, 1 grown body, 2 soft
// border, 3 offset shadow, 4 blurred shadow).
#pragma once

#include <memory>

#include "render/argb_surface.h"
#include "render/coverage_mask.h"
#include "render/owed_mask_writes.h"

// Who sees a render. The editor shows a missing picture's placeholder; every other render
// may reach a board (strips, prepared frames, snap-on, previews of what airs), so by default
// a canvas draws nothing in a missing picture's place.
enum class RenderPurpose { output, editor };

class CRenderCanvas {
public:
    enum { kImages = 3, kMasks = 5 };
    // Throws std::bad_alloc when the images or masks cannot be allocated.
    CRenderCanvas(CSize size, CSize margin, RenderPurpose purpose = RenderPurpose::output);
    virtual ~CRenderCanvas() = default;
    CRenderCanvas(const CRenderCanvas&) = delete;
    CRenderCanvas& operator=(const CRenderCanvas&) = delete;

    RenderPurpose GetPurpose() const { return m_purpose; }
    // For a canvas that changes hands, as the editor's view while it feeds the board; what
    // is already drawn stays until rendered again.
    void SetPurpose(RenderPurpose purpose) { m_purpose = purpose; }

    CArgbSurface& GetImage(int i) { return m_image[i]; }
    const CArgbSurface& GetImage(int i) const { return m_image[i]; }
    // A mask holds every cell's masks painted before, also those painted from kept bytes.
    CCoverageMask& GetMask(int i) {
        SettleMasks();
        return m_mask[i];
    }
    const CCoverageMask& GetMask(int i) const {
        SettleMasks();
        return m_mask[i];
    }
    // A cell painted at `pen` through kept masks, which the masks now owe.
    void OweCellMasks(std::shared_ptr<const CellMasks> masks, CPoint pen);
    size_t GetOwedMaskWrites() const { return m_owed.GetCount(); }

private:
    void SettleMasks() const {
        if (!m_owed.IsEmpty()) WriteOwedMasks();
    }
    void WriteOwedMasks() const;

    // Declared before the masks: the masks go first, then images 2, 1 and 0.
    CArgbSurface m_image[kImages];
    // Logically the masks already hold what is owed, so a const reader settles them too.
    mutable CCoverageMask m_mask[kMasks];
    mutable OwedMaskWrites m_owed;
    RenderPurpose m_purpose;
};
