// A character attribute realises its font once, under the rasteriser's lock, and keeps the
// metrics until its values change.
#include <gtest/gtest.h>

#include "render/char_attr.h"
#include "render/glyph_style_target.h"

namespace {

// Records what CCharAttr sends it; each style call fails the test unless it comes between Lock and
// Unlock, and realized counts how often a font was realised.
class FakeRasterizer : public GlyphStyleTarget {
public:
    void Lock() override { ++depth; }
    void Unlock() override { --depth; }
    void SelectFontId(uint32_t id) override {
        EXPECT_GT(depth, 0);
        fontId = id;
    }
    void SetStyle(int b, int i, int h, int w, int spacing) override {
        EXPECT_GT(depth, 0);
        height = h;
        width = w;
        letterSpacing = spacing;
        bold = b;
        italic = i;
    }
    void RealizeFont() override {
        EXPECT_GT(depth, 0);
        ++realized;
    }
    // Reports the requested height as the ascent, with a fixed descent of 7, so a test can tell
    // from tmAscent which height was realised.
    void GetTextMetrics(TEXTMETRICA& out) override {
        out = TEXTMETRICA{};
        out.tmHeight = height + 7;
        out.tmAscent = height;
        out.tmDescent = 7;
    }
    int depth = 0, realized = 0;
    uint32_t fontId = 0;
    int height = 0, width = 0, letterSpacing = 0, bold = 0, italic = 0;
};

class CharAttrMetricsTest : public ::testing::Test {
protected:
    // The global target is swapped for the fake here and restored in TearDown, so later tests get
    // back whatever target was set before.
    void SetUp() override {
        saved = GetGlyphStyleTarget();  // the program's rasteriser when it is linked in
        SetGlyphStyleTarget(&fake);
    }
    void TearDown() override { SetGlyphStyleTarget(saved); }
    FakeRasterizer fake;
    GlyphStyleTarget* saved = nullptr;
};

TEST_F(CharAttrMetricsTest, CachedUntilSetAndCopiedByAssign) {
    CCharAttr a;
    a.Set(77, 1, 1, 0, 40, 120, 3, 9, 5, 0, 0, 0, 0, 0, 0);
    TEXTMETRICA tm;
    a.GetTextMetrics(tm);
    // The second call must use the kept metrics: realized stays at 1.
    a.GetTextMetrics(tm);
    EXPECT_EQ(fake.realized, 1);
    // A depth back at zero means every Lock was matched by an Unlock.
    EXPECT_EQ(fake.depth, 0);
    EXPECT_EQ(tm.tmAscent, 40);
    EXPECT_EQ(fake.fontId, 77u);
    EXPECT_EQ(fake.width, 120);
    EXPECT_EQ(fake.letterSpacing, 5);
    EXPECT_EQ(fake.bold + fake.italic, 2);

    CCharAttr b;
    // Assign carries the valid metrics across, so reading them from b realises nothing new.
    b.Assign(a);
    EXPECT_TRUE(b.HasValidMetrics());
    b.GetTextMetrics(tm);
    EXPECT_EQ(fake.realized, 1);

    // Only the height changes, from 40 to 60, yet that alone drops the kept metrics and forces a
    // second realisation.
    b.Set(77, 1, 1, 0, 60, 120, 3, 9, 5, 0, 0, 0, 0, 0, 0);
    b.GetTextMetrics(tm);
    EXPECT_EQ(fake.realized, 2);
    EXPECT_EQ(tm.tmAscent, 60);
}

TEST(CharAttrNoRasterizerTest, MetricsStayInvalidWithoutARasterizer) {
    GlyphStyleTarget* saved = GetGlyphStyleTarget();
    // With no target, the caller's 99 is overwritten with zero and the metrics stay marked
    // invalid.
    SetGlyphStyleTarget(nullptr);
    CCharAttr a;
    a.Set(1, 0, 0, 0, 40, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    TEXTMETRICA tm;
    tm.tmAscent = 99;
    a.GetTextMetrics(tm);
    EXPECT_EQ(tm.tmAscent, 0);
    EXPECT_FALSE(a.HasValidMetrics());
    SetGlyphStyleTarget(saved);
}

}  // namespace
