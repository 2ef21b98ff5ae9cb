/*
 * Loads, synthesises and rasterises glyphs through FreeType, and derives Windows text metrics from
 * a face's tables. LoadGlyph sets the transform and pixel size on the face before every load, so
 * the face keeps whatever matrix was used last. RenderGlyph bounds the bitmap size from the
 * outline box before rendering, then converts coverage row by row into rows padded to 4 bytes.
 * Metrics scale font units to the pixel height, rounding to nearest.
 */
#include "render/glyph_render.h"

#include <algorithm>

#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include "render/glyph_levels.h"

namespace {

constexpr uint8_t TMPF_VARIABLE = 0x01;  // the Windows flag named FIXED_PITCH means variable
constexpr uint8_t TMPF_VECTOR = 0x02;
constexpr uint8_t TMPF_TRUETYPE = 0x04;

// Halves round away from zero: 3 x 5 / 2 = 7.5 gives 8, and -7.5 gives -8. A zero upem gives 0
// instead of dividing by it.
long RoundScale(long units, long ppem, long upem) {
    if (upem <= 0) return 0;
    const long long v = static_cast<long long>(units) * ppem;
    return static_cast<long>(v >= 0 ? (v + upem / 2) / upem : -((-v + upem / 2) / upem));
}

}  // namespace

uint32_t GlyphIndexOf(FT_Face face, char32_t ch, uint16_t code) {
    // A face whose active map is Wansung is indexed by the CP949 code itself, not by Unicode.
    if (face->charmap && face->charmap->encoding == FT_ENCODING_WANSUNG)
        return FT_Get_Char_Index(face, code);
    return FT_Get_Char_Index(face, ch);
}

namespace {

// Loads the outline at the size under the transform, synthesis applied; null on failure.
// A transform that flattens the outline (a width of 0) gives no glyph, as a failed outline
// call: flattened, the slant of a synthesised italic would leave a line of stray coverage.
FT_GlyphSlot LoadGlyph(const ResolvedFace& resolved, int height, const FT_Matrix& matrix,
                       uint32_t glyphIndex) {
    FT_Face face = resolved.face;
    if (!face || height <= 0 || height > 0xFFFF) return nullptr;
    // This tests for a zero determinant, computed in 64 bits; a stretch of 0 makes xx 0, so both
    // sides are 0.
    if (static_cast<int64_t>(matrix.xx) * matrix.yy == static_cast<int64_t>(matrix.xy) * matrix.yx)
        return nullptr;
    FT_Matrix m = matrix;
    FT_Set_Transform(face, &m, nullptr);
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(height)) != 0) return nullptr;
    // NO_BITMAP forces an outline even where the face has embedded bitmaps, which the format check
    // below requires.
    if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL) != 0)
        return nullptr;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return nullptr;
    if (resolved.embolden) FT_GlyphSlot_Embolden(slot);
    if (resolved.oblique) FT_GlyphSlot_Oblique(slot);
    return slot;
}

int AdvanceOf(FT_GlyphSlot slot) {
    // The advance is 26.6 fixed point; adding 32 before the shift rounds it, so 1000 becomes 16
    // pixels.
    return static_cast<int>((slot->advance.x + 32) >> 6);
}

}  // namespace

int GlyphAdvance(const ResolvedFace& face, int height, const FT_Matrix& matrix,
                 uint32_t glyphIndex) {
    const FT_GlyphSlot slot = LoadGlyph(face, height, matrix, glyphIndex);
    return slot ? AdvanceOf(slot) : 0;
}

