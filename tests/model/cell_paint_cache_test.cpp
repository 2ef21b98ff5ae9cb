// Cells drawn through kept masks give the same pixels as cells built afresh: for every
// border, shadow and softening, for repeated characters, clipped redraws and cells that
// reach past the canvas.
#include <gtest/gtest.h>

#include <memory>
#include <string>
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
    attr->Set(texttest::TestFace(), 0, 0, look.hollow, 30, 100, look.thickness, 0, 0, look.border,
              look.borderKind, look.density, 0, look.direction, look.distance);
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
            EXPECT_EQ(differing, 0)
                << "border " << look.border << " kind " << look.borderKind << " density "
                << look.density << " soften " << look.soften << " at " << at.x << "," << at.y;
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

// A styled page: texts inside the canvas, within its margin past each edge and corner, and
// further out; drawn whole, then redrawn under a dirty part.
struct StyledPage {
    CPoint origin;  // of the canvas's image
    int soften;
    bool gradientFace;
};

std::vector<DWORD> RenderStyledPage(GlyphRasterizer& r, const StyledPage& look) {
    SetGlyphStyleTarget(&r);
    g_options.SoftenFont = look.soften;
    CPage page;
    auto* attr = new CCharAttr();
    attr->Set(texttest::TestFace(), 0, 0, 0, 28, 100, 0, 0, 0, 4, CEdgeShadowAttr::kSoftBorder, 3,
              0, 3, 5);
    CColorAttr* fill = MakeFill(0xFFFFFFFFu, 0xFF000000u, 0x80000000u);
    if (look.gradientFace) {
        ColorSet& face = fill->GetColorSet(CColorAttr::kFace);
        face.color2 = 0xFF2080F0u;
        face.angle = 30;
    }
    const std::vector<uint16_t> codes = {'S', 'c', 0xC7D1, 'o', 'r', '\r', 'e', 'S', 0xC7D1, 'g'};
    const CPoint places[] = {CPoint(20, 40),  CPoint(-9, 50),  CPoint(150, 30),
                             CPoint(70, -14), CPoint(60, 96),  CPoint(-12, -13),
                             CPoint(163, 98), CPoint(-45, 70), CPoint(110, -40)};
    for (const CPoint at : places)
        page.InsertObject(texttest::MakeText(&page, at + look.origin, codes, attr, fill).release());
    CRenderCanvas canvas(CSize(200, 120), CSize(16, 16));
    CArgbSurface& image = canvas.GetImage(0);
    image.SetOrigin(look.origin, false);
    image.ResetClip();
    // Whatever an earlier drawing left in the masks must not show.
    for (int i = 0; i < CRenderCanvas::kMasks; ++i)
        canvas.GetMask(i).FillRect(canvas.GetMask(i).GetRect(), 0x5A);
    std::fill(image.GetBits(), image.GetBits() + 200 * 120, 0xFF204060u);
    image.AddDirtyRect(image.GetImageRect());
    page.Render(canvas, RENDER_ALL);
    CRect dirty(30, 20, 90, 70);
    dirty.OffsetRect(look.origin);
    image.ClearDirtyRect();
    image.AddDirtyRect(dirty);
    image.SetClip(dirty);
    image.FillRect(dirty, 0xFF204060u);
    page.Render(canvas, RENDER_ALL);
    return std::vector<DWORD>(image.GetBits(), image.GetBits() + 200 * 120);
}

// The pixels differing between two frames.
int Differing(const std::vector<DWORD>& a, const std::vector<DWORD>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

// Cells painted through kept masks give the bytes of cells never kept, wherever the pen puts
// them and however the canvas cuts them.
TEST(CellPaintCache, AWarmCachePaintsTheBytesOfAnEmptyOne) {
    texttest::TextScope scope;
    const StyledPage looks[] = {{CPoint(0, 0), 0, false},
                                {CPoint(0, 0), 1, false},
                                {CPoint(0, 0), 0, true},
                                {CPoint(37, -23), 1, true}};
    for (const StyledPage& look : looks) {
        CachedText never(0), kept(CellPaintCache::kDefaultBudgetBytes);
        const std::vector<DWORD> want = RenderStyledPage(never.Rasterizer(), look);
        const std::vector<DWORD> filling = RenderStyledPage(kept.Rasterizer(), look);
        const size_t entries = kept.Rasterizer().GetCellCache().GetCount();
        const std::vector<DWORD> warm = RenderStyledPage(kept.Rasterizer(), look);
        const std::string what = "soften " + std::to_string(look.soften) + " gradient " +
                                 std::to_string(look.gradientFace) + " origin " +
                                 std::to_string(look.origin.x);
        EXPECT_EQ(Differing(want, filling), 0) << what;
        EXPECT_EQ(Differing(want, warm), 0) << what;
        EXPECT_EQ(never.Rasterizer().GetCellCache().GetCount(), 0u);
        EXPECT_GE(entries, 5u) << what;
        EXPECT_EQ(kept.Rasterizer().GetCellCache().GetCount(), entries) << what;
        // The page shows text, so equal frames are not equally empty ones.
        EXPECT_GT(Differing(want, std::vector<DWORD>(want.size(), 0xFF204060u)), 1000) << what;
    }
}

// A page redrawn from its cells' kept masks owes the canvas masks one copy per cell, not one
// per frame, and asking for a mask makes them.
TEST(CellPaintCache, RedrawsOweOneCopyPerCell) {
    texttest::TextScope scope;
    CachedText kept(CellPaintCache::kDefaultBudgetBytes);
    SetGlyphStyleTarget(&kept.Rasterizer());
    CPage page;
    auto* attr = new CCharAttr();
    attr->Set(texttest::TestFace(), 0, 0, 0, 28, 100, 0, 0, 0, 4, CEdgeShadowAttr::kSoftBorder, 3,
              0, 3, 5);
    const std::vector<uint16_t> codes = {'S', 'c', 'o', 'r', 'e', 'S'};
    page.InsertObject(texttest::MakeText(&page, CPoint(20, 40), codes, attr, MakeFill()).release());
    CRenderCanvas canvas(CSize(200, 120), CSize(16, 16));
    CArgbSurface& image = canvas.GetImage(0);
    auto frame = [&] {
        image.AddDirtyRect(image.GetImageRect());
        page.Render(canvas, RENDER_ALL);
    };
    frame();
    EXPECT_EQ(canvas.GetOwedMaskWrites(), 1u);  // the second S
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(canvas.GetOwedMaskWrites(), codes.size());
    canvas.GetMask(0);
    EXPECT_EQ(canvas.GetOwedMaskWrites(), 0u);
}

}  // namespace
