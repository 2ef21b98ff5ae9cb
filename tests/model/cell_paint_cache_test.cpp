// Cells drawn through kept masks give the same pixels as cells built afresh: for every
// border, shadow and softening, for repeated characters, clipped redraws and cells that
// reach past the canvas.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/page.h"
#include "render/render_canvas.h"
#include "text_test_support.h"

namespace {

using texttest::MakeFill;

struct CellLook {
    int thickness, hollow, border, borderKind, density, direction, distance, soften;
};

const CellLook kLooks[] = {
    {0, 0, 0, 0, 0, 0, 0, 0},  {0, 0, 2, 0, 0, 3, 4, 0},  {0, 0, 4, 1, 3, 3, 6, 0},
    {0, 0, 4, 1, 3, 3, 6, 1},  {2, 1, 0, 0, 2, 5, 3, 1},  {3, 0, 3, 1, 0, 7, 2, 0},
    {1, 0, 1, 0, 5, 1, 8, 1},  {0, 0, 12, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 4, 9, 5, 0},
    {2, 0, 6, 1, 12, 4, 30, 1},
    // Pairs with the same work area that differ in one value.
    {0, 0, 2, 0, 6, 3, 4, 0},  {0, 0, 2, 1, 6, 3, 4, 0},  {2, 0, 0, 0, 2, 5, 3, 1},
};

// The page, as the same text drawn by a rasteriser of its own under one look.
class CachedText {
public:
    explicit CachedText(size_t cellBudget)
        : m_rasterizer(fonttest::TestFontList(), 1u << 20, cellBudget) {}
    GlyphRasterizer& Rasterizer() { return m_rasterizer; }

private:
    GlyphRasterizer m_rasterizer;
};

// Renders the page twice into one canvas: whole, then under each of `redraws`.
std::vector<DWORD> Render(GlyphRasterizer& r, const CellLook& look, CPoint at,
                          const std::vector<CRect>& redraws) {
    SetGlyphStyleTarget(&r);
    g_options.SoftenFont = look.soften;
    CPage page;
    auto* attr = new CCharAttr();
    attr->Set(texttest::TestFace(), 0, 0, look.hollow, 30, 100, look.thickness, 0, 0,
              look.border, look.borderKind, look.density, 0, look.direction, look.distance);
    CColorAttr* fill = MakeFill(0xFFF0E020u, 0xC02040C0u, 0x80000000u);
    const std::vector<uint16_t> codes = {'A', 'g', 0xC7D1, 'A', '\r', 0xC7D1, 'g', 'A', 'W', 'A'};
    page.InsertObject(texttest::MakeText(&page, at, codes, attr, fill).release());
    CRenderCanvas canvas(CSize(200, 120), CSize(16, 16));
    CArgbSurface& image = canvas.GetImage(0);
    std::fill(image.GetBits(), image.GetBits() + 200 * 120, 0xFF405060u);
    image.AddDirtyRect(CRect(0, 0, 200, 120));
    page.Render(canvas, RENDER_ALL);
    for (const CRect& dirty : redraws) {
        image.ClearDirtyRect();
        image.AddDirtyRect(dirty);
        image.ResetClip();
        image.SetClip(dirty);
        page.Render(canvas, RENDER_ALL);
    }
    return std::vector<DWORD>(image.GetBits(), image.GetBits() + 200 * 120);
}

// One cache serves every look in turn, so a key missing a value that decides pixels shows.
TEST(CellPaintCache, KeptMasksPaintTheSamePixels) {
    texttest::TextScope scope;
    CachedText kept(CellPaintCache::kDefaultBudgetBytes);
    const std::vector<CRect> redraws = {CRect(0, 0, 200, 120), CRect(30, 20, 90, 70),
                                        CRect(5, 0, 37, 120), CRect(0, 0, 200, 120)};
    const CPoint places[] = {CPoint(10, 40), CPoint(-12, 30), CPoint(120, 100)};
    for (const CellLook& look : kLooks) {
        for (const CPoint at : places) {
            CachedText plain(0);
            const std::vector<DWORD> want = Render(plain.Rasterizer(), look, at, redraws);
            const std::vector<DWORD> got = Render(kept.Rasterizer(), look, at, redraws);
            int differing = 0;
            for (size_t i = 0; i < want.size(); ++i) differing += want[i] != got[i];
            EXPECT_EQ(differing, 0) << "border " << look.border << " kind " << look.borderKind
                                    << " density " << look.density << " soften "
                                    << look.soften << " at " << at.x << "," << at.y;
            EXPECT_EQ(plain.Rasterizer().GetCellCache().GetCount(), 0u);
        }
    }
    EXPECT_GT(kept.Rasterizer().GetCellCache().GetCount(), 20u);
}

// Repeated characters are built once: the cache holds one entry per distinct character.
TEST(CellPaintCache, RepeatedCharactersShareOneEntry) {
    texttest::TextScope scope;
    CachedText kept(CellPaintCache::kDefaultBudgetBytes);
    Render(kept.Rasterizer(), kLooks[2], CPoint(10, 40), {});
    EXPECT_EQ(kept.Rasterizer().GetCellCache().GetCount(), 4u);  // A g 한 W
}

// A budget smaller than one entry keeps nothing and still paints.
TEST(CellPaintCache, TinyBudgetKeepsNothing) {
    texttest::TextScope scope;
    CachedText tiny(64), plain(0);
    const auto want = Render(plain.Rasterizer(), kLooks[3], CPoint(10, 40), {});
    const auto got = Render(tiny.Rasterizer(), kLooks[3], CPoint(10, 40), {});
    EXPECT_EQ(tiny.Rasterizer().GetCellCache().GetCount(), 0u);
    EXPECT_EQ(want, got);
}

}  // namespace
