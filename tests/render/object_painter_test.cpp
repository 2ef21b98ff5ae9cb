// The object painter on synthetic masks, pixel by pixel against the slow model of the
// formulas in painter_reference.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "devices/options.h"
#include "render/char_attr.h"
#include "render/color_attr.h"
#include "render/image_cache.h"
#include "render/object_painter.h"
#include "render/render_canvas.h"
#include "render/shape_attr.h"
#include "support/color_sets.h"
#include "render/texture_source.h"
#include "tests/render/painter_reference.h"

namespace {

// The canvas image is 64 × 48 with a 12-pixel margin; shadows and bodies in the clipping test
// reach into that margin.
const CSize kImageSize(64, 48);
const CSize kMargin(12, 12);

// Serves tiles by exact path. An unknown path returns false, which is how the missing-texture test
// gets every lookup to fail.
class FakeTextures : public TextureSource {
public:
    bool GetTexture(std::string_view path, TexturePixels& out) override {
        const auto it = tiles.find(std::string(path));
        if (it == tiles.end()) return false;
        // The pixel pointer points into the map's vector, so it stays valid only while tiles is
        // unchanged.
        out = {it->second.px.data(), it->second.width, it->second.height, nullptr};
        return true;
    }
    std::map<std::string, painterref::Tile> tiles;
};

painterref::Tile MakeTile(int w, int h, uint32_t seed) {
    painterref::Tile t{w, h, {}};
    for (int i = 0; i < w * h; ++i) {
        // Alpha cycles through 255, 0 and a partial value, giving opaque, clear and blended
        // texels. At i = 2 the partial value is 40 + 74 = 114.
        const uint32_t alpha = (i % 3 == 0) ? 255 : (i % 3 == 1) ? 0 : 40 + 37 * i % 200;
        t.px.push_back(alpha << 24 | ((seed * 2654435761u + i * 40503u) & 0xFFFFFF));
    }
    return t;
}

ColorSet Texture(const char* path) {
    return Fill(0xFF123456, 0xFF654321, 0, path);
}

enum FillKind { kFlat, kGradient, kTexture, kGradientFaceFlatBorder, kMixed, kFlatOpaque };

// SetAll takes the face, border and shadow fills in that order, as the flat-border test shows
// through image 2.
CColorAttr Fills(FillKind kind) {
    CColorAttr c;
    switch (kind) {
        case kFlat:
            // The border's 0xC0 alpha and the shadow's 0x80 alpha let the layers show through one
            // another.
            c.SetAll(Flat(0xFFE03010), Flat(0xC0204080), Flat(0x80000000));
            break;
        case kGradient:
            c.SetAll(Gradient(0xFFFF0000, 0x800000FF, 45), Gradient(0xFF00FF00, 0xFFFFFF00, -30),
                     Gradient(0x90000000, 0x20404040, 90));
            break;
        case kTexture:
            c.SetAll(Texture("wood.tga"), Texture("tile.bmp"), Texture("wood.tga"));
            break;
        case kGradientFaceFlatBorder:
            c.SetAll(Gradient(0xFFFFFFFF, 0xFF000000, 0), Flat(0xFF0000FF), Flat(0xFF000000));
            break;
        case kMixed:
            c.SetAll(Texture("tile.bmp"), Gradient(0x40FF8000, 0xFF0080FF, -90), Flat(0x60102030));
            break;
        case kFlatOpaque:  // face and border hide the shadow wherever they are solid
            c.SetAll(Flat(0xFFE03010), Flat(0xFF204080), Flat(0x80000000));
            break;
    }
    return c;
}

struct Geometry {
    const char* name;
    // These fields are passed in this order to CShapeAttr::Set. Going by the names, a border kind
    // of 1 is soft and a density above 0 gives a soft shadow.
    int width, kind, density, direction, distance;
};
const Geometry kGeometries[] = {
    {"plain", 0, 0, 0, 0, 0},
    {"hard border", 3, 0, 0, 0, 0},
    {"soft border", 3, 1, 0, 0, 0},
    {"hard shadow", 0, 0, 0, 3, 4},
    {"soft shadow", 0, 0, 3, 7, 5},
    {"hard border, hard shadow", 2, 0, 0, 2, 3},
    {"soft border, soft shadow", 4, 1, 4, 5, 6},
    {"wide soft border, long shadow", 10, 1, 10, 1, 12},
};

class ObjectPainterTest : public ::testing::Test {
protected:
    // SetUp installs the fake tiles as the global texture source. TearDown removes it and restores
    // SoftenFont, since the tests change that global.
    void SetUp() override {
        textures.tiles["wood.tga"] = MakeTile(5, 3, 7);
        textures.tiles["tile.bmp"] = MakeTile(4, 4, 11);
        // tile.bmp is made fully opaque, while wood.tga keeps its mixed alpha.
        for (auto& px : textures.tiles["tile.bmp"].px) px |= 0xFF000000;
        SetTextureSource(&textures);
    }
    void TearDown() override {
        SetTextureSource(nullptr);
        g_options.SoftenFont = true;
    }

