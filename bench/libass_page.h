// The styled page through libass: a renderer over the page's font, the page as one event,
// and each rendered image composited onto an ARGB frame (the part of drawing libass leaves
// to its caller).
#pragma once

#include <ass/ass.h>

#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/libass_blend.h"
#include "bench/styled_page.h"
#include "render/glyph_render.h"

namespace bench {

class LibassPage {
public:
    // How the images are composited: the scalar reference or the vector form of the same
    // arithmetic.
    enum class Blend { Scalar, Vector };

    explicit LibassPage(Blend blend = Blend::Vector)
        : m_blend(blend), m_lines(StyledPageLines()), m_frame(static_cast<size_t>(kStyledPageWidth) * kStyledPageHeight) {
        m_library = ass_library_init();
        ass_set_message_cb(m_library, [](int, const char*, va_list, void*) {}, nullptr);
        m_renderer = ass_renderer_init(m_library);
        ass_set_frame_size(m_renderer, kStyledPageWidth, kStyledPageHeight);
        ass_set_storage_size(m_renderer, kStyledPageWidth, kStyledPageHeight);
        ass_set_fonts(m_renderer, StyledPageFontPath(), "NanumGothic", ASS_FONTPROVIDER_NONE,
                      nullptr, 0);
        std::string script = Script(m_lines);
        m_track = ass_read_memory(m_library, script.data(), script.size(), nullptr);
    }
    ~LibassPage() {
        if (m_track) ass_free_track(m_track);
        ass_renderer_done(m_renderer);
        ass_library_done(m_library);
    }
    LibassPage(const LibassPage&) = delete;
    LibassPage& operator=(const LibassPage&) = delete;

    // Renders and composites the page; the number of images libass produced.
    int Render() {
        std::fill(m_frame.begin(), m_frame.end(), 0xFF204060u);
        int count = 0;
        for (ASS_Image* img = ass_render_frame(m_renderer, m_track, 1000, nullptr); img;
             img = img->next, ++count) {
            if (m_blend == Blend::Vector)
                BlendAssImageVector(*img, m_frame.data(), kStyledPageWidth, kStyledPageHeight);
            else
                BlendAssImageScalar(*img, m_frame.data(), kStyledPageWidth, kStyledPageHeight);
        }
        return count;
    }

    // Gives line `index` new text: the event is laid out anew at the next Render.
    void SetLine(size_t index, const std::string& text) {
        if (!m_track || m_track->n_events < 1 || index >= m_lines.size()) return;
        m_lines[index] = text;
        ASS_Event& event = m_track->events[0];
        const std::string joined = Prefix() + Joined(m_lines);
        std::free(event.Text);
        event.Text = strdup(joined.c_str());
    }

    const std::vector<uint32_t>& Frame() const { return m_frame; }

private:
    static std::string Joined(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) {
            if (!text.empty()) text += "\\N";
            text += line;
        }
        return text;
    }
    static std::string Prefix() { return "{\\blur" + std::to_string(kStyledPageBlur) + "}"; }

    static std::string Script(const std::vector<std::string>& lines) {
        const std::string text = Joined(lines);
        // Same pixels per character as the program's NTSC stretch (720 x 3 / (486 x 4)).
        return "[Script Info]\nScriptType: v4.00+\nPlayResX: 720\nPlayResY: 486\n"
               "ScaledBorderAndShadow: yes\nWrapStyle: 2\n\n[V4+ Styles]\n"
               "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, "
               "OutlineColour, BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, "
               "Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, "
               "MarginV, Encoding\n"
               "Style: Page,NanumGothic," +
               std::to_string(FontSize()) +
               ",&H00FFFFFF,&H00FFFFFF,&H00000000,&H80000000,0,0,0,0,111,100,0,0,1," +
               std::to_string(kStyledPageBorder) + "," + std::to_string(kStyledPageShadow) +
               ",7," + std::to_string(kStyledPageLeft) + ",0,10,1\n\n[Events]\n"
               "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, "
               "Text\nDialogue: 0,0:00:00.00,0:00:10.00,Page,,0,0,0,," +
               Prefix() + text + "\n";
    }

    // libass sizes a face by its ascent plus descent, the program by its em: the same
    // glyph size is the em size times (ascent + descent) / em.
    static double FontSize() {
        FT_Library ft = nullptr;
        FT_Face face = nullptr;
        double size = kStyledPageHeightPx;
        if (FT_Init_FreeType(&ft) == 0 && FT_New_Face(ft, StyledPageFontPath(), 0, &face) == 0) {
            long ascent = 0, descent = 0;
            FaceVerticalUnits(face, ascent, descent);
            size = kStyledPageHeightPx * static_cast<double>(ascent + descent) / face->units_per_EM;
            FT_Done_Face(face);
        }
        if (ft) FT_Done_FreeType(ft);
        return size;
    }

    Blend m_blend;
    std::vector<std::string> m_lines;
    std::vector<uint32_t> m_frame;
    ASS_Library* m_library = nullptr;
    ASS_Renderer* m_renderer = nullptr;
    ASS_Track* m_track = nullptr;
};

}  // namespace bench
