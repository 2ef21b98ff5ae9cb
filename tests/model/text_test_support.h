// Text tests draw with the committed test face through a rasteriser of their own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "devices/frame_geometry.h"
#include "devices/options.h"
#include "model/text_object.h"
#include "render/checksum.h"
#include "render/glyph_rasterizer.h"
#include "tests/render/font_test_support.h"

namespace texttest {

// The test face's id (나눔스퀘어).
inline uint32_t TestFace() {
    return FontIdOf("\xB3\xAA\xB4\xAE\xBD\xBA\xC4\xF9\xBE\xEE");
}

// A 720 x 486 frame, a standard device and the test rasteriser as the glyph target.
class TextScope {
public:
    TextScope() : m_device(0), m_rasterizer(fonttest::TestFontList(), 0) {
        SetFrameGeometry(720, 486, 0);
        g_outputDevice = &m_device;
        m_saved = GetGlyphStyleTarget();
        SetGlyphStyleTarget(&m_rasterizer);
        g_options.SoftenFont = 0;
    }
    ~TextScope() {
        SetGlyphStyleTarget(m_saved);
        g_outputDevice = nullptr;
        g_options.SoftenFont = 0;
    }
    TextScope(const TextScope&) = delete;
    TextScope& operator=(const TextScope&) = delete;

private:
    fonttest::FakeDevice m_device;
    GlyphRasterizer m_rasterizer;
    GlyphStyleTarget* m_saved = nullptr;
};

struct Look {
    int height = 40;
    int width = 100;
    int lineSpacing = 0;
    int letterSpacing = 0;
    int thickness = 0;
    int border = 0;
    int distance = 0;
    int hollow = 0;
};

// A new attribute (count 0: the first cell that takes it owns it).
inline CCharAttr* MakeAttr(const Look& l) {
    auto* a = new CCharAttr();
    a->Set(TestFace(), 0, 0, l.hollow, l.height, l.width, l.thickness, l.lineSpacing,
           l.letterSpacing, l.border, 0, 0, 0, 3, l.distance);
    return a;
}

inline CColorAttr* MakeFill(uint32_t face = 0xFFFFFFFFu, uint32_t border = 0xFF0000FFu,
                            uint32_t shadow = 0xFF000000u) {
    auto* f = new CColorAttr();
    ColorSet s[3];
    const uint32_t c[3] = {face, border, shadow};
    for (int i = 0; i < 3; ++i) s[i].color1 = s[i].color2 = c[i];
    f->SetAll(s[0], s[1], s[2]);
    return f;
}

// A text of `codes` (CR ends a line) in one attribute and fill, laid out, at `pos`.
inline std::unique_ptr<CTextObject> MakeText(CPage* page, CPoint pos,
                                             const std::vector<uint16_t>& codes, CCharAttr* attr,
                                             CColorAttr* fill, int alignment = TEXT_LEFT) {
    auto text = std::make_unique<CTextObject>(page);
    text->SetPosition(pos);
    CellList& cells = text->GetCells();
    for (uint16_t c : codes) cells.push_back(std::make_unique<CCharCell>(c, attr, fill));
    cells.push_back(std::make_unique<CCharCell>(CELL_END, attr, fill));
    text->SetCaret(cells.begin());
    if (alignment != TEXT_LEFT) text->SetAlignment(alignment);
    text->Remeasure();
    return text;
}

inline std::vector<uint16_t> Codes(const std::string& s) {
    return std::vector<uint16_t>(s.begin(), s.end());
}

}  // namespace texttest
