/*
 * Reproduces the object painter pixel by pixel in plain integer code. Colour operators combine
 * packed ARGB words with alpha weights. Mask helpers grow, blur, smooth and shift coverage masks,
 * and FillWork builds flat, gradient or tiled fills. Paint sets the shared work rectangle g_W
 * first, because every mask helper loops over it. It then builds the border and shadow masks,
 * draws the shadow, and draws face and border over it. Colours hold alpha in the top byte, then
 * red, green and blue.
 */
#include "tests/render/painter_reference.h"

#include <algorithm>
#include <cmath>

namespace painterref {
namespace {

int A(uint32_t c) {
    return c >> 24;
}
int Ch(uint32_t c, int i) {
    return (c >> (8 * i)) & 0xFF;
}  // 0 blue, 1 green, 2 red
uint32_t Pack(int a, int r, int g, int b) {
    return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}
// Channels mixed with weights: (ch(s)*ws + ch(d)*wd) / (ws + wd), alpha given.
uint32_t Mix(uint32_t s, int64_t ws, uint32_t d, int64_t wd, int alpha) {
    int ch[3];
    // Integer division truncates. Every caller in this file passes a positive ws + wd, so the
    // division is defined. Example: channel 200 at weight 3 and 100 at weight 1 gives (600 + 100)
    // / 4 = 175.
    for (int i = 0; i < 3; ++i) ch[i] = int((Ch(s, i) * ws + Ch(d, i) * wd) / (ws + wd));
    return Pack(alpha, ch[2], ch[1], ch[0]);
}

}  // namespace

// Blends a into b with weight w out of 255, and each side is also weighted by its own alpha, so a
// transparent side adds no colour. Example: opaque a, transparent b and w = 128 give wa = 32640
// and wb = 0. That yields alpha 32640 / 255 = 128, with a's channels unchanged.
uint32_t BlendArgb(uint32_t a, uint32_t b, int w) {
    if (w == 255) return a;
    if (w == 0) return b;
    const int64_t wa = int64_t(A(a)) * w, wb = int64_t(A(b)) * (255 - w), s = wa + wb;
    // Both sides carry zero weight, for instance two transparent colours, so transparent black is
    // returned instead of dividing by zero.
    if (s == 0) return 0;
    return Mix(a, wa, b, wb, int(s / 255));
}

// Draws src over dst at opacity op (0 to 255). c is src alpha times op on a 0 to 65025 scale, and
// d is the share dst keeps. Example: opaque src and dst with op = 128 give c = 32640 and d =
// 32385, so each channel is a near-even mix and alpha stays 255.
uint32_t AlphaOver(uint32_t src, uint32_t dst, int op) {
    if (op == 0 || A(src) == 0) return dst;
    if (op == 255 && A(src) == 255) return src;
    const int64_t c = int64_t(A(src)) * op;
    // Over a transparent destination the source colour is kept and only its alpha is scaled.
    if (A(dst) == 0) return (src & 0xFFFFFF) | uint32_t(c / 255) << 24;
    const int64_t d = (65025 - c) * A(dst) / 255;
    const int alpha = int(A(dst) + (255 - A(dst)) * (c / 255) / 255);
    return Mix(src, c, dst, d, alpha);
}

// Works like AlphaOver, but the mask is applied on a 256-based scale (shifts by 8 and 0xFF00), so
// results can differ by one step. Example: opaque s with m = 128 over transparent dst gives alpha
// 32640 >> 8 = 127, where AlphaOver gives 128. Over opaque dst the weights are 32640 and 32512.
uint32_t MaskOver(uint32_t s, uint32_t dst, int m) {
    if (m == 0) return dst;
    if (m == 255 && A(s) == 255) return s;
    const int64_t f = int64_t(A(s)) * m;
    if (A(dst) == 0) return (s & 0xFFFFFF) | uint32_t(f >> 8) << 24;
    const int64_t g = ((0xFF00 - f) * A(dst)) >> 8;
    const int alpha = int(A(dst) + (((255 - A(dst)) * (f / 255)) >> 8));
    return Mix(s, f, dst, g, alpha);
}

// Draws s over dst at full opacity, with both weights on a 255 x 255 scale. Example: alpha 128
// over opaque dst gives weights 32640 and 127 x 255 = 32385, and alpha 255.
uint32_t FullOver(uint32_t s, uint32_t dst) {
    if (A(s) == 255 || A(dst) == 0) return s;
    const int64_t ws = 255 * A(s), wd = int64_t(255 - A(s)) * A(dst);
    return Mix(s, ws, dst, wd, A(dst) + (255 - A(dst)) * A(s) / 255);
}

// Source-over for image pixels: the source weight is its plain alpha, and dst keeps (255 - As) x
// Ad / 255. FillWork calls it with the same pixel on both sides, which keeps the channels and
// raises partial alpha. Example: alpha 128 becomes 128 + 127 x 128 / 255 = 191.
uint32_t ImageOver(uint32_t s, uint32_t dst) {
    if (A(s) == 255) return s;
    if (A(s) == 0) return dst;
    if (A(dst) == 0) return s;
    const int64_t ws = A(s), wd = int64_t(255 - A(s)) * A(dst) / 255;
    return Mix(s, ws, dst, wd, A(dst) + (255 - A(dst)) * A(s) / 255);
}

namespace {

// ---- masks, over the work rectangle W ----

CRect g_W;
// g_W is set by Paint and bounds every mask loop below; InW tests a point against it.
bool InW(int x, int y) {
    return g_W.PtInRect({x, y});
}

// Numbers the direction (dx, dy) into 16 sectors: 0 is left, 4 is dy > 0, 8 is right and 12 is dy
// < 0. Even steps between these are exact diagonals, and odd numbers are the slopes between them.
// Example: (-2, 1) lies between 0 and 2 with |dy| < |dx|, so it is 1. (0, 0) takes the dy == 0
// branch and gives 8.
int Sector(int dx, int dy) {
    const int ax = std::abs(dx), ay = std::abs(dy);
    if (dy == 0) return dx < 0 ? 0 : 8;
    if (dx == 0) return dy > 0 ? 4 : 12;
    if (ax == ay) return dx < 0 ? (dy > 0 ? 2 : 14) : (dy > 0 ? 6 : 10);
    if (dx < 0 && dy > 0) return ay < ax ? 1 : 3;
    if (dx > 0 && dy > 0) return ax < ay ? 5 : 7;
    if (dx > 0 && dy < 0) return ay < ax ? 9 : 11;
    return ax < ay ? 13 : 15;  // dx < 0, dy < 0
}

// Grows the mask by r pixels. Each covered pixel becomes 255 and spreads a fall-off into a disc of
// radius r, except toward directions its neighbours already cover. With r == 0 it only copies src
// over g_W.
void Dilate(Mask& out, const Mask& src, int r) {
    if (r == 0) {
        for (int y = g_W.top; y < g_W.bottom; ++y)
            for (int x = g_W.left; x < g_W.right; ++x) out.At(x, y) = src.At(x, y);
        return;
    }
    for (int y = g_W.top; y < g_W.bottom; ++y)
        for (int x = g_W.left; x < g_W.right; ++x) out.At(x, y) = 0;
    // Sources are kept r pixels inside src.rect, so the neighbour reads at x ± 1 and the disc
    // offsets up to ± r stay within src.rect's bounds.
    CRect sources = src.rect;
    sources.DeflateRect(r, r);
    sources.IntersectRect(sources, g_W);
    for (int y = sources.top; y < sources.bottom; ++y)
        for (int x = sources.left; x < sources.right; ++x) {
            const int c = src.At(x, y);
            if (c == 0) continue;
            out.At(x, y) = 255;
            bool skipped[16] = {};
            for (int ny = -1; ny <= 1; ++ny)
                for (int nx = -1; nx <= 1; ++nx) {
                    if (nx == 0 && ny == 0) continue;
                    const int n = src.At(x + nx, y + ny);
                    if (n == 0) continue;
                    // k is how many sectors on each side of a neighbour's direction it hides,
                    // wider when the neighbour is much fuller than this pixel (e = n - c).
                    // Example: if all eight neighbours equal the pixel, the four straight ones get
                    // k = 3 at sectors 0, 4, 8 and 12. Together they cover all 16, so an interior
                    // pixel spreads nothing.
                    const int e = n - c, a = Sector(nx, ny);
                    int k;
                    if (nx == 0 || ny == 0)
                        k = e <= -200   ? 0
                            : e <= -128 ? 1
                            : e <= -1   ? 2
                            : e <= 128  ? 3
                            : e <= 200  ? 4
                                        : 5;
                    else
                        k = e <= 0 ? 1 : e <= 129 ? 3 : 4;
                    for (int s = a - k; s <= a + k; ++s) skipped[(s + 16) % 16] = true;
                }
            if (std::all_of(skipped, skipped + 16, [](bool b) { return b; })) continue;
            // Radii above 10 draw only the 255 core of each source pixel.
            if (r > 10) continue;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    const double d = std::sqrt(double(dx * dx + dy * dy));
                    if (!(d > 0 && d < r + 1) || skipped[Sector(dx, dy)]) continue;
                    // w falls by 256 per pixel of distance and turns negative once d passes r, so
                    // v = c + w fades the rim. Example: with r = 2 and c = 100, offset (1, 0)
                    // gives v = 356, clamped to 255. Offset (2, 1) has d ≈ 2.236, so w = -60 and v
                    // = 40.
                    const int w = int(256 * (r - d)), v = c + w;
                    if (v < 0) continue;
                    int& t = out.At(x + dx, y + dy);
                    // The largest value wins, so overlapping discs never lower a pixel.
                    t = std::max(t, std::min(v, 255));
                }
        }
}

// Averages a (2r+1)-square window, counting pixels outside g_W as zero but still dividing by the
// full area. Example: r = 1 at a corner of g_W with four covered pixels gives 4 x 255 / 9 = 113.
void BoxBlur(Mask& out, const Mask& src, int r) {
    // When the window spans all of g_W's width or height, the result is all zero.
    const bool clear = 2 * r >= g_W.Width() || 2 * r >= g_W.Height();
    const int area = (2 * r + 1) * (2 * r + 1);
    for (int y = g_W.top; y < g_W.bottom; ++y)
        for (int x = g_W.left; x < g_W.right; ++x) {
            int sum = 0;
            if (!clear)
                for (int v = y - r; v <= y + r; ++v)
                    for (int u = x - r; u <= x + r; ++u)
                        if (InW(u, v)) sum += src.At(u, v);
            out.At(x, y) = std::min(sum / area, 255);
        }
}

// Replaces each pixel with the mean of itself and its left, upper and upper-left neighbours.
// Values are read from the untouched copy old, so updated values never feed later pixels. On g_W's
// first row and column the missing neighbours count as zero, so a lone 255 there becomes 63.
void Smooth2x2(Mask& m) {
    const Mask old = m;
    const int l = g_W.left, t = g_W.top;
    for (int y = t; y < g_W.bottom; ++y)
        for (int x = l; x < g_W.right; ++x) {
            int s = old.At(x, y);
            if (x > l) s += old.At(x - 1, y);
            if (y > t) s += old.At(x, y - 1);
            if (x > l && y > t) s += old.At(x - 1, y - 1);
            m.At(x, y) = s >> 2;
        }
}

// Shifts src by o: out(x, y) takes src(x - o.x, y - o.y), or zero when that point lies outside
// g_W.
void CopyOffset(Mask& out, const Mask& src, CPoint o) {
    for (int y = g_W.top; y < g_W.bottom; ++y)
        for (int x = g_W.left; x < g_W.right; ++x)
            out.At(x, y) = InW(x - o.x, y - o.y) ? src.At(x - o.x, y - o.y) : 0;
}

// ---- work images ----

uint32_t PaletteEntry(const ColorSet& f, int i) {
    // Mixes color1 and color2 byte by byte, alpha included, at position i out of 256. Example:
    // bytes 0 and 255 at i = 128 give 255 x 128 / 256 = 127, while i = 0 gives color1 exactly.
    uint32_t out = 0;
    for (int b = 0; b < 4; ++b) {
        const uint32_t b0 = (f.color1 >> (8 * b)) & 0xFF, b1 = (f.color2 >> (8 * b)) & 0xFF;
        out |= ((b0 * (256 - i) + b1 * i) / 256) << (8 * b);
    }
    return out;
}

// The fill of a work image over R; pixels of the image outside R stay transparent black.
Image FillWork(const CRect& imageRect, const ColorSet& fill, const CRect& R,
               const std::map<std::string, Tile>& textures) {
    Image img(imageRect, 0);
    CRect clip;
    if (!clip.IntersectRect(R, imageRect)) return img;
    if (fill.HasTexture()) {
        const auto it = textures.find(std::string(fill.GetPath()));
        // An unknown texture path also leaves the whole image transparent.
        if (it == textures.end()) return img;
        const Tile& t = it->second;
        for (int y = clip.top; y < clip.bottom; ++y)
            for (int x = clip.left; x < clip.right; ++x) {
                // Tiles at multiples of the tile size; copied, then drawn over the copy.
                const uint32_t s = t.px[size_t(y % t.height) * t.width + x % t.width];
                img.At(x, y) = ImageOver(s, s);
            }
        return img;
    }
    const double W = R.Width(), H = R.Height();
    // tt is |angle| times pi / 180. S and C weight the horizontal and vertical parts of the
    // gradient by R's width and height.
    const double tt = std::abs(fill.angle) * 3.1415926535 * 0.005555555555555556;
    const double S = W * std::sin(tt), C = H * std::cos(tt);
    for (int y = clip.top; y < clip.bottom; ++y)
        for (int x = clip.left; x < clip.right; ++x) {
            const int col = x - R.left, row = y - R.top;
            // Non-negative angles count columns from R's right edge and negative ones from the
            // left, which mirrors the gradient.
            const int sel = fill.angle >= 0 ? R.Width() - 1 - col : col;
            const int k = int(sel * S * 255 / ((S + C) * W));
            const int rr = int(row * C * 255 / (H * (S + C)));
            // k + rr picks the palette step, and the double modulo wraps any sum, including
            // negative ones, into 0 to 255. Example: angle 0 gives S = 0 and C = H, so k = 0. With
            // H = 10, row 5 then gets step 5 x 255 / 10 = 127.
            img.At(x, y) = PaletteEntry(fill, ((k + rr) % 256 + 256) % 256);
        }
    return img;
}

}  // namespace

