/*
 * Builds the canvas's three surfaces and five masks, and gathers kept cell masks so that they are
 * written into the masks in batches.
 */
#include "render/render_canvas.h"

#include "devices/frame_geometry.h"

CRenderCanvas::CRenderCanvas(CSize size, CSize margin, RenderPurpose purpose)
    : m_image{CArgbSurface(size, margin), CArgbSurface(size, margin), CArgbSurface(size, margin)},
      m_purpose(purpose) {
    for (CCoverageMask& mask : m_mask) mask.Create(&m_image[0]);
    m_image[0].AddDirtyRect(g_frameRect);
}

void CRenderCanvas::OweCellMasks(std::shared_ptr<const CellMasks> masks, CPoint pen) {
    // The pen is stored relative to the top-left of mask 0, which WriteOwedMasks adds back.
    m_owed.Add(std::move(masks), pen - m_mask[0].GetRect().TopLeft());
    if (m_owed.GetCount() > OwedMaskWrites::kMaxOwed) WriteOwedMasks();
}

void CRenderCanvas::WriteOwedMasks() const {
    m_owed.WriteInto(m_mask, m_mask[0].GetRect().TopLeft());
}
