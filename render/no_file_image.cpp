/*
 * Builds the placeholder's pixels and holds the installed caption painter in an atomic, so one
 * thread can set it while another reads it. The image is filled first, and the painter, if one is
 * set, then draws the caption over it.
 */
#include "render/no_file_image.h"

#include <atomic>
#include <vector>

#include "render/argb_color.h"
#include "render/argb_surface.h"

namespace {

std::atomic<NoFileCaptionPainter> g_captionPainter{nullptr};

}  // namespace

void SetNoFileCaptionPainter(NoFileCaptionPainter painter) {
    g_captionPainter.store(painter);
}

NoFileCaptionPainter GetNoFileCaptionPainter() {
    return g_captionPainter.load();
}

void CompositeNoFileGlyph(DWORD* pixels, int width, int height, const GreyGlyph& glyph, int penX,
                          int baseline) {
    // A glyph without bits draws nothing.
    if (!glyph.bits) return;
    for (int row = 0; row < glyph.box.Height(); ++row) {
        const int y = baseline + glyph.box.top + row;
        // Rows and columns are clipped one by one, so a glyph that lies partly outside the array
        // still draws its visible part.
        if (y < 0 || y >= height) continue;
        const uint8_t* src = glyph.bits + static_cast<intptr_t>(row) * glyph.stride;
        for (int col = 0; col < glyph.box.Width(); ++col) {
            const int x = penX + glyph.box.left + col;
            if (x < 0 || x >= width) continue;
            // The index is computed in intptr_t so that y * width cannot overflow int on large
            // pictures.
            DWORD& p = pixels[static_cast<intptr_t>(y) * width + x];
            // The glyph's coverage weights the translucent text colour over the fill.
            p = AlphaOver(kNoFileText, p, src[col]);
        }
    }
}

std::vector<DWORD> CArgbSurface::MakeNoFileImage(int w, int h) {
    // A size that is not positive gives an empty vector.
    if (w <= 0 || h <= 0) return {};
    std::vector<DWORD> pixels(static_cast<size_t>(w) * static_cast<size_t>(h), kNoFileFill);
    // With no painter installed, the placeholder is the plain fill.
    if (NoFileCaptionPainter painter = GetNoFileCaptionPainter()) painter(pixels.data(), w, h);
    return pixels;
}
