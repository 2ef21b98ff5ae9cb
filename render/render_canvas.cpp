#include "render/render_canvas.h"

#include "devices/frame_geometry.h"

CRenderCanvas::CRenderCanvas(CSize size, CSize margin)
    : m_image{CArgbSurface(size, margin), CArgbSurface(size, margin), CArgbSurface(size, margin)} {
    for (CCoverageMask& mask : m_mask) mask.Create(&m_image[0]);
    m_image[0].AddDirtyRect(g_frameRect);
}
