/*
 * Defines the runtime state record and the frame geometry globals, which start as a 720x486 NTSC
 * frame until SetFrameGeometry recomputes them together.
 */
#include "devices/frame_geometry.h"

#include "devices/runtime_state.h"

SysState g_sysState;

CSize g_frameSize{720, 486};
CPoint g_pageOrigin{0, 0};
CRect g_frameRect{0, 0, 720, 486};
CPoint g_frameLast{719, 485};
CPoint g_frameCenter{360, 243};
double g_frameAspect = 0.9;
CSize g_canvasMargin{100, 100};
CSize g_previewSize{0, 0};
CPoint g_frameBufferOffset{0, 0};

void SetFrameGeometry(int width, int height, int standard) {
    g_frameSize = CSize(width, height);
    g_frameRect = CRect(g_pageOrigin, g_frameSize);
    g_frameLast = CPoint(width - 1, height - 1);
    g_frameCenter = CPoint((2 * g_pageOrigin.x + width) / 2, (2 * g_pageOrigin.y + height) / 2);
    // The aspect is height over the square-pixel height: 720x486 NTSC gives 486 / (720*3/4) =
    // 486/540 = 0.9. A base of 0 gives 1.0.
    const int base = standard == 2 ? width * 9 / 16 : width * 3 / 4;
    g_frameAspect = base > 0 ? static_cast<double>(height) / base : 1.0;
}
