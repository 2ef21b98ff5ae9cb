// The styled page through libass: a renderer over the page's font, the page as one event,
// and each rendered image composited onto an ARGB frame (the part of drawing libass leaves
// to its caller).
#pragma once

#include <ass/ass.h>

#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/styled_page.h"
#include "render/glyph_render.h"

namespace bench {

class LibassPage {
public:
    LibassPage() : m_frame(static_cast<size_t>(kStyledPageWidth) * kStyledPageHeight) {
        m_library = ass_library_init();
        ass_set_message_cb(m_library, [](int, const char*, va_list, void*) {}, nullptr);
        m_renderer = ass_renderer_init(m_library);
        ass_set_frame_size(m_renderer, kStyledPageWidth, kStyledPageHeight);
        ass_set_storage_size(m_renderer, kStyledPageWidth, kStyledPageHeight);
        ass_set_fonts(m_renderer, StyledPageFontPath(), "NanumGothic", ASS_FONTPROVIDER_NONE,
                      nullptr, 0);
        std::string script = Script();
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
             img = img->next, ++count)
            Blend(*img);
        return count;
    }

private:
    static std::string Script() {
        std::string text;
        for (const std::string& line : StyledPageLines()) {
            if (!text.empty()) text += "\\N";
            text += line;
        }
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
               "Text\nDialogue: 0,0:00:00.00,0:00:10.00,Page,,0,0,0,,{\\blur" +
               std::to_string(kStyledPageBlur) + "}" + text + "\n";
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

    // dst = dst + (colour - dst) x a, a = coverage x opacity, per channel in 1/255.
    void Blend(const ASS_Image& img) {
        const uint32_t c = img.color;
        const int opacity = 255 - static_cast<int>(c & 0xFF);
        const int r = (c >> 24) & 0xFF, g = (c >> 16) & 0xFF, b = (c >> 8) & 0xFF;
        for (int y = 0; y < img.h; ++y) {
            const int fy = img.dst_y + y;
            if (fy < 0 || fy >= kStyledPageHeight) continue;
            const unsigned char* src = img.bitmap + static_cast<ptrdiff_t>(y) * img.stride;
            uint32_t* dst = &m_frame[static_cast<size_t>(fy) * kStyledPageWidth];
            for (int x = 0; x < img.w; ++x) {
                const int fx = img.dst_x + x;
                if (src[x] == 0 || fx < 0 || fx >= kStyledPageWidth) continue;
                const int a = src[x] * opacity / 255;
                const uint32_t d = dst[fx];
                const int dr = (d >> 16) & 0xFF, dg = (d >> 8) & 0xFF, db = d & 0xFF;
                dst[fx] = 0xFF000000u |
                          static_cast<uint32_t>((dr * (255 - a) + r * a) / 255) << 16 |
                          static_cast<uint32_t>((dg * (255 - a) + g * a) / 255) << 8 |
                          static_cast<uint32_t>((db * (255 - a) + b * a) / 255);
            }
        }
    }

    std::vector<uint32_t> m_frame;
    ASS_Library* m_library = nullptr;
    ASS_Renderer* m_renderer = nullptr;
    ASS_Track* m_track = nullptr;
};

}  // namespace bench
