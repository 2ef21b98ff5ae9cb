// Pictures on a surface: scaled drawing, tiling and the swatch background patterns.
#include <cstring>
#include <vector>

#include "render/argb_surface.h"
#include "render/no_file_image.h"

namespace {

// The placeholder last made on this thread: a page draws the same missing picture at the
// same size again and again (every render, every thumbnail). A larger one is made into own.
const DWORD* NoFileImageOf(int w, int h, std::vector<DWORD>& own) {
    constexpr int64_t kMaxKeptPixels = 1 << 20;
    struct Kept {
        int w = 0, h = 0;
        NoFileCaptionPainter painter = nullptr;
        std::vector<DWORD> pixels;
    };
    thread_local Kept kept;
    const NoFileCaptionPainter painter = GetNoFileCaptionPainter();
    if (static_cast<int64_t>(w) * h > kMaxKeptPixels) {
        own = CArgbSurface::MakeNoFileImage(w, h);
        return own.data();
    }
    if (kept.pixels.empty() || kept.w != w || kept.h != h || kept.painter != painter) {
        kept.pixels = CArgbSurface::MakeNoFileImage(w, h);
        kept.w = w;
        kept.h = h;
        kept.painter = painter;
    }
    return kept.pixels.data();
}

}  // namespace

void CArgbSurface::DrawImage(const DWORD* pixels, const CRect& rect, int sw, int sh, bool blend,
                             bool keyFlag, DWORD key) {
    if (!pixels) {
        if (sw != 0 || sh != 0) {
            sw = rect.Width();
            sh = rect.Height();
        } else {
            sw = 240;
            sh = 182;
        }
    }
    CRect part;
    if (sw <= 0 || sh <= 0 || rect.IsRectEmpty() || !ClipToDrawable(rect, part)) return;
    // The placeholder is only made for a picture that shows.
    std::vector<DWORD> placeholder;
    if (!pixels) pixels = NoFileImageOf(sw, sh, placeholder);
    const int64_t w = rect.Width(), h = rect.Height();
    // Nearest source column of each destination column: x * sw / W.
    std::vector<int> column(part.Width());
    for (int i = 0; i < part.Width(); ++i)
        column[i] = static_cast<int>((part.left - rect.left + i) * static_cast<int64_t>(sw) / w);
    const bool straight = sw == rect.Width();
    for (int y = part.top; y < part.bottom; ++y) {
        const int sy = static_cast<int>((y - rect.top) * static_cast<int64_t>(sh) / h);
        const DWORD* src = pixels + static_cast<intptr_t>(sy) * sw;
        DWORD* dst = PixelAddress(part.left, y);
        if (!blend) {
            if (straight)
                std::memcpy(dst, src + column[0], part.Width() * sizeof(DWORD));
            else
                for (int i = 0; i < part.Width(); ++i) dst[i] = src[column[i]];
            continue;
        }
        for (int i = 0; i < part.Width(); ++i) {
            const DWORD s = src[column[i]];
            if (keyFlag && s == key) continue;
            dst[i] = ImageOverArgb(s, dst[i]);
        }
    }
}

void CArgbSurface::TileImage(const DWORD* pixels, int tw, int th, bool blend) {
    if (!pixels || tw <= 0 || th <= 0) return;
    const CRect clip = EffectiveClip();
    if (clip.IsRectEmpty()) return;
    // Tiles sit at multiples of the tile size (C truncation of the clip's corner).
    for (int64_t top = static_cast<int64_t>(clip.top / th) * th; top < clip.bottom; top += th)
        for (int64_t left = static_cast<int64_t>(clip.left / tw) * tw; left < clip.right;
             left += tw)
            DrawImage(pixels,
                      CRect(static_cast<int>(left), static_cast<int>(top),
                            static_cast<int>(left + tw), static_cast<int>(top + th)),
                      tw, th, blend, false, 0xFF000000u);
}

namespace {

// Background pattern value b (grey level) under a pixel, or -1 for a style without one.
int PatternGrey(int style, int x, int y) {
    switch (style) {
        case 0:  // 8 x 8 checker; the parity keeps the dividend's sign
            return (x / 8 + y / 8) % 2 == 0 ? 0x40 : 0x00;
        case 1:
            return (x + y) % 8 < 4 ? 0x80 : 0x00;
        case 2:
            return 0x00;
        case 3:
            return (x + y) % 12 < 4 ? 0x80 : 0x40;
        default:
            return -1;
    }
}

}  // namespace

void CArgbSurface::CompositeOverPattern(const CArgbSurface& source, const CRect& rect, int style) {
    // a = 255: s; a = 0: the opaque pattern; else ch = (b (255 - a) + ch(s) a) / 255, alpha 255.
    CRect part;
    if (!part.IntersectRect(rect, GetImageRect()) ||
        !part.IntersectRect(part, source.GetImageRect()))
        return;
    for (int y = part.top; y < part.bottom; ++y) {
        const DWORD* src = source.PixelAddress(part.left, y);
        DWORD* dst = PixelAddress(part.left, y);
        for (int i = 0; i < part.Width(); ++i) {
            const DWORD s = src[i];
            const unsigned a = AlphaOf(s);
            const int b = PatternGrey(style, part.left + i, y);
            if (a == 255 || b < 0) {
                dst[i] = s;
                continue;
            }
            auto mix = [&](int ch) { return (b * (255 - a) + ch * a) / 255; };
            dst[i] = PackArgb(255, mix(RedOf(s)), mix(GreenOf(s)), mix(BlueOf(s)));
        }
    }
}
