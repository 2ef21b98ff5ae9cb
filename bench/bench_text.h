// Text for benchmarks: the embedded face as the only font, and a scope in which a
// rasteriser over it serves the glyphs of every text drawn on an NTSC frame.
#pragma once

#include "devices/frame_geometry.h"
#include "render/embedded_font.h"
#include "render/glyph_rasterizer.h"

namespace bench {

inline const FontList& BenchFonts() {
    static const InstalledFace face = EmbeddedFace();
    static const FontList list({face}, face.Name());
    return list;
}

class BenchText {
public:
    BenchText() : m_rasterizer(BenchFonts()) {
        SetFrameGeometry(720, 486, 0);
        m_saved = GetGlyphStyleTarget();
        SetGlyphStyleTarget(&m_rasterizer);
    }
    ~BenchText() { SetGlyphStyleTarget(m_saved); }
    BenchText(const BenchText&) = delete;
    BenchText& operator=(const BenchText&) = delete;

private:
    GlyphRasterizer m_rasterizer;
    GlyphStyleTarget* m_saved;
};

}  // namespace bench
