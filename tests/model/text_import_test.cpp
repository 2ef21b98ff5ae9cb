// Text files become pages: markers, bottom-margin breaks, roll objects of 11 lines, line
// ends, encodings and the placement of each object between the margins.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "devices/frame_geometry.h"
#include "devices/options.h"
#include "model/page.h"
#include "model/text_encoding.h"
#include "model/text_import.h"
#include "model/text_object.h"
#include "model/vexal_doc.h"
#include "render/page_thumbnail.h"
#include "render/render_canvas.h"
#include "support/temp_folder.h"
#include "text_test_support.h"

namespace {

using texttest::Look;

// Three lines of the test face's 40-pixel look fit between these margins, a fourth not.
constexpr int kLeft = 64, kTop = 72, kRight = 656;

// Builds a document whose only page is the template, gives the reader the test face's default
// look, and sets margins from the measured line step, so layout results depend only on the page
// type and line height passed in.
struct ImportFixture {
    texttest::TextScope scope;
    CVexalDoc doc;
    CTextImportReader reader;
    // Filled in the constructor once the look is assigned; tests compare vertical distances
    // between objects against it.
    int step = 0;  // the height one line takes

    explicit ImportFixture(int pageType = PAGE_CUT, int lineHeight = 40) {
        doc.GetPages().InsertNewPage(0);
        doc.GetPage(0)->SetEffectType(pageType);
        CCharAttr* attr = texttest::MakeAttr(Look{});
        // The reader's own attribute is filled from the heap object, which is not used again and
        // so is deleted right after.
        reader.m_charAttr.Assign(*attr);
        delete attr;
        TEXTMETRICA tm;
        reader.m_charAttr.GetTextMetrics(tm);
        step = tm.tmAscent + tm.tmDescent;
        reader.m_nLineHeight = lineHeight;
        // Roll pages use the reader's fixed roll bottom. Other pages put the bottom at kTop plus
        // two steps plus 40, which is what makes BottomMarginBreaks split seven lines into pages
        // of 1-3, 4-6 and 7.
        const int bottom =
            pageType == PAGE_ROLL ? CTextImportReader::kRollBottom : kTop + 2 * step + 40;
        reader.m_rcMargins = CRect(kLeft, kTop, kRight, bottom);
    }

