// One glyph of an opened face at a pixel height under a 2x2 transform, as mask bytes with
// its advance and black box; and the Windows text metrics of a face at a height.
#pragma once

#include <cstddef>
#include <cstdint>

#include "render/font_faces.h"
#include "render/glyph_cache.h"
#include "render/win_font_records.h"

// Largest glyph bitmap accepted (bytes); larger glyphs fail instead of exhausting memory.
constexpr size_t kMaxGlyphBytes = 256u << 20;

// Unicode character (and the CP949 code, for faces with a Wansung map) to the face's glyph
// index; 0 when the face lacks it.
uint32_t GlyphIndexOf(FT_Face face, char32_t ch, uint16_t code);

// `matrix` is 16.16 fixed (xx, xy; yx, yy). Returns a glyph with ok = false on failure.
RenderedGlyph RenderGlyph(const ResolvedFace& face, int height, const FT_Matrix& matrix,
                          uint32_t glyphIndex);

// The advance alone (pixels), 0 on failure.
int GlyphAdvance(const ResolvedFace& face, int height, const FT_Matrix& matrix,
                 uint32_t glyphIndex);

// Metrics with ppem = height (the character height), as GetTextMetrics reports them.
TEXTMETRICA FaceTextMetrics(FT_Face face, int height, const LOGFONTA& logFont, bool bold,
                            bool italic);
// Ascent and descent of the face in font units (the Windows values where the face has them).
void FaceVerticalUnits(FT_Face face, long& ascent, long& descent);