    // Background with every kind of alpha, and an anti-aliased elliptic body in mask 0.
    painterref::PaintInput Prepare(CRenderCanvas& canvas, CPoint origin, const CRect& body) {
        CArgbSurface& target = canvas.GetImage(0);
        // Moving the origin lets a test place the frame away from (0, 0) while the model follows
        // the same image rect.
        target.SetOrigin(origin, false);
        target.ResetClip();
        painterref::PaintInput in;
        in.margin = kMargin;
        in.image0 = painterref::Image(target.GetImageRect());
        for (int y = in.image0.rect.top; y < in.image0.rect.bottom; ++y)
            for (int x = in.image0.rect.left; x < in.image0.rect.right; ++x) {
                // Alpha is chosen by (7x + 3y) mod 5. For example, (1, 0) gives index 2, which is
                // 128.
                const uint32_t alpha[] = {0, 255, 128, 30, 220};
                const uint32_t c =
                    alpha[(x * 7 + y * 3) % 5] << 24 |
                    ((uint32_t(x) * 2246822519u ^ uint32_t(y) * 3266489917u) & 0xFFFFFF);
                target.SetPixel({x, y}, c);
                in.image0.At(x, y) = c;
            }
        CCoverageMask& mask = canvas.GetMask(0);
        in.mask0 = painterref::Mask(mask.GetRect());
        // The centre is taken over pixel indices: a body of 22..40 gives cx = (22 + 39) / 2 =
        // 30.5.
        const double cx = (body.left + body.right - 1) / 2.0,
                     cy = (body.top + body.bottom - 1) / 2.0;
        const double a = body.Width() / 2.0, b = body.Height() / 2.0;
        for (int y = in.mask0.rect.top; y < in.mask0.rect.bottom; ++y)
            for (int x = in.mask0.rect.left; x < in.mask0.rect.right; ++x) {
                int v = 0;
                if (body.PtInRect({x, y})) {
                    const double e =
                        ((x - cx) * (x - cx)) / (a * a) + ((y - cy) * (y - cy)) / (b * b);
                    // Coverage is 255 · 3 · (1 − e), clamped, so it is 255 wherever e ≤ 2/3 and
                    // falls to 0 across the outer third of the ellipse.
                    v = std::clamp(int(255 * (1 - e) * 3), 0, 255);
                }
                *mask.PixelAddress({x, y}) = uint8_t(v);
                in.mask0.At(x, y) = v;
            }
        in.body = body;
        in.textures = textures.tiles;
        return in;
    }
    // Paints the prepared body with `attr` and `fills` through the painter and through the
    // reference model, and expects the same pixels.
    void ExpectPaintedAsModelled(CRenderCanvas& canvas, painterref::PaintInput& in,
                                 const CEdgeShadowAttr& attr, const CColorAttr& fills, bool soften,
                                 bool softenSetting, const std::string& what) {
        in.attr = &attr;
        in.colors = &fills;
        in.soften = soften;
        in.softenSetting = softenSetting;
        // The model is computed before the painter runs, from the copies in `in`, so the painter's
        // writes cannot feed into it.
        const painterref::Image expected = painterref::Paint(in);
        PaintSurfaceBorderShadow(canvas, in.body, attr, fills, soften);
        // in.image0 is the image as it was before painting, used to count the pixels the model
        // changes.
        ExpectSame(canvas.GetImage(0), expected, in.image0, what);
    }

