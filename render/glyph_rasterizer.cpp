#include "render/glyph_rasterizer.h"

#include "devices/frame_buffer.h"
#include "devices/frame_geometry.h"
#include "platform/cp949.h"
#include "render/glyph_render.h"
#include "render/no_file_caption.h"
#include "render/no_file_image.h"

namespace {

constexpr int kStandardHd = 2;

// Horizontal scale in 1/256 for width percent p on the current frame: the frame's pixels
// are not square, so p x W x 3 / (H x 4) for standard frames and p x W x 9 / (H x 16) for HD.
// Without an output device the frame is taken as NTSC.
int StretchFor(int percent) {
    const int64_t p = percent > 0 ? percent : 0;
    const int64_t w = g_frameSize.cx, h = g_frameSize.cy;
    if (w <= 0 || h <= 0) return static_cast<int>(p * 256 / 100);
    const int standard = g_outputDevice ? g_outputDevice->m_nStandard : 0;
    const int64_t e =
        standard == kStandardHd ? p * w * 9 * 256 / (h * 1600) : p * w * 3 * 256 / (h * 400);
    return static_cast<int>(std::min<int64_t>(e, 0x7FFFFF));
}

const InstalledFace& BuiltInFace() {
    static const InstalledFace face = EmbeddedFace();
    return face;
}

}  // namespace

GlyphRasterizer::GlyphRasterizer(const FontList& fonts, size_t cacheBytes, size_t cellCacheBytes)
    : m_fonts(fonts), m_cache(cacheBytes), m_cellCache(cellCacheBytes) {
    UpdateTransform();
}

GlyphRasterizer::~GlyphRasterizer() {
    if (GetGlyphStyleTarget() == this) SetGlyphStyleTarget(nullptr);
}

FT_Matrix GlyphRasterizer::GetTransform() const {
    // eM11 = e / 256 as 16.16: integer part e >> 8, fraction (e & 255) << 8.
    return FT_Matrix{static_cast<FT_Fixed>(m_stretch) << 8, 0, 0, 0x10000};
}

void GlyphRasterizer::UpdateTransform() {
    m_stretch = StretchFor(m_widthPercent);
}

void GlyphRasterizer::SelectFontId(uint32_t id) {
    std::lock_guard guard(m_lock);
    if (id == m_fontId && m_haveFace) return;
    m_fontId = id;
    if (m_fonts.GetCount() > 0) {
        const FontListEntry& entry = m_fonts.GetAt(m_fonts.FindId(id));
        m_face = entry.GetLogFont();
        m_source = entry.GetFace();
    } else {
        m_source = BuiltInFace();
        m_face = m_source.logFont;
    }
    m_haveFace = true;
    m_fontDirty = true;
}

void GlyphRasterizer::SetStyle(int boldFlag, int italicFlag, int height, int widthPercent,
                               int letterSpacing) {
    std::lock_guard guard(m_lock);
    const bool bold = boldFlag != 0, italic = italicFlag != 0;
    if (bold == m_bold && italic == m_italic && height == m_height &&
        widthPercent == m_widthPercent && letterSpacing == m_letterSpacing)
        return;
    m_bold = bold;
    m_italic = italic;
    m_height = height;
    m_widthPercent = widthPercent;
    m_letterSpacing = letterSpacing;
    UpdateTransform();
    m_fontDirty = true;
}

void GlyphRasterizer::RealizeFont() {
    std::lock_guard guard(m_lock);
    if (!m_fontDirty) return;
    // Font id 0 (nothing selected yet) is the default face, not an empty name.
    if (!m_haveFace) SelectFontId(m_fontId);
    m_resolved = m_faces.Resolve(m_source, m_bold, m_italic);
    m_metrics = FaceTextMetrics(m_resolved.face, m_height, m_face, m_bold, m_italic);
    m_fontDirty = false;
}

const TEXTMETRICA& GlyphRasterizer::Metrics() {
    RealizeFont();
    return m_metrics;
}

void GlyphRasterizer::GetTextMetrics(TEXTMETRICA& out) {
    std::lock_guard guard(m_lock);
    out = Metrics();
}

int GlyphRasterizer::GetAscent() {
    return Metrics().tmAscent;
}
int GlyphRasterizer::GetDescent() {
    return Metrics().tmDescent;
}
int GlyphRasterizer::GetInternalLeading() {
    return Metrics().tmInternalLeading;
}
int GlyphRasterizer::GetHeight() {
    return Metrics().tmHeight;
}

std::shared_ptr<const RenderedGlyph> GlyphRasterizer::Render(uint16_t code) {
    const char32_t ch = platform::cp949::CodeToUnicode(code);
    if (ch == 0) return std::make_shared<const RenderedGlyph>();
    ResolvedFace face = m_resolved;
    uint32_t index = GlyphIndexOf(face.face, ch, code);
    if (index == 0) {
        // Missing from the chosen face: fontconfig's face for the character, same size.
        if (const ResolvedFace fallback = m_faces.FallbackFor(ch, m_bold, m_italic)) {
            face = fallback;
            index = GlyphIndexOf(face.face, ch, code);
        }
    }
    return std::make_shared<const RenderedGlyph>(
        RenderGlyph(face, m_height, GetTransform(), index));
}

bool GlyphRasterizer::GlyphKeyOf(uint16_t code, GlyphKey& out) {
    std::lock_guard guard(m_lock);
    RealizeFont();
    if (code < 32 || !m_resolved) return false;
    out = GlyphKey{m_resolved.serial, m_height, m_stretch, code, m_bold, m_italic};
    return true;
}

int GlyphRasterizer::Glyph(uint16_t code) {
    std::lock_guard guard(m_lock);
    RealizeFont();
    m_advance = 0;
    m_glyphBox.SetRectEmpty();
    m_glyph.reset();
    m_glyphKey = GlyphKey{};
    GlyphKey key;
    if (!GlyphKeyOf(code, key)) return 0;
    m_glyphKey = key;
    std::shared_ptr<const RenderedGlyph> glyph = m_cache.Find(key);
    if (!glyph) {
        glyph = Render(code);
        m_cache.Insert(key, glyph);
    }
    if (!glyph->ok) return 0;
    m_advance = glyph->advance;
    m_glyphBox = glyph->box;
    m_glyph = std::move(glyph);
    return 1;
}

// Both render: the box must be the same, and the cache makes the second call free.
int GlyphRasterizer::MeasureGlyph(uint16_t code) {
    return Glyph(code);
}
int GlyphRasterizer::RasterizeGlyph(uint16_t code) {
    return Glyph(code);
}

const uint8_t* GlyphRasterizer::GetGlyphBits() const {
    return m_glyph && !m_glyph->bits.empty() ? m_glyph->bits.data() : nullptr;
}

int GlyphRasterizer::GetGlyphStride() const {
    return m_glyph ? m_glyph->stride : 0;
}

GreyGlyph GlyphRasterizer::GetGreyGlyph() const {
    return m_glyph ? m_glyph->View() : GreyGlyph{};
}

size_t GlyphRasterizer::GetGlyphByteCount() const {
    return m_glyph ? m_glyph->ByteCount() : 0;
}

GlyphRasterizer g_glyphRasterizer;

namespace {
// Character attributes and the picture placeholder's caption find their glyphs from here on.
[[maybe_unused]] const bool kInstalled =
    (SetGlyphStyleTarget(&g_glyphRasterizer), SetNoFileCaptionPainter(&PaintNoFileCaption), true);
}  // namespace
