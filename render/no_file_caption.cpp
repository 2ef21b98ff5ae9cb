/*
 * Finds a cell height at which "No File" fills a set share of the picture, then draws the text
 * centred. It uses one lazily built font that all callers share behind a mutex. The search starts
 * at 80 and steps one pixel at a time toward the size band, and its results are cached by picture
 * size. Painting measures the text again at the height it found and composites each glyph through
 * CompositeNoFileGlyph.
 */
#include "render/no_file_caption.h"

#include <map>
#include <mutex>
#include <string_view>
#include <utility>

#include "render/font_faces.h"
#include "render/font_list.h"
#include "render/glyph_render.h"
#include "render/no_file_image.h"

namespace {

constexpr std::string_view kCaption = "No File";
constexpr int kStartHeight = 80;
// Bounds the size search on very large pictures.
constexpr int kMaxHeight = 2048;
// A 16.16 fixed-point identity matrix, so the glyphs are not transformed.
constexpr FT_Matrix kIdentity{0x10000, 0, 0, 0x10000};

struct Extent {
    int cx = 0;  // sum of the advances
    int cy = 0;  // cell height
    int descent = 0;
    int ppem = 0;
};

class CaptionFont {
public:
    // A function-local static, so the face is chosen once, on first use, with initialisation made
    // thread-safe by the language; callers take `lock` before using Measure, Render or `heights`.
    static CaptionFont& Instance() {
        static CaptionFont font;
        return font;
    }
    std::mutex lock;

    // The text's extent at a cell height (the em is the cell height scaled by
    // em / (ascent + descent)).
    Extent Measure(int cellHeight) {
        Extent e;
        if (!m_face || cellHeight <= 0) return e;
        long ascent = 0, descent = 0;
        FaceVerticalUnits(m_face.face, ascent, descent);
        // When ascent plus descent is not positive, the em size stands in for the cell.
        const long cell = ascent + descent > 0 ? ascent + descent : m_face.face->units_per_EM;
        // Rounds to the nearest ppem: with an em of 2048, a cell of 2355 units and a height of 80,
        // (163840 + 1177) / 2355 gives 70.
        e.ppem = static_cast<int>(
            (static_cast<long>(cellHeight) * m_face.face->units_per_EM + cell / 2) / cell);
        // A small cell can round to 0 ppem; the empty extent then makes PaintNoFileCaption draw
        // nothing.
        if (e.ppem <= 0) return Extent{};
        const TEXTMETRICA tm = FaceTextMetrics(m_face.face, e.ppem, m_logFont, false, false);
        e.cy = tm.tmHeight;
        e.descent = tm.tmDescent;
        // kCaption is a string_view, so the loop covers exactly its seven characters and no
        // terminator.
        for (const char c : kCaption) e.cx += GlyphAdvance(m_face, e.ppem, kIdentity, Index(c));
        return e;
    }

    RenderedGlyph Render(char c, int ppem) {
        return RenderGlyph(m_face, ppem, kIdentity, Index(c));
    }

    // Cell heights already searched, by picture size.
    std::map<std::pair<int, int>, int> heights;

private:
    CaptionFont() {
        // "Arial", or what stands in for it here.
        InstalledFace source = EmbeddedFace();
        if (g_fontList.GetCount() > 0) {
            const FontListEntry& entry = g_fontList.GetAt(g_fontList.FindId(FontIdOf("Arial")));
            source = entry.GetFace();
            m_logFont = entry.GetLogFont();
        } else {
            m_logFont = source.logFont;
        }
        m_face = m_faces.Resolve(source, false, false);
    }
    uint32_t Index(char c) {
        // Without a face, every character maps to glyph 0.
        return m_face ? GlyphIndexOf(m_face.face, static_cast<uint8_t>(c), static_cast<uint8_t>(c))
                      : 0;
    }

    FaceStore m_faces;
    ResolvedFace m_face;
    LOGFONTA m_logFont;
};

enum Direction { kFits = 0, kGrow = 1, kShrink = -1 };

Direction DirectionFor(const Extent& e, int w, int h) {
    // The text fits when its width is between half and three quarters of w and its height is
    // between a third and half of h; growing wins when either one is too small. For 400 x 300 that
    // means cx 200..300 and cy 100..150.
    if (e.cx < w / 2 || e.cy < h / 3) return kGrow;
    if (e.cx > w * 3 / 4 || e.cy > h / 2) return kShrink;
    return kFits;
}

// The search proper; the caller holds the font's lock.
int SearchHeight(CaptionFont& font, int w, int h) {
    int height = kStartHeight;
    const Direction direction = DirectionFor(font.Measure(height), w, h);
    if (direction == kFits) return height;
    while (true) {
        // The direction is +1 or -1, so each step moves one pixel; the loop stops at the first
        // height whose direction differs, whether that is a fit or the opposite direction.
        height += direction;
        // Reaching 0 means even the smallest text is too large for the picture.
        if (height <= 0) return 0;
        if (height >= kMaxHeight) return kMaxHeight;
        if (DirectionFor(font.Measure(height), w, h) != direction) return height;
    }
}

}  // namespace

int NoFileCaptionHeight(int width, int height) {
    CaptionFont& font = CaptionFont::Instance();
    // The lock covers both the cache lookup and the search, since both use the shared font and its
    // map.
    std::lock_guard guard(font.lock);
    const auto key = std::make_pair(width, height);
    if (const auto it = font.heights.find(key); it != font.heights.end()) return it->second;
    const int cell = SearchHeight(font, width, height);
    // The cache is emptied whole once it holds 256 sizes, which bounds its memory when picture
    // sizes keep changing.
    if (font.heights.size() >= 256) font.heights.clear();
    font.heights.emplace(key, cell);
    return cell;
}

void PaintNoFileCaption(DWORD* pixels, int width, int height) {
    if (!pixels || width <= 0 || height <= 0) return;
    // The height is looked up before the lock is taken here, because NoFileCaptionHeight takes the
    // same non-recursive mutex itself.
    const int cell = NoFileCaptionHeight(width, height);
    CaptionFont& font = CaptionFont::Instance();
    std::lock_guard guard(font.lock);
    const Extent e = font.Measure(cell);
    if (e.ppem <= 0) return;
    int penX = width / 2 - e.cx / 2;
    // The baseline puts the cell's centre at the picture's middle: for h 300, cy 120 and descent
    // 25 it is 60 + 150 - 25 = 185.
    const int baseline = e.cy / 2 + height / 2 - e.descent;
    for (const char c : kCaption) {
        const RenderedGlyph g = font.Render(c, e.ppem);
        CompositeNoFileGlyph(pixels, width, height, g.View(), penX, baseline);
        // The pen moves by each rendered glyph's own advance.
        penX += g.advance;
    }
}
