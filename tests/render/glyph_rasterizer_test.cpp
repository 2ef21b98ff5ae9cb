/*
 * Tests GlyphRasterizer against the committed test face. It covers the horizontal stretch taken
 * from the frame geometry, the bytes, box, stride and advance of rasterized and measured glyphs,
 * failing codes, and width and style changes. It also covers the glyph cache and its byte budget,
 * text metrics, face fallback and use from several threads. Each query goes through Rasterize,
 * which holds a GlyphStyleLock while it selects the face, sets the style, rasterizes and copies
 * the results out. The second constructor argument is the cache budget in bytes, and 0 caches
 * nothing.
 */
#include "render/glyph_rasterizer.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "devices/frame_geometry.h"
#include "render/char_attr.h"
#include "render/glyph_levels.h"
#include "tests/render/font_test_support.h"

namespace {

// Characters are passed as two-byte codes, with the lead byte high.
constexpr uint16_t kGa = 0xB0A1;   // 가
constexpr uint16_t kHih = 0xC8FE;  // 힝, late in the table
const uint32_t kTestFace = FontIdOf("\xB3\xAA\xB4\xAE\xBD\xBA\xC4\xF9\xBE\xEE");  // 나눔스퀘어

// The frame and the current device for the scope of a test.
class FrameScope {
public:
    // The scope owns the device and sets g_outputDevice for one test; the destructor clears the
    // pointer before the device goes and restores a 720x486 standard 0 frame.
    FrameScope(int width, int height, int standard) : m_device(standard) {
        SetFrameGeometry(width, height, standard);
        g_outputDevice = &m_device;
    }
    ~FrameScope() {
        g_outputDevice = nullptr;
        SetFrameGeometry(720, 486, 0);
    }

private:
    fonttest::FakeDevice m_device;
};

struct Style {
    bool bold = false;
    bool italic = false;
    int height = 40;
    int width = 100;
};

// The defaulted equality compares every field, bits included; a default-constructed copy is
// exactly what a failed call leaves.
struct GlyphCopy {
    int ok = 0;
    int advance = 0;
    CRect box;
    int stride = 0;
    std::vector<uint8_t> bits;
    bool operator==(const GlyphCopy&) const = default;
};

// The lock spans select, style, rasterize and the reads, so no other thread can change the style
// or glyph in between. Bits are copied only when GetGlyphBits gives a pointer.
GlyphCopy Rasterize(GlyphRasterizer& r, uint16_t code, const Style& s, uint32_t face = kTestFace) {
    GlyphStyleLock lock(r);
    r.SelectFontId(face);
    r.SetStyle(s.bold, s.italic, s.height, s.width, 0);
    GlyphCopy g;
    g.ok = r.RasterizeGlyph(code);
    g.advance = r.GetAdvance();
    r.GetGlyphBox(g.box);
    g.stride = r.GetGlyphStride();
    if (const uint8_t* bits = r.GetGlyphBits()) g.bits.assign(bits, bits + r.GetGlyphByteCount());
    return g;
}

bool IsGlyphLevel(uint8_t v) {
    // Glyph bytes are 4 times a level from 0 to 63, or 255 for full coverage, so 253 or 6 would
    // fail.
    return v == 255 || (v % 4 == 0 && v <= 252);
}

TEST(GlyphLevelsTest, TableKernelMatchesTheFormula) {
    EXPECT_EQ(GlyphLevelToByte(63), 252);
    EXPECT_EQ(GlyphLevelToByte(64), 255);
    EXPECT_EQ(GlyphLevelToByte(0), 0);
    std::vector<uint8_t> in(256), out(256);
    for (int v = 0; v < 256; ++v) in[static_cast<size_t>(v)] = static_cast<uint8_t>(v);
    CoverageRowToGlyphBytes(in.data(), out.data(), in.size());
    for (int v = 0; v < 256; ++v) {
        // Rounds v to the nearest of 65 levels: v 253 gives 16319 / 255 = 63 and byte 252, v 254
        // gives 64 and byte 255, and v 1 gives 0.
        const int g = (v * 64 + 127) / 255;
        EXPECT_EQ(out[static_cast<size_t>(v)], g == 64 ? 255 : g * 4) << v;
    }
    EXPECT_EQ(out[255], 255);
    EXPECT_EQ(out[253], 252);  // level 63
}

TEST(GlyphRasterizerTest, StretchFollowsTheDeviceStandard) {
    struct Case {
        int width, height, standard, percent, stretch;
    };
    // Stretch is in 1/256 units of width, and both standard 2 frames give 256 whatever their size.
    // The percent scales it: 500 gives 1422 rather than 5 x 284 = 1420, so rounding comes after
    // the percent.
    const Case cases[] = {
        {720, 486, 0, 100, 284},   {720, 576, 1, 100, 240},  {960, 540, 2, 100, 256},
        {1920, 1080, 2, 100, 256}, {720, 486, 0, 500, 1422}, {720, 486, 0, 50, 142},
    };
    for (const Case& c : cases) {
        FrameScope frame(c.width, c.height, c.standard);
        GlyphRasterizer r(fonttest::TestFontList(), 0);
        r.SetStyle(false, false, 40, c.percent, 0);
        EXPECT_EQ(r.GetStretch(), c.stretch) << c.width << "x" << c.height;
        const FT_Matrix m = r.GetTransform();
        // The matrix is 16.16 fixed point: shifting by 8 turns 1/256 units into 1/65536, so 284
        // gives 0x11C00, and only x is scaled.
        EXPECT_EQ(m.xx, static_cast<FT_Fixed>(c.stretch) << 8);
        EXPECT_EQ(m.xy, 0);
        EXPECT_EQ(m.yx, 0);
        EXPECT_EQ(m.yy, 0x10000);
    }
    // No device: an NTSC frame.
    SetFrameGeometry(720, 486, 0);
    GlyphRasterizer r(fonttest::TestFontList(), 0);
    r.SetStyle(false, false, 40, 100, 0);
    EXPECT_EQ(r.GetStretch(), 284);
    EXPECT_EQ(r.GetTransform().xx, 0x11C00);
}

TEST(GlyphRasterizerTest, LatinAndHangulGlyphsHaveGlyphLevelsPaddedRowsAndOneBox) {
    GlyphRasterizer r(fonttest::TestFontList(), 0);
    for (const uint16_t code : {uint16_t{'A'}, kGa, kHih, uint16_t{'g'}}) {
        const GlyphCopy g = Rasterize(r, code, Style{});
        ASSERT_EQ(g.ok, 1) << code;
        EXPECT_GT(g.advance, 0);
        ASSERT_FALSE(g.box.IsRectEmpty());
        // Rows are padded to a multiple of 4 bytes, at most 3 past the box width, and the padding
        // must be 0.
        EXPECT_EQ(g.stride % 4, 0);
        EXPECT_GE(g.stride, g.box.Width());
        EXPECT_LT(g.stride, g.box.Width() + 4);
        EXPECT_EQ(g.bits.size(), static_cast<size_t>(g.stride * g.box.Height()));
        bool full = false;
        for (int y = 0; y < g.box.Height(); ++y)
            for (int x = 0; x < g.stride; ++x) {
                const uint8_t v = g.bits[static_cast<size_t>(y * g.stride + x)];
                EXPECT_TRUE(IsGlyphLevel(v)) << int(v);
                if (x >= g.box.Width()) {
                    EXPECT_EQ(v, 0) << "padding";
                }
                full |= v == 255;
            }
        EXPECT_TRUE(full);
        // Measuring alone gives the same box and advance.
        GlyphRasterizer fresh(fonttest::TestFontList(), 0);
        GlyphStyleLock lock(fresh);
        fresh.SelectFontId(kTestFace);
        fresh.SetStyle(false, false, 40, 100, 0);
        ASSERT_EQ(fresh.MeasureGlyph(code), 1);
        CRect box;
        fresh.GetGlyphBox(box);
        EXPECT_EQ(box, g.box);
        EXPECT_EQ(fresh.GetAdvance(), g.advance);
    }
    // The view a coverage mask copies is the same glyph.
    r.RasterizeGlyph(kGa);
    const GreyGlyph view = r.GetGreyGlyph();
    // The view points at the rasterizer's own buffer, not at a copy.
    EXPECT_EQ(view.bits, r.GetGlyphBits());
    EXPECT_EQ(view.stride, r.GetGlyphStride());
    CRect box;
    r.GetGlyphBox(box);
    EXPECT_EQ(view.box, box);
    // Baseline: "A" sits on it (antialiased edge row at most), "g" descends below it.
    EXPECT_LE(Rasterize(r, 'A', Style{}).box.bottom, 1);
    EXPECT_GT(Rasterize(r, 'g', Style{}).box.bottom, 4);
}

TEST(GlyphRasterizerTest, ControlCodesFailAndTheSpaceHasOnlyAnAdvance) {
    GlyphRasterizer r(fonttest::TestFontList(), 0);
    const GlyphCopy a = Rasterize(r, 'A', Style{});
    ASSERT_EQ(a.ok, 1);
    for (const uint16_t code :
         {uint16_t{13}, uint16_t{0}, uint16_t{31}, uint16_t{0xB0}, uint16_t{0xB000}}) {
        const GlyphCopy g = Rasterize(r, code, Style{});
        EXPECT_EQ(g.ok, 0) << code;
        EXPECT_EQ(g.advance, 0);
        EXPECT_TRUE(g.box.IsRectEmpty());
        EXPECT_TRUE(g.bits.empty());
    }
    const GlyphCopy space = Rasterize(r, ' ', Style{});
    EXPECT_EQ(space.ok, 1);
    EXPECT_GT(space.advance, 0);
    EXPECT_TRUE(space.box.IsRectEmpty());
    EXPECT_TRUE(space.bits.empty());
}

// A width of 0 or below scales a glyph to nothing: the call fails as for a control code, in
// every style, the slant synthesised for italic included.
TEST(GlyphRasterizerTest, WidthsOfZeroAndBelowHaveNoGlyph) {
    GlyphRasterizer r(fonttest::TestFontList(), 0);
    for (const Style& s : {Style{false, false, 40, 0}, Style{true, false, 40, -50},
                           Style{false, true, 40, 0}, Style{true, true, 40, -200}}) {
        for (const uint16_t code : {uint16_t{'I'}, kGa, uint16_t{' '}}) {
            EXPECT_EQ(Rasterize(r, code, s), GlyphCopy{})
                << "bold " << s.bold << ", italic " << s.italic << ", width " << s.width
                << ", code " << code;
        }
    }
    // A width of 1 percent still draws.
    EXPECT_EQ(Rasterize(r, 'I', Style{false, true, 40, 1}).ok, 1);
}

TEST(GlyphRasterizerTest, WidthPercentAndStylesChangeTheGlyph) {
    GlyphRasterizer r(fonttest::TestFontList(), 0);
    const GlyphCopy plain = Rasterize(r, kGa, Style{});
    const GlyphCopy wide = Rasterize(r, kGa, Style{false, false, 40, 200});
    // Doubling the width percent doubles box width and advance within a few pixels of rounding and
    // keeps the height.
    EXPECT_NEAR(wide.box.Width(), 2 * plain.box.Width(), 3);
    EXPECT_NEAR(wide.advance, 2 * plain.advance, 2);
    EXPECT_EQ(wide.box.Height(), plain.box.Height());
    const GlyphCopy bold = Rasterize(r, kGa, Style{true, false, 40, 100});
    EXPECT_GT(bold.box.Width(), plain.box.Width());
    const GlyphCopy italic = Rasterize(r, 'I', Style{false, true, 40, 100});
    const GlyphCopy upright = Rasterize(r, 'I', Style{});
    EXPECT_GT(italic.box.Width(), upright.box.Width());
}

TEST(GlyphRasterizerTest, HugeGlyphRendersBeyondTheOldFixedBuffer) {
    GlyphRasterizer r(fonttest::TestFontList(), 0);
    const GlyphCopy g = Rasterize(r, kGa, Style{false, false, 999, 500});
    ASSERT_EQ(g.ok, 1);
    // The glyph takes more than 4 MiB of bytes.
    EXPECT_GT(g.bits.size(), size_t{0x400000});
    EXPECT_GT(g.box.Width(), 3000);
    EXPECT_GT(g.box.Height(), 700);
}

TEST(GlyphRasterizerTest, CachedGlyphsAreTheSameBytes) {
    // The default second argument gives a cache. The second round repeats every query, the failing
    // code 13 and the space included, once the first has filled the cache.
    GlyphRasterizer cached(fonttest::TestFontList());
    GlyphRasterizer uncached(fonttest::TestFontList(), 0);
    const Style styles[] = {
        {}, {true, false, 100, 100}, {false, true, 23, 150}, {true, true, 300, 70}};
    for (int round = 0; round < 2; ++round)
        for (const Style& s : styles)
            for (const uint16_t code :
                 {uint16_t{'A'}, uint16_t{'W'}, kGa, kHih, uint16_t{' '}, uint16_t{13}})
                EXPECT_EQ(Rasterize(cached, code, s), Rasterize(uncached, code, s)) << code;
    EXPECT_GT(cached.GetCacheCount(), 0u);
    EXPECT_EQ(uncached.GetCacheCount(), 0u);
}

TEST(GlyphRasterizerTest, CacheStaysWithinItsBudget) {
    const size_t budget = 200 * 1024;
    GlyphRasterizer r(fonttest::TestFontList(), budget);
    // Trail bytes 0xA1 to 0xFE make 94 distinct glyphs at height 100. The budget is checked after
    // each one, and fewer than 94 entries at the end shows that entries were dropped.
    for (uint16_t trail = 0xA1; trail <= 0xFE; ++trail) {
        Rasterize(r, static_cast<uint16_t>(0xB000 | trail), Style{false, false, 100, 100});
        EXPECT_LE(r.GetCacheBytes(), budget);
    }
    EXPECT_GT(r.GetCacheCount(), 0u);
    EXPECT_LT(r.GetCacheCount(), 94u);
}

TEST(GlyphRasterizerTest, MetricsFollowTheHeight) {
    GlyphRasterizer r(fonttest::TestFontList(), 0);
    GlyphStyleLock lock(r);
    r.SelectFontId(kTestFace);
    for (const int height : {10, 40, 100}) {
        // The fifth argument is the letter spacing, which comes back unchanged.
        r.SetStyle(false, false, height, 100, 7);
        TEXTMETRICA tm;
        r.GetTextMetrics(tm);
        EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
        EXPECT_GE(tm.tmHeight, height);
        // tmHeight is at least the requested height, and the excess is the internal leading.
        EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight - height);
        EXPECT_GT(tm.tmAscent, tm.tmDescent);
        EXPECT_EQ(tm.tmWeight, FW_NORMAL);
        EXPECT_EQ(r.GetAscent(), tm.tmAscent);
        EXPECT_EQ(r.GetHeight(), tm.tmHeight);
        EXPECT_EQ(r.GetLetterSpacing(), 7);
    }
    r.SetStyle(true, true, 40, 100, 0);
    TEXTMETRICA tm;
    r.GetTextMetrics(tm);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    EXPECT_EQ(tm.tmItalic, 1);
}

