// The output frame's geometry, set once at start-up from the current output device.
#pragma once

#include "platform/geometry.h"

extern CSize g_frameSize;
extern CPoint g_pageOrigin;  // (0, 0), constant
extern CRect g_frameRect;
extern CPoint g_frameLast;
extern CPoint g_frameCenter;
extern double g_frameAspect;
extern CSize g_canvasMargin;  // (100, 100), constant
extern CSize g_previewSize;
extern CPoint g_frameBufferOffset;

// Fills the globals for a visible frame of width x height in the given video standard
// (0 NTSC, 1 PAL, 2 HD).
void SetFrameGeometry(int width, int height, int standard);
