// Turns one character code of a face, size and style into an 8-bit grey glyph with its
// metrics, widened or narrowed for the output frame's pixel aspect. One instance serves the
// program; callers hold its lock (GlyphStyleLock) from selecting the style until they have
// used the glyph.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/geometry.h"
#include "render/cell_paint_cache.h"
#include "render/font_faces.h"
#include "render/font_list.h"
#include "render/glyph_cache.h"
#include "render/glyph_style_target.h"
#include "render/win_font_records.h"

class GlyphRasterizer : public GlyphStyleTarget {
public:
    static constexpr size_t kDefaultCacheBytes = 64u << 20;

    // `fonts` outlives the rasteriser; a cache budget of 0 turns that cache off.
    explicit GlyphRasterizer(const FontList& fonts = g_fontList,
                             size_t cacheBytes = kDefaultCacheBytes,
                             size_t cellCacheBytes = CellPaintCache::kDefaultBudgetBytes);
    ~GlyphRasterizer() override;
    GlyphRasterizer(const GlyphRasterizer&) = delete;
    GlyphRasterizer& operator=(const GlyphRasterizer&) = delete;

    // Re-entrant, so a holder may call anything that locks again.
    void Lock() override { m_lock.lock(); }
    void Unlock() override { m_lock.unlock(); }

    void SelectFontId(uint32_t id) override;
    // Bold and italic are flags (non-zero: on).
    void SetStyle(int bold, int italic, int height, int widthPercent, int letterSpacing) override;
    void RealizeFont() override;
    void GetTextMetrics(TEXTMETRICA& out) override;

    // 1 on success, 0 for a control code or a failed glyph (then no advance, empty box).
    int MeasureGlyph(uint16_t code);
    int RasterizeGlyph(uint16_t code);

    int GetAdvance() const { return m_advance; }
    int GetLetterSpacing() const { return m_letterSpacing; }
    void GetGlyphBox(CRect& out) const { out = m_glyphBox; }
    // The last glyph's rows, top-down, each GetGlyphStride() bytes (a multiple of 4) and
    // glyph box width pixels wide; null when the last glyph had no pixels.
    const uint8_t* GetGlyphBits() const;
    int GetGlyphStride() const;
    size_t GetGlyphByteCount() const;
    // The last glyph as a coverage mask copies it (valid until the next glyph call).
    GreyGlyph GetGreyGlyph() const;

    int GetAscent();
    int GetDescent();
    int GetInternalLeading();
    int GetHeight();

    uint32_t GetFontId() const { return m_fontId; }
    // Horizontal scale in 1/256 (the transform's eM11 is this / 256).
    int GetStretch() const { return m_stretch; }
    // The transform as 16.16 fixed values.
    FT_Matrix GetTransform() const;

    // What identifies the last glyph's pixels (face, size, stretch, code, style).
    const GlyphKey& GetGlyphKey() const { return m_glyphKey; }
    // What would identify the pixels of `code` in the selected style, without finding the
    // glyph; false where no glyph is looked for (a control code, no face).
    bool GlyphKeyOf(uint16_t code, GlyphKey& out);
    // The masks of painted cells, for this rasteriser's faces.
    CellPaintCache& GetCellCache() { return m_cellCache; }

    size_t GetCacheBytes() const { return m_cache.GetBytes(); }
    size_t GetCacheCount() const { return m_cache.GetCount(); }

private:
    const TEXTMETRICA& Metrics();
    void UpdateTransform();
    int Glyph(uint16_t code);
    std::shared_ptr<const RenderedGlyph> Render(uint16_t code);

    std::recursive_mutex m_lock;
    const FontList& m_fonts;
    FaceStore m_faces;
    GlyphCache m_cache;
    CellPaintCache m_cellCache;

    uint32_t m_fontId = 0;
    LOGFONTA m_face;
    InstalledFace m_source;
    ResolvedFace m_resolved;
    bool m_haveFace = false;
    int m_stretch = 256;
    bool m_bold = false;
    bool m_italic = false;
    int m_height = 0;
    int m_widthPercent = 100;
    int m_letterSpacing = 0;
    TEXTMETRICA m_metrics;
    int m_advance = 0;
    CRect m_glyphBox;
    bool m_fontDirty = true;
    std::shared_ptr<const RenderedGlyph> m_glyph;
    GlyphKey m_glyphKey;
};

// The program's rasteriser; character attributes reach it as the glyph style target.
extern GlyphRasterizer g_glyphRasterizer;