RenderedGlyph RenderGlyph(const ResolvedFace& resolved, int height, const FT_Matrix& matrix,
                          uint32_t glyphIndex) {
    RenderedGlyph g;
    const FT_GlyphSlot slot = LoadGlyph(resolved, height, matrix, glyphIndex);
    if (!slot) return g;
    g.advance = AdvanceOf(slot);
    g.ok = true;
    // Such a glyph is ok with an advance, but has no bits, a stride of 0 and an empty box.
    if (slot->outline.n_points == 0) return g;  // a space: no black box

    // Refuse a bitmap too large before FreeType allocates it.
    FT_BBox cbox;
    FT_Outline_Get_CBox(&slot->outline, &cbox);
    // This takes the ceiling of max minus the floor of min, plus 2. For example, xMin 10 and xMax
    // 700 give 11 - 0 + 2 = 13.
    const long long w = ((cbox.xMax + 63) >> 6) - (cbox.xMin >> 6) + 2;
    const long long h = ((cbox.yMax + 63) >> 6) - (cbox.yMin >> 6) + 2;
    if (w * h > static_cast<long long>(kMaxGlyphBytes)) return RenderedGlyph{};

    // A failed render returns ok = false and drops the advance already set.
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return RenderedGlyph{};
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.width == 0 || bm.rows == 0) return g;
    const int width = static_cast<int>(bm.width);
    const int rows = static_cast<int>(bm.rows);
    // The stride is rounded up to 4, so width 13 gives 16; the padding bytes stay 0.
    g.stride = (width + 3) & ~3;
    g.bits.assign(static_cast<size_t>(g.stride) * static_cast<size_t>(rows), 0);
    // Rows are read at bm.pitch, which may differ from the width, and written at the padded
    // stride.
    for (int y = 0; y < rows; ++y)
        CoverageRowToGlyphBytes(
            bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch,
            g.bits.data() + static_cast<size_t>(y) * static_cast<size_t>(g.stride),
            static_cast<size_t>(width));
    // bitmap_top counts upward from the baseline, so a 10-row glyph with top 8 spans -8 to 2.
    g.box = CRect(slot->bitmap_left, -slot->bitmap_top, slot->bitmap_left + width,
                  rows - slot->bitmap_top);
    return g;
}

void FaceVerticalUnits(FT_Face face, long& ascent, long& descent) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // Otherwise the hhea values are used, with the descender negated to be positive.
    if (os2 && os2->version != 0xFFFF && (os2->usWinAscent != 0 || os2->usWinDescent != 0)) {
        ascent = os2->usWinAscent;
        descent = os2->usWinDescent;
    } else {
        ascent = face->ascender;
        descent = -face->descender;
    }
}

TEXTMETRICA FaceTextMetrics(FT_Face face, int height, const LOGFONTA& logFont, bool bold,
                            bool italic) {
    TEXTMETRICA tm;
    tm.tmWeight = bold ? FW_BOLD : FW_NORMAL;
    tm.tmItalic = italic ? 1 : 0;
    tm.tmCharSet = logFont.lfCharSet;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = 0x1E;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    const bool fixed = face && FT_IS_FIXED_WIDTH(face);
    tm.tmPitchAndFamily = static_cast<uint8_t>((logFont.lfPitchAndFamily & 0xF0) | TMPF_TRUETYPE |
                                               TMPF_VECTOR | (fixed ? 0 : TMPF_VARIABLE));
    // Without a face or a positive height, only the flags and fixed fields are filled.
    if (!face || height <= 0) return tm;
    const long upem = face->units_per_EM;
    long ascent = 0, descent = 0;
    FaceVerticalUnits(face, ascent, descent);
    tm.tmAscent = static_cast<int32_t>(RoundScale(ascent, height, upem));
    tm.tmDescent = static_cast<int32_t>(RoundScale(descent, height, upem));
    // Each part is rounded before summing. For example, 1900 and 500 in 2048 units at 20 pixels
    // give 19 + 5 = 24, so the internal leading is 4.
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = std::max(0, tm.tmHeight - height);
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    if (hhea) {
        // The line gap is reduced by how far the chosen extent exceeds the hhea extent, and is
        // floored at 0.
        const long gap = hhea->Line_Gap - ((ascent + descent) - (hhea->Ascender - hhea->Descender));
        tm.tmExternalLeading = static_cast<int32_t>(RoundScale(std::max(0L, gap), height, upem));
    }
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const long average = os2 && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : upem / 2;
    tm.tmAveCharWidth = static_cast<int32_t>(RoundScale(average, height, upem));
    // This is the width of the face's full bounding box, not the advance of any one glyph.
    tm.tmMaxCharWidth =
        static_cast<int32_t>(RoundScale(face->bbox.xMax - face->bbox.xMin, height, upem));
    return tm;
}