TEST(GlyphRasterizerTest, UnselectedOrUnknownFontIdUsesTheDefaultFace) {
    GlyphRasterizer r(fonttest::TestFontList(), 0);
    GlyphStyleLock lock(r);
    r.SetStyle(false, false, 40, 100, 0);
    // An unselected rasterizer uses id 0, which, like any unknown id, resolves to the list's
    // default, here the test face, so the bytes match.
    EXPECT_EQ(r.RasterizeGlyph('A'), 1);  // nothing selected: font id 0
    const GlyphCopy known = Rasterize(r, kGa, Style{});
    EXPECT_EQ(Rasterize(r, kGa, Style{}, 0x12345678), known);
}

TEST(GlyphRasterizerTest, SystemFacesRenderThroughTheGlobalRasterizer) {
    // g_glyphRasterizer works over the system list, so these cases need the installed faces.
    const GlyphCopy a = Rasterize(g_glyphRasterizer, 'A', Style{}, FontIdOf("Arial"));
    EXPECT_EQ(a.ok, 1);
    const GlyphCopy ga = Rasterize(g_glyphRasterizer, kGa, Style{true, false, 40, 100},
                                   FontIdOf("\xB1\xBC\xB8\xB2"));  // 굴림 -> 나눔고딕
    EXPECT_EQ(ga.ok, 1);
    // A Latin face lacks Hangul: the glyph comes from a face that has it.
    const GlyphCopy fallback =
        Rasterize(g_glyphRasterizer, kGa, Style{}, FontIdOf("Liberation Mono"));
    EXPECT_EQ(fallback.ok, 1);
    EXPECT_GT(fallback.box.Width(), 10);
}