    // Inserts the imported pages in front of page 0, the template, and returns the index of the
    // last imported page; for an empty file that is -1, matching a table row with no pages.
    int Import(const std::string& bytes) {
        reader.OpenBytes(bytes);
        return doc.InsertTextPages(0, reader);
    }
};

// Keeps only text objects of layer 1, reordered oldest first by inserting each one at the front;
// shapes and other layers are ignored.
std::vector<const CTextObject*> Texts(const CPage& page) {
    std::vector<const CTextObject*> out;
    // Layer heads are the top: the last object made comes first.
    for (const CPageObject* o : page.GetLayer(1)) {
        if (o->GetType() == OBJ_TEXT) out.insert(out.begin(), static_cast<const CTextObject*>(o));
    }
    return out;
}

// An object as its alignment letter and its lines ("L:A|B").
std::string Describe(const CTextObject& text) {
    // Any alignment other than right or center, including left, is shown as "L:".
    std::string s = text.GetAlignment() == TEXT_RIGHT    ? "R:"
                    : text.GetAlignment() == TEXT_CENTER ? "C:"
                                                         : "L:";
    // Stops at the first end cell, so it adds nothing. Line ends become '|', and codes above 0xFF
    // are written as decimal in angle brackets, so code 51153 gives "<51153>".
    for (const auto& cell : text.GetCells()) {
        const uint16_t code = cell.GetCode();
        if (code == CELL_END) break;
        if (code == CELL_LINE_END) {
            s += '|';
        } else if (code > 0xFF) {
            s += "<" + std::to_string(code) + ">";
        } else {
            s += static_cast<char>(code);
        }
    }
    return s;
}

// Every imported page as its objects joined by ';'.
std::vector<std::string> DescribePages(const CVexalDoc& doc, int last) {
    std::vector<std::string> pages;
    // Covers pages 0 to last inclusive; with last = -1 the result is empty. A page without text
    // gives "".
    for (int i = 0; i <= last; ++i) {
        std::string s;
        for (const CTextObject* t : Texts(*doc.GetPage(i)))
            s += (s.empty() ? "" : ";") + Describe(*t);
        pages.push_back(s);
    }
    return pages;
}

// One table row: the raw input bytes, the page effect type and line height handed to
// ImportFixture, and the expected description of every imported page in order.
struct ImportCase {
    const char* name;
    std::string bytes;
    int pageType;
    int lineHeight;
    std::vector<std::string> pages;
};

// Lines(1, 3) gives "1\n2\n3\n": every number, the last included, ends with a line feed.
std::string Lines(int from, int to) {
    std::string s;
    for (int i = from; i <= to; ++i) s += std::to_string(i) + "\n";
    return s;
}

// Joined(1, 3) gives "1|2|3", the form Describe uses for an object's lines.
std::string Joined(int from, int to) {
    std::string s;
    for (int i = from; i <= to; ++i) s += (i == from ? "" : "|") + std::to_string(i);
    return s;
}

class TextImportTable : public testing::TestWithParam<ImportCase> {};

// Checks four things: the returned index is the last imported page, the template is still the
// final page and holds no text, every page matches its description, and the reader has no input
// left.
TEST_P(TextImportTable, GivesTheExpectedPages) {
    const ImportCase& c = GetParam();
    ImportFixture f(c.pageType, c.lineHeight);
    const int last = f.Import(c.bytes);
    EXPECT_EQ(last, static_cast<int>(c.pages.size()) - 1);
    // The template follows the imported pages, untouched.
    ASSERT_EQ(f.doc.GetPageCount(), static_cast<int>(c.pages.size()) + 1);
    EXPECT_TRUE(Texts(*f.doc.GetPage(f.doc.GetPageCount() - 1)).empty());
    EXPECT_EQ(DescribePages(f.doc, last), c.pages);
    EXPECT_FALSE(f.reader.HasMore());
}

// One line of 2500 letters; LongLineCutIntoLines expects it split into lines of 1000, 1000 and 500
// cells.
const std::string kLong(2500, 'x');

// On cut pages objects break at the bottom margin or a "//" line, and the alignment mode survives
// a page break. On roll pages 25 lines stay on one page as objects of 11, 11 and 3 lines. An empty
// file gives no pages at all.
INSTANTIATE_TEST_SUITE_P(
    Files, TextImportTable,
    testing::Values(ImportCase{"PageEndMarker", "A\n//\nB", PAGE_CUT, 40, {"L:A", "L:B"}},
                    ImportCase{"EmptyFile", "", PAGE_CUT, 40, {}},
                    ImportCase{"LineFeeds", "A\nB\n", PAGE_CUT, 40, {"L:A|B"}},
                    ImportCase{"CarriageReturnLineFeeds", "A\r\nB\r\n", PAGE_CUT, 40, {"L:A|B"}},
                    ImportCase{"EmptyLineKept", "A\n\nB", PAGE_CUT, 40, {"L:A||B"}},
                    ImportCase{"LeftThenRight", "<<\nA\n>>\nB", PAGE_CUT, 40, {"L:A;R:B"}},
                    ImportCase{"CentredAndBlock", "<>\nA\n&&\nB\nCC", PAGE_CUT, 40, {"C:A;L:B|CC"}},
                    ImportCase{"TwoMarkersMakeNoEmptyObject", "<>\n&&\nA", PAGE_CUT, 40, {"L:A"}},
                    ImportCase{"MarkerWithTrailingSpaces", ">>   \nA", PAGE_CUT, 40, {"R:A"}},
                    ImportCase{"SpacesBeforeMarkerIsText", "  <<\nA", PAGE_CUT, 40, {"L:  <<|A"}},
                    ImportCase{"TrailingSpacesTrimmed", "A  \nB", PAGE_CUT, 40, {"L:A|B"}},
                    ImportCase{"TabDropped", "A\tB", PAGE_CUT, 40, {"L:AB"}},
                    ImportCase{"DoubleByteIsOneCell",
                               "\xC7\xD1"
                               "A",
                               PAGE_CUT,
                               40,
                               {"L:<51153>A"}},
                    ImportCase{"Utf8WithMark",
                               "\xEF\xBB\xBF\xED\x95\x9C"
                               "A",
                               PAGE_CUT,
                               40,
                               {"L:<51153>A"}},
                    ImportCase{"Utf8WithoutMark",
                               "\xED\x95\x9C"
                               "A",
                               PAGE_CUT,
                               40,
                               {"L:<51153>A"}},
                    ImportCase{"Utf16WithMark",
                               std::string("\xFF\xFE\x5C\xD5"
                                           "A\0",
                                           6),
                               PAGE_CUT,
                               40,
                               {"L:<51153>A"}},
                    ImportCase{"ModeCarriesOver", ">>\nA\n//\nB", PAGE_CUT, 40, {"R:A", "R:B"}},
                    ImportCase{"BottomMarginBreaks",
                               Lines(1, 7),
                               PAGE_CUT,
                               40,
                               {"L:" + Joined(1, 3), "L:" + Joined(4, 6), "L:7"}},
                    ImportCase{"TallLineStaysOnItsPage", "A\nB", PAGE_CUT, 1000, {"L:A", "L:B"}},
                    ImportCase{"LongLineCutIntoLines",
                               kLong,
                               PAGE_CUT,
                               40,
                               {"L:" + kLong.substr(0, 1000) + "|" + kLong.substr(1000, 1000) +
                                "|" + kLong.substr(2000)}},
                    ImportCase{
                        "RollObjectsOfElevenLines",
                        Lines(1, 25),
                        PAGE_ROLL,
                        40,
                        {"L:" + Joined(1, 11) + ";L:" + Joined(12, 22) + ";L:" + Joined(23, 25)}}),
    [](const testing::TestParamInfo<ImportCase>& info) { return std::string(info.param.name); });

CRect PageFrame(const CTextObject& t) {
    return t.PageFrame();
}

// Left text starts at kLeft and right text ends at kRight. Centred text has its midpoint at (64 +
// 656) / 2 = 360. Each following object starts exactly one step lower than the previous one.
TEST(TextImport, ObjectsArePlacedBetweenTheMargins) {
    ImportFixture f;
    ASSERT_EQ(f.Import("<<\nA\n>>\nB\n<>\nCCC\n"), 0);
    const auto texts = Texts(*f.doc.GetPage(0));
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(PageFrame(*texts[0]).left, kLeft);
    EXPECT_EQ(PageFrame(*texts[1]).right, kRight);
    const CRect c = PageFrame(*texts[2]);
    EXPECT_EQ((c.left + c.right) / 2, (kLeft + kRight) / 2);
    for (const CTextObject* t : texts) EXPECT_TRUE(t->TestFlags(OBJ_PLACED));
    // One below the other: the first line's top lies where the previous object ended.
    EXPECT_LT(texts[0]->GetPosition().y, texts[1]->GetPosition().y);
    EXPECT_EQ(texts[1]->GetPosition().y - texts[0]->GetPosition().y, f.step);
    TEXTMETRICA tm;
    f.reader.m_charAttr.GetTextMetrics(tm);
    // The position is the first line's baseline: the top margin plus the ascent, less one.
    EXPECT_EQ(texts[0]->GetPosition().y, kTop + tm.tmAscent - 1);
}

// In "&&" mode, lines of one, five and two W keep a common left offset, while the whole frame is
// centred between the margins at 360.
TEST(TextImport, CentredBlockKeepsItsLinesAtOneLeftEdge) {
    ImportFixture f;
    ASSERT_EQ(f.Import("&&\nW\nWWWWW\nWW"), 0);
    const auto texts = Texts(*f.doc.GetPage(0));
    ASSERT_EQ(texts.size(), 1u);
    const CTextObject& t = *texts[0];
    std::vector<int> lineStarts;
    bool lineStart = true;
    for (const auto& cell : t.GetCells()) {
        // A cell starts a line when it is the first cell or follows a line end, so the end cell
        // after "WW" is not counted and exactly three starts are recorded.
        if (lineStart) lineStarts.push_back(cell.GetOffset().x);
        lineStart = cell.IsLineEnd();
    }
    ASSERT_EQ(lineStarts.size(), 3u);
    EXPECT_EQ(lineStarts[0], lineStarts[1]);
    EXPECT_EQ(lineStarts[1], lineStarts[2]);
    const CRect frame = t.PageFrame();
    EXPECT_EQ((frame.left + frame.right) / 2, (kLeft + kRight) / 2);
}

// The template gets a shape, and a blank page in front of it moves it to index 1. Importing there
// puts two copies carrying the shape before it, leaves page 0 empty, and keeps the template as the
// same object, now at index 3.
TEST(TextImport, PagesAreCopiesOfTheTemplateInFrontOfIt) {
    ImportFixture f;
    CPage& tmpl = *f.doc.GetPage(0);
    tmpl.InsertShape(CPoint(10, 10));
    f.doc.GetPages().InsertNewPage(0);  // a page before the template stays where it is
    f.reader.OpenBytes("A\n//\nB\n");
    // Two imported pages at indices 1 and 2, so the last one is 2.
    EXPECT_EQ(f.doc.InsertTextPages(1, f.reader), 2);
    ASSERT_EQ(f.doc.GetPageCount(), 4);
    EXPECT_TRUE(f.doc.GetPage(0)->IsEmpty());
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(f.doc.GetPage(i)->CountObjectsOfType(OBJ_SHAPE), 1);
    EXPECT_EQ(f.doc.GetPage(3), &tmpl);
    EXPECT_EQ(Texts(*f.doc.GetPage(1)).size(), 1u);
}

TEST(TextImport, ThumbnailsOnTheCallersCanvasAreTheOnesTheReadersOwnGives) {
    // Sets the global option to 1 for this test only; the destructor restores the saved value even
    // when an assertion returns early.
    struct RenderEveryPage {
        int saved = g_options.UpdateAllPages;
        RenderEveryPage() { g_options.UpdateAllPages = 1; }
        ~RenderEveryPage() { g_options.UpdateAllPages = saved; }
    } renderEveryPage;
    const std::string text = "A\n//\nWW\n";
    ColorSet white;
    // Both readers get the same white fill for all three color sets, so the two renderings differ
    // only in the canvas used.
    white.color1 = white.color2 = 0xFFFFFFFFu;
    CColorAttr fill;
    fill.SetAll(white, white, white);
    ImportFixture own;
    own.reader.m_fillSet.Assign(fill);
    ASSERT_EQ(own.Import(text), 1);

    ImportFixture shared;
    CRenderCanvas canvas(g_frameSize, g_canvasMargin);
    CTextImportReader reader(canvas);
    // The second reader copies the look, line height and margins of a fresh fixture, so the canvas
    // is its only difference from `own`.
    reader.m_charAttr.Assign(shared.reader.m_charAttr);
    reader.m_fillSet.Assign(fill);
    reader.m_nLineHeight = shared.reader.m_nLineHeight;
    reader.m_rcMargins = shared.reader.m_rcMargins;
    reader.OpenBytes(text);
    ASSERT_EQ(shared.doc.InsertTextPages(0, reader), 1);
    // The reader reports the caller's canvas as its frame canvas instead of making one of its own.
    EXPECT_EQ(&reader.FrameCanvas(), &canvas);

    // Number of pixels in one thumbnail; both buffers are compared over this many WORDs.
    const size_t cells = size_t(CPageThumbnail::kSize.cx) * CPageThumbnail::kSize.cy;
    for (int i = 0; i <= 1; ++i) {
        const WORD* mine = shared.doc.GetPage(i)->GetThumbnail().GetPixels();
        const WORD* theirs = own.doc.GetPage(i)->GetThumbnail().GetPixels();
        EXPECT_TRUE(std::equal(mine, mine + cells, theirs)) << "page " << i;
        // Guards against both thumbnails matching only because both are blank.
        EXPECT_TRUE(std::any_of(mine, mine + cells, [](WORD w) { return w != 0; }))
            << "page " << i << " drawn";
    }
}

TEST(TextImport, OpenReadsAFileAndRefusesAMissingOne) {
    TempFolder folder;
    const auto path = folder.Path() / "a.txt";
    // The file starts with a UTF-8 byte-order mark and ends its one line with CR LF.
    std::ofstream(path, std::ios::binary) << "\xEF\xBB\xBFline\r\n";
    CTextImportReader reader;
    ASSERT_TRUE(reader.Open(path));
    // Neither the mark nor the line end appears in the returned line.
    EXPECT_EQ(reader.ReadLine(), "line");
    EXPECT_FALSE(reader.HasMore());
    // A missing file and a folder both fail, and after a failed Open the reader reports itself not
    // open.
    EXPECT_FALSE(reader.Open(folder.Path() / "missing.txt"));
    EXPECT_FALSE(reader.Open(folder.Path()));
    EXPECT_FALSE(reader.IsOpen());
}

// A leading byte-order mark selects utf8Bom, utf16le or utf16be. Without one, plain ASCII and the
// two-byte pair give cp949, and the three-byte sequence gives utf8.
TEST(TextEncoding, DetectsEachEncoding) {
    EXPECT_EQ(DetectTextEncoding("plain"), TextEncoding::cp949);
    EXPECT_EQ(DetectTextEncoding("\xC7\xD1\xB1\xDB"), TextEncoding::cp949);
    EXPECT_EQ(DetectTextEncoding("\xED\x95\x9C"), TextEncoding::utf8);
    EXPECT_EQ(DetectTextEncoding("\xEF\xBB\xBF"
                                 "a"),
              TextEncoding::utf8Bom);
    EXPECT_EQ(DetectTextEncoding("\xFF\xFE"
                                 "a"),
              TextEncoding::utf16le);
    EXPECT_EQ(DetectTextEncoding("\xFE\xFF"
                                 "a"),
              TextEncoding::utf16be);
    // A character CP949 cannot hold becomes a question mark.
    EXPECT_EQ(TextToCp949("\xF0\x9F\x98\x80"
                          "a"),
              "?a");
    EXPECT_EQ(TextToUtf8("\xC7\xD1"), "\xED\x95\x9C");
}

}  // namespace