// Paints into a copy of image0, limited to the body's shadowed bounds clipped to the image grown
// by the margin.
Image Paint(const PaintInput& in) {
    Image out = in.image0;
    const CEdgeShadowAttr& a = *in.attr;
    CRect grown = out.rect;
    grown.InflateRect(in.margin.cx, in.margin.cy);
    // g_W is set here, before any mask helper runs. When the shadowed bounds miss the grown image,
    // the copy is returned unpainted.
    if (!g_W.IntersectRect(a.GetShadowedBounds(in.body), grown)) return out;

    // m[0] is the body coverage, m[1] the grown border and m[2] the blurred border. m[3] is the
    // shifted shadow before blur, and m[4] is the shadow that gets drawn.
    Mask m[5] = {in.mask0, Mask(in.mask0.rect), Mask(in.mask0.rect), Mask(in.mask0.rect),
                 Mask(in.mask0.rect)};
    const int w = a.m_nBorderWidth, d = a.m_nShadowDensity;
    const Mask* border = nullptr;
    if (w > 0) {
        Dilate(m[1], m[0], w);
        if (in.softenSetting) Smooth2x2(m[1]);
        border = &m[1];
        // Border kind 1 blurs the grown border by the border width and draws that instead.
        if (a.m_nBorderKind == 1) {
            BoxBlur(m[2], m[1], w);
            border = &m[2];
        }
    }
    // m[0] is smoothed only after the border was grown from it, so the border starts from the
    // unsmoothed mask.
    if (in.soften) Smooth2x2(m[0]);

    CRect paint;
    // Masks cover the grown area, but pixels are written only where g_W meets the image.
    paint.IntersectRect(g_W, out.rect);
    auto each = [&](auto&& f) {
        for (int y = paint.top; y < paint.bottom; ++y)
            for (int x = paint.left; x < paint.right; ++x) f(x, y, out.At(x, y));
    };
    const ColorSet& face = in.colors->GetColorSet(0);
    const ColorSet& edge = in.colors->GetColorSet(1);
    const ColorSet& shadow = in.colors->GetColorSet(2);

    // The shadow is drawn first so that face and border land over it. Its mask is the grown border
    // when there is one, shifted by the shadow offset and blurred when the density is positive.
    if (a.m_nShadowDistance > 0) {
        const Mask& source = w > 0 ? m[1] : m[0];
        if (d > 0) {
            CopyOffset(m[3], source, a.GetShadowOffset());
            BoxBlur(m[4], m[3], d);
        } else {
            CopyOffset(m[4], source, a.GetShadowOffset());
        }
        const Image tex = FillWork(out.rect, shadow, a.GetShadowRect(in.body), in.textures);
        each([&](int x, int y, uint32_t& px) {
            px = MaskOver(shadow.IsFlat() ? shadow.color1 : tex.At(x, y), px, m[4].At(x, y));
        });
    }

    // Combines face colour c1 under mask m1 with border colour c2 under mask m2. Where both masks
    // are partial, c2's alpha is scaled by m2, blended with c1 at weight m1 and drawn at full
    // cover. Example: opaque colours with m1 = 128 and m2 = 255 blend at weights 32640 and 32385
    // into an opaque colour, which FullOver then draws.
    auto twoMasks = [&](uint32_t c1, uint32_t c2, int m1, int m2, uint32_t px) {
        if (m1 == 0 && m2 == 0) return px;
        uint32_t colour;
        int cover;
        // A full face or an empty border draws the face alone, at cover m1.
        if (m1 == 255 || m2 == 0) {
            colour = c1, cover = m1;
        } else if (m1 == 0) {
            colour = c2, cover = m2;
        } else {
            const uint32_t c2m = (c2 & 0xFFFFFF) | uint32_t(A(c2) * m2 / 255) << 24;
            colour = BlendArgb(c1, c2m, m1), cover = 255;
        }
        return cover == 255 ? FullOver(colour, px) : AlphaOver(colour, px, cover);
    };
    if (w > 0) {
        const Image faceImg = FillWork(out.rect, face, in.body, in.textures);
        const Image edgeImg = FillWork(out.rect, edge, a.GetEdgeBounds(in.body), in.textures);
        // Flat colours are used only when both sets are flat; otherwise both colours come from the
        // work images.
        const bool flat = face.IsFlat() && edge.IsFlat();
        each([&](int x, int y, uint32_t& px) {
            px = twoMasks(flat ? face.color1 : faceImg.At(x, y),
                          flat ? edge.color1 : edgeImg.At(x, y), m[0].At(x, y), border->At(x, y),
                          px);
        });
    } else {
        const Image faceImg = FillWork(out.rect, face, in.body, in.textures);
        each([&](int x, int y, uint32_t& px) {
            px = MaskOver(face.IsFlat() ? face.color1 : faceImg.At(x, y), px, m[0].At(x, y));
        });
    }
    return out;
}

}  // namespace painterref