TEST(GlyphRasterizerTest, ThreadsUnderTheLockGetTheBytesOfOneThread) {
    const Style styles[] = {{false, false, 40, 100}, {true, false, 64, 120}, {false, true, 30, 80}};
    // Failing code 13 and the space are included so that failed results are compared too.
    const std::vector<uint16_t> text = {'A', kGa, 'b', kHih, ' ', 0xB3AA, 0xB4AE, 'W', '7', 13};
    std::vector<std::vector<GlyphCopy>> expected(3);
    {
        GlyphRasterizer single(fonttest::TestFontList(), 0);
        for (int t = 0; t < 3; ++t)
            for (const uint16_t code : text)
                expected[t].push_back(Rasterize(single, code, styles[t]));
    }
    // One cached rasterizer is shared by three threads, each with its own style; without the lock
    // in Rasterize, one thread's SetStyle could land between another's select and read.
    GlyphRasterizer shared(fonttest::TestFontList(), 512 * 1024);
    std::vector<std::vector<GlyphCopy>> got(3);
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round)
                for (size_t i = 0; i < text.size(); ++i) {
                    GlyphCopy g = Rasterize(shared, text[i], styles[t]);
                    if (round == 0)
                        got[t].push_back(std::move(g));
                    else if (!(g == got[t][i]))
                        got[t][i].ok = -1;  // differs from the first round
                }
        });
    for (auto& th : threads) th.join();
    for (int t = 0; t < 3; ++t) EXPECT_EQ(got[t], expected[t]) << "thread " << t;
}

TEST(GlyphRasterizerTest, CharacterAttributesReachTheProgramRasterizer) {
    // The attribute's metrics come from the rasterizer that GetGlyphStyleTarget names, which must
    // be the global one.
    EXPECT_EQ(GetGlyphStyleTarget(), &g_glyphRasterizer);
    CCharAttr attr;
    attr.Set(FontIdOf("Arial"), 0, 0, 0, 50, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    TEXTMETRICA tm;
    attr.GetTextMetrics(tm);
    EXPECT_TRUE(attr.HasValidMetrics());
    // The 50 passed to Set is a height the metrics must reach.
    EXPECT_GE(tm.tmHeight, 50);
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
}

}  // namespace
