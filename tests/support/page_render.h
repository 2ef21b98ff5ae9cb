// A page rendered as the output renders it, in the board's layout (top line first).
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "devices/frame_geometry.h"
#include "model/page.h"
#include "render/render_canvas.h"

inline std::vector<uint32_t> RenderedFrame(CPage& page) {
    CRenderCanvas canvas(g_frameSize, g_canvasMargin);
    page.Render(canvas, RENDER_ALL);
    const CArgbSurface& image = canvas.GetImage(0);
    std::vector<uint32_t> out(static_cast<size_t>(g_frameSize.cx) * g_frameSize.cy);
    for (int y = 0; y < g_frameSize.cy; ++y)
        std::memcpy(&out[static_cast<size_t>(y) * g_frameSize.cx],
                    image.PixelAddress(g_pageOrigin.x, g_pageOrigin.y + y),
                    static_cast<size_t>(g_frameSize.cx) * 4);
    return out;
}