    void ExpectSame(const CArgbSurface& target, const painterref::Image& expected,
                    const painterref::Image& before, const std::string& what) {
        int mismatches = 0, changed = 0;
        for (int y = expected.rect.top; y < expected.rect.bottom; ++y)
            for (int x = expected.rect.left; x < expected.rect.right; ++x) {
                const uint32_t got = target.GetPixel({x, y}), want = expected.At(x, y);
                // Requiring some changed pixels stops a case that paints nothing from passing by
                // matching the background.
                changed += want != before.At(x, y);
                // Only the first three mismatches are reported, but all of them are counted.
                if (got != want && mismatches++ < 3)
                    ADD_FAILURE() << what << " at (" << x << "," << y << "): got " << std::hex
                                  << got << " want " << want;
            }
        EXPECT_EQ(mismatches, 0) << what;
        EXPECT_GT(changed, 0) << what;
    }

    FakeTextures textures;
};

TEST_F(ObjectPainterTest, MatchesTheFormulasForEveryBorderShadowAndFill) {
    int n = 0;
    for (const Geometry& g : kGeometries)
        for (FillKind kind :
             {kFlat, kGradient, kTexture, kGradientFaceFlatBorder, kMixed, kFlatOpaque}) {
            // n walks soften and the setting through all four pairs: soften flips every case and
            // the setting every two. Across 8 × 6 = 48 cases, each pair occurs 12 times.
            const bool soften = n % 2, softenSetting = n / 2 % 2;
            ++n;
            g_options.SoftenFont = softenSetting;
            CRenderCanvas canvas(kImageSize, kMargin);
            painterref::PaintInput in = Prepare(canvas, {0, 0}, CRect(22, 16, 40, 30));
            CShapeAttr attr;
            attr.Set(CShapeAttr::kEllipse, 0, g.width, g.kind, g.density, 0, g.direction,
                     g.distance);
            ExpectPaintedAsModelled(canvas, in, attr, Fills(kind), soften, softenSetting,
                                    std::string(g.name) + " fill " + std::to_string(kind) +
                                        (soften ? " soften" : "") +
                                        (softenSetting ? " setting" : ""));
        }
}

TEST_F(ObjectPainterTest, ClipsAtTheImageEdgeAndFollowsAMovedOrigin) {
    struct Case {
        CPoint origin;
        CRect body;
        int direction;
    } cases[] = {
        {{0, 0}, CRect(1, 2, 19, 14), 7},            // shadow into the margin, up-left
        {{0, 0}, CRect(50, 38, 70, 52), 3},          // body past the right and bottom edges
        {{300, 120}, CRect(320, 135, 338, 149), 5},  // a window away from the frame origin
    };
    for (const Case& c : cases)
        for (FillKind kind : {kFlat, kGradient, kTexture}) {
            g_options.SoftenFont = true;
            CRenderCanvas canvas(kImageSize, kMargin);
            painterref::PaintInput in = Prepare(canvas, c.origin, c.body);
            CCharAttr attr;
            attr.Set(0, 0, 0, 0, 40, 100, 0, 0, 0, 3, 1, 2, 0, c.direction, 4);
            ExpectPaintedAsModelled(
                canvas, in, attr, Fills(kind), true, true,
                "origin " + std::to_string(c.origin.x) + " fill " + std::to_string(kind));
        }
}

// Work images 1 and 2 are filled with 0xFFABCDEF as leftovers. With every texture missing, no
// trace of that colour may reach image 0.
TEST_F(ObjectPainterTest, MissingTextureNeverShowsEarlierPixels) {
    g_options.SoftenFont = true;
    CRenderCanvas canvas(kImageSize, kMargin);
    painterref::PaintInput in = Prepare(canvas, {0, 0}, CRect(20, 14, 40, 30));
    // What an earlier object left in the work images.
    for (int i : {1, 2}) {
        CArgbSurface& work = canvas.GetImage(i);
        work.ResetClip();
        work.FillRect(work.GetImageRect(), 0xFFABCDEF);
    }
    CShapeAttr attr;
    attr.Set(0, 0, 2, 0, 0, 0, 4, 3);
    CColorAttr fills;
    fills.SetAll(Texture("missing.tga"), Texture("gone.bmp"), Texture("none.tga"));
    ExpectPaintedAsModelled(canvas, in, attr, fills, false, true, "missing texture");
    for (int y = 10; y < 40; ++y)
        for (int x = 14; x < 46; ++x)
            EXPECT_NE(canvas.GetImage(0).GetPixel({x, y}) & 0xFFFFFF, 0xABCDEFu);
}

TEST_F(ObjectPainterTest, GradientFaceWithFlatBorderFillsBothWorkImages) {
    CRenderCanvas canvas(kImageSize, kMargin);
    painterref::PaintInput in = Prepare(canvas, {0, 0}, CRect(22, 16, 40, 30));
    CShapeAttr attr;
    attr.Set(0, 0, 3, 1, 0, 0, 0, 0);
    const CColorAttr fills = Fills(kGradientFaceFlatBorder);
    // The painter is called directly here, so the work images can be checked without the model.
    PaintSurfaceBorderShadow(canvas, in.body, attr, fills, false);
    // The border image holds the flat colour over the body grown by 6.
    const CRect edge = attr.GetEdgeBounds(in.body);
    EXPECT_EQ(edge, CRect(16, 10, 46, 36));
    for (int y = edge.top; y < edge.bottom; ++y)
        for (int x = edge.left; x < edge.right; ++x)
            ASSERT_EQ(canvas.GetImage(2).GetPixel({x, y}), 0xFF0000FFu) << x << "," << y;
    // The face image runs white to black from top to bottom over the body.
    EXPECT_EQ(canvas.GetImage(1).GetPixel({30, 16}), 0xFFFFFFFFu);
    EXPECT_LT(canvas.GetImage(1).GetPixel({30, 29}) & 0xFF, 0x20u);
}

TEST_F(ObjectPainterTest, EmptyWorkAreaPaintsNothing) {
    CRenderCanvas canvas(kImageSize, kMargin);
    painterref::PaintInput in = Prepare(canvas, {0, 0}, CRect(22, 16, 40, 30));
    CShapeAttr attr;
    attr.Set(0, 0, 3, 0, 0, 0, 3, 4);
    const CColorAttr fills = Fills(kFlat);
    // Far outside the image and its margin.
    PaintSurfaceBorderShadow(canvas, CRect(500, 500, 520, 520), attr, fills, true);
    // Every pixel of image 0 must still hold what Prepare wrote.
    for (int y = 0; y < kImageSize.cy; ++y)
        for (int x = 0; x < kImageSize.cx; ++x)
            ASSERT_EQ(canvas.GetImage(0).GetPixel({x, y}), in.image0.At(x, y));
}

}  // namespace

