// Showing a surface in a window: the straight copy of a block of its pixels, alpha ignored,
// to a point of a painter's device.
#pragma once

class QImage;
class QPainter;
class CArgbSurface;

// cx x cy pixels from the logical source point (sx, sy) to (x, y); the part outside the
// image is not drawn.
void BlitToDC(QPainter& painter, const CArgbSurface& surface, int x, int y, int cx, int cy, int sx,
              int sy);
// The same block as a top-down opaque image (what BlitToDC draws).
QImage SurfaceBlock(const CArgbSurface& surface, int& x, int& y, int cx, int cy, int sx, int sy);
