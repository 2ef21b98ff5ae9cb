// Character widths of 0 and below, as sibling documents hold them: such characters take no
// room and paint nothing wherever a page is drawn: the frames and strips prepared for playout
// and the page's thumbnail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/frame_geometry.h"
#include "devices/working_folders.h"
#include "model/page.h"
#include "model/prepared_frames.h"
#include "model/text_object.h"
#include "platform/byte_stream.h"
#include "render/page_thumbnail.h"
#include "render/render_canvas.h"
#include "render/run_length_decoder.h"
#include "support/temp_folder.h"
#include "text_test_support.h"

namespace {

// The looks a glyph meets on its way to the canvas: bold and italic are synthesised from the
// test face, which has neither; growth, hollow, soft border and shadow each take a mask.
struct Style {
    const char* name;
    int bold, italic, hollow, thickness, border, borderKind, distance;
};
constexpr Style kStyles[] = {
    {"plain", 0, 0, 0, 0, 0, 0, 0},
    {"bold", 1, 0, 0, 0, 0, 0, 0},
    {"italic", 0, 1, 0, 0, 0, 0, 0},
    {"grown and hollow", 0, 0, 1, 3, 0, 0, 0},
    {"bold italic with soft border and shadow", 1, 1, 0, 2, 4, 1, 6},
};

CCharAttr* WidthAttr(int width, const Style& s) {
    auto* a = new CCharAttr();
    a->Set(texttest::TestFace(), s.bold, s.italic, s.hollow, 48, width, s.thickness, 0, 0, s.border,
           s.borderKind, 3, 0, 3, s.distance);
    return a;
}

class CharWidthTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedTemp = g_tempDir;
        g_tempDir = m_folder.Path();
    }
    void TearDown() override { g_tempDir = m_savedTemp; }

    // Pixels the page paints, page type by page type, and in its thumbnail.
    int PaintedPixels(CPage& page) {
        CRenderCanvas canvas(g_frameSize, g_canvasMargin);
        int painted = 0;
        for (int type : {PAGE_CUT, PAGE_REVEAL, PAGE_ROLL, PAGE_CRAWL}) {
            page.SetEffectType(type);
            page.SetPrepared(false);
            PreparedFrames out;
            const int lines = page.PrepareFrames(canvas, type, out);
            if (type == PAGE_CUT) {
                page.GetThumbnail().AddDirtyRect(g_frameRect);
                page.GetThumbnail().Update(canvas.GetImage(0));
                const WORD* cells = page.GetThumbnail().GetPixels();
                for (int i = 0; i < CPageThumbnail::kSize.cx * CPageThumbnail::kSize.cy; ++i)
                    painted += cells[i] != 0;
            }
            if (type == PAGE_CUT || type == PAGE_REVEAL) {
                for (size_t i = 0; i < out.bytes; ++i) painted += out.pixels[i] != 0;
                continue;
            }
            const int length = type == PAGE_ROLL ? g_frameSize.cx : g_frameSize.cy;
            platform::MemoryView view(out.pixels.get(), out.bytes);
            CRunLengthFileReader reader(4, out.bytes, view);
            std::vector<DWORD> line(static_cast<size_t>(length));
            for (int i = 0; i < lines; ++i) {
                EXPECT_TRUE(reader.Decode(line.data(), length));
                for (DWORD p : line) painted += p != 0;
            }
        }
        return painted;
    }

    texttest::TextScope m_scope;

private:
    TempFolder m_folder;
    std::filesystem::path m_savedTemp;
};

TEST_F(CharWidthTest, CharactersOfWidthZeroAndBelowTakeNoRoomAndPaintNothing) {
    const std::vector<uint16_t> codes = {'W', 'i', ' ', 0xB0A1, CELL_LINE_END, 'A', 'g'};
    for (const Style& style : kStyles) {
        for (int width : {100, 0, -50, -200}) {
            const std::string name = std::string(style.name) + ", width " + std::to_string(width);
            CPage page;
            auto text = texttest::MakeText(&page, {100, 200}, codes, WidthAttr(width, style),
                                           texttest::MakeFill());
            int advance = 0;
            for (const CCharCell& cell : text->GetCells()) advance += cell.GetAdvance();
            const int frameWidth = text->GetFrame().Width();
            page.InsertObject(text.release());
            const int painted = PaintedPixels(page);
            if (width > 0) {
                EXPECT_GT(advance, 0) << name;
                EXPECT_GT(frameWidth, 0) << name;
                EXPECT_GT(painted, 0) << name;
            } else {
                EXPECT_EQ(advance, 0) << name;
                EXPECT_EQ(frameWidth, 0) << name;
                EXPECT_EQ(painted, 0) << name;
            }
        }
    }
}

}  // namespace