namespace {

// No fixture installs a texture source here, so the painter must fetch the texture through
// g_imageCache. The picture is looked up first to get its size and pixels.
TEST(ObjectPainterPictureTest, TexturesComeFromThePictureCacheByDefault) {
    const std::string path = std::string(TOVIK_TEST_DATA_DIR) + "/pictures/bmp_rgb24.bmp";
    const auto picture = g_imageCache.Lookup(path);
    ASSERT_FALSE(picture->IsEmpty());
    CRenderCanvas canvas(kImageSize, kMargin);
    CArgbSurface& target = canvas.GetImage(0);
    target.SetWorkRect(target.GetImageRect());
    canvas.GetMask(0).Fill(0);
    const CRect body(10, 10, 30, 30);
    // Mask 0 is set to full coverage over the body only.
    canvas.GetMask(0).SetRect(body);
    CShapeAttr attr;
    CColorAttr fills;
    // Only the face uses the picture. Border and shadow are Flat(0), and attr keeps its defaults.
    fills.SetAll(Texture(path.c_str()), Flat(0), Flat(0));
    PaintSurfaceBorderShadow(canvas, body, attr, fills, false);
    // Opaque picture, full coverage: the tile anchored at multiples of its size.
    const int w = picture->GetWidth(), h = picture->GetHeight();
    for (int y = body.top; y < body.bottom; ++y)
        for (int x = body.left; x < body.right; ++x)
            ASSERT_EQ(target.GetPixel({x, y}), picture->GetPixels()[(y % h) * w + x % w])
                << x << "," << y;
}

}  // namespace
