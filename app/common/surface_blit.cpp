/*
 * Copies a block of a surface's pixels into a window through a painter. SurfaceBlock clips the
 * requested block to the image, moves the destination point by the amount clipped away, and copies
 * the rows into an opaque image. BlitToDC draws that image so that it replaces whatever was under
 * it.
 */
#include "app/common/surface_blit.h"

#include <QImage>
#include <QPainter>
#include <cstring>

#include "render/argb_surface.h"

QImage SurfaceBlock(const CArgbSurface& surface, int& x, int& y, int cx, int cy, int sx, int sy) {
    CRect want(sx, sy, sx + cx, sy + cy), part;
    // A block entirely outside the image gives a null image, and BlitToDC then draws nothing.
    if (!part.IntersectRect(want, surface.GetImageRect())) return {};
    // The destination moves as far as the source edge was clipped. For example, sx = -5 on an
    // image starting at 0 gives part.left = 0, so x grows by 5.
    x += part.left - sx;
    y += part.top - sy;
    // RGB32 ignores the alpha byte, as a plain copy to a window does.
    QImage block(part.Width(), part.Height(), QImage::Format_RGB32);
    for (int row = 0; row < part.Height(); ++row)
        std::memcpy(block.scanLine(row), surface.PixelAddress(part.left, part.top + row),
                    static_cast<size_t>(part.Width()) * 4);
    return block;
}

void BlitToDC(QPainter& painter, const CArgbSurface& surface, int x, int y, int cx, int cy, int sx,
              int sy) {
    const QImage block = SurfaceBlock(surface, x, y, cx, cy, sx, sy);
    if (block.isNull()) return;
    const QPainter::CompositionMode mode = painter.compositionMode();
    // Source mode makes the block replace the destination pixels rather than blend with them; the
    // previous mode is put back after drawing.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(x, y, block);
    painter.setCompositionMode(mode);
}
