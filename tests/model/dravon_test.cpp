/*
 * Checks the Dravon importer at two levels. The first level is the code, font and shadow tables it
 * converts values with. The second is whole files built byte by byte and imported into a
 * CVexalDoc. The Mdf builder writes little-endian fields, and the record helpers lay them out as
 * each format version has them, so a test can change one field or one length to reach one branch
 * of the reader. Imports go through a fixture that points the global temporary folder at its own
 * folder and installs a FakeHost. A refused file therefore shows as an unchanged page count plus
 * the one message the host recorded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "devices/working_folders.h"
#include "fake_document_host.h"
#include "model/document_host.h"
#include "model/dravon/dravon_codes.h"
#include "model/dravon/dravon_converter.h"
#include "model/dravon/dravon_importer.h"
#include "model/image_object.h"
#include "model/page.h"
#include "model/shape_object.h"
#include "model/text_object.h"
#include "model/vexal_doc.h"
#include "platform/cp949.h"
#include "platform/file.h"
#include "render/font_list.h"
#include "render/page_thumbnail.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// ---- codes and faces

TEST(DravonCodes, JohabTableHoldsTheSyllablesAscending) {
    // Each entry must be larger than the one before, which the loop checks pair by pair.
    // FindJohabSyllable returns the index of a code: 0 for the first, 2349 for the last, and
    // 0xFFFF for a code the table does not hold.
    const auto& table = JohabSyllableTable();
    EXPECT_EQ(table.front(), 0x8861);
    EXPECT_EQ(table.back(), 0xD3B7);
    for (size_t i = 1; i < table.size(); ++i) ASSERT_LT(table[i - 1], table[i]) << i;
    EXPECT_EQ(FindJohabSyllable(0x8861), 0);
    EXPECT_EQ(FindJohabSyllable(0xD3B7), 2349);
    EXPECT_EQ(FindJohabSyllable(0x8862), 1);
    EXPECT_EQ(FindJohabSyllable(0x99B1), 0xFFFF);  // a syllable KS X 1001 does not hold
}

TEST(DravonCodes, CharacterCodeTable) {
    struct Case {
        uint16_t code;
        int version;
        uint16_t want;
    };
    // Each case gives a code, a format version and the expected code. A code outside every
    // converted range comes back unchanged, as 0x0041 and 0x99B1 do. The same code may convert
    // under one version and not another, as 0xE000 does under 3 but not under 6.
    const Case cases[] = {
        {0x8861, 10, 0xB0A1}, {0xD3B7, 10, 0xC8FE}, {0x4000, 10, 0xCAA1},
        {0x5317, 10, 0xFDFE}, {0xE000, 3, 0xCAA1},  {0xE000, 6, 0xE000},
        {0xF317, 5, 0xFDFE},  {0xD800, 10, 0xA1A1}, {0xDC67, 10, 0xACFE},
        {0x0041, 10, 0x0041}, {0x8862, 10, 0xB0A2}, {0x99B1, 10, 0x99B1},  // not among the 2350
        {0xD065, 10, 0xC7D1},                                              // Johab 한
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConvertDravonCharCode(c.code, c.version), c.want)
            << std::hex << c.code << " v" << std::dec << c.version;
}

// Face names are written here in UTF-8 and converted to CP949 before the id lookup, so the
// expectations and the importer name faces in the same encoding.
uint32_t IdOf(const char* utf8) {
    return FontIdOf(platform::cp949::FromUtf8(utf8).value());
}

TEST(DravonCodes, FontCodesSelectFacesByVersion) {
    // Runs before the lookups below, whose expectations rely on the Korean font tables being
    // built.
    BuildKoreanFontTables();
    // Code 33 selects one face under version 5 and another under version 10; version 0 gets the
    // older face.
    EXPECT_EQ(DravonFontId(33, 5), IdOf("HY특견명조"));
    EXPECT_EQ(DravonFontId(33, 10), IdOf("HY깊은샘물M"));
    EXPECT_EQ(DravonFontId(0, 0), IdOf("HY특견명조"));
    EXPECT_EQ(DravonFontId(70, 8), IdOf("문화흘림쓰기체"));  // remapped to 95
    // Codes 92 and 93 select the same face under version 9.
    EXPECT_EQ(DravonFontId(92, 9), DravonFontId(93, 9));
    // Outside the tables: the default face.
    EXPECT_EQ(DravonFontId(71, 8), FontIdOf("Arial"));
    EXPECT_EQ(DravonFontId(200, 10), FontIdOf("Arial"));
}

TEST(DravonCodes, ShadowOffsetTable) {
    struct Case {
        int dx, dy, direction, distance;
    };
    // Directions run 0 to 7, starting at a positive dy and turning toward a positive dx. The
    // distance is the larger of the two sizes. So (9, -4) gives direction 2 and distance 9 with
    // the -4 dropped, and (0, 0) gives direction 3 with distance 0.
    const Case cases[] = {{0, 5, 0, 5},  {4, 4, 1, 4},   {6, 0, 2, 6},  {3, -3, 3, 3},
                          {0, -2, 4, 2}, {-1, -1, 5, 1}, {-7, 0, 6, 7}, {-2, 2, 7, 2},
                          {0, 0, 3, 0},  {1, 5, 0, 5},   {9, -4, 2, 9}};  // small parts drop
    for (const Case& c : cases) {
        // Both start at -1, so a result the call leaves unset fails the comparison.
        int direction = -1, distance = -1;
        CDravonConverter::ConvertShadowOffset(c.dx, c.dy, direction, distance);
        EXPECT_EQ(direction, c.direction) << c.dx << "," << c.dy;
        EXPECT_EQ(distance, c.distance) << c.dx << "," << c.dy;
    }
}

// ---- files built from the layout

class Mdf {
public:
    // Builds the byte image of a file in b; every writer returns the builder so calls chain. U8
    // keeps the low 8 bits, so U8(-4) writes 0xFC.
    Mdf& U8(int v) {
        b.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    // Writes the low byte first, so I16(-4) writes 0xFC 0xFF and I16(0x7C00) writes 0x00 0x7C.
    Mdf& I16(int v) { return U8(v & 0xFF).U8((v >> 8) & 0xFF); }
    // Writes two 16-bit halves, low half first, which makes four little-endian bytes.
    Mdf& I32(uint32_t v) { return I16(v & 0xFFFF).I16(v >> 16); }
    Mdf& Raw(const std::vector<uint8_t>& r) {
        b.insert(b.end(), r.begin(), r.end());
        return *this;
    }
    // Writes an 80-byte field: one length byte, then the text cut or zero-padded to 79 bytes.
    Mdf& Str80(const std::string& s) {
        U8(static_cast<int>(s.size()));
        std::string padded = s;
        padded.resize(79, '\0');
        b.insert(b.end(), padded.begin(), padded.end());
        return *this;
    }
    std::vector<uint8_t> b;
};

// Holds the corners in file order: left, bottom, right, top. In the first import test a file y of
// 32229 - 40 arrives as page y 40, and a file x of 512 arrives as page x 720.
struct Box {
    int left, bottom, right, top;
};

// Object base: rectangle A, rectangle B, one byte.
Mdf Base(Box a) {
    // Seventeen bytes: rectangle A from the box, rectangle B all zero, then one zero byte.
    Mdf m;
    m.I16(a.left).I16(a.bottom).I16(a.right).I16(a.top);
    m.I16(0).I16(0).I16(0).I16(0).U8(0);
    return m;
}

// The defaults form a record the importer accepts; the refusal tests change one field at a time.
// The alpha byte of each colour arrives inverted, so 0x00FF0000 is read as 0xFFFF0000 and the
// border 0x80000000 as 0x7F000000. The shadow offset (4, -4) arrives as direction 3, distance 4.
struct TextAttr {
    int font = 33, height = 40, width = 100, angle = 0, slant = 0;
    int kind = 1;
    uint32_t colors[5] = {0x00FF0000, 0x000000FF, 0, 0, 0};
    uint32_t border = 0x80000000, shadow = 0x00112233;
    int borderWidth = 2, density = 3, borderKind = 1, shadowKind = 0, dx = 4, dy = -4;
    int spacing = 10;
};

// From version 10 the record has a fill kind and five colours; before that it has two colours.
// Version 1 alone has a 16-bit border width with no density or kind bytes, and 16-bit shadow
// offsets where later versions use one byte each. With the defaults a version 10 record is 50
// bytes.
Mdf TextAttrRecord(const TextAttr& a, int version) {
    Mdf m;
    m.U8(a.font).I32(0).I16(a.height).I16(a.width).I16(a.angle).I16(a.slant);
    if (version >= 10) {
        m.U8(a.kind);
        for (uint32_t c : a.colors) m.I32(c);
    } else {
        m.I32(a.colors[0]).I32(a.colors[1]);
    }
    m.I32(a.border).I32(a.shadow);
    if (version == 1) {
        m.I16(a.borderWidth);
    } else {
        m.U8(a.borderWidth).U8(a.density).U8(a.borderKind).U8(a.shadowKind);
    }
    if (version == 1)
        m.I16(a.dx).I16(a.dy);
    else
        m.U8(a.dx & 0xFF).U8(a.dy & 0xFF);
    m.I16(a.spacing);
    return m;
}

// Items: a character code, or an attribute record.
Mdf TextBody(const std::vector<std::variant<uint16_t, Mdf>>& items, int extra = 0) {
    Mdf body;
    for (const auto& item : items) {
        if (std::holds_alternative<uint16_t>(item)) {
            body.I16(std::get<uint16_t>(item));
        } else {
            body.I16(0).Raw(std::get<Mdf>(item).b);
        }
    }
    Mdf m;
    m.I16(static_cast<int>(body.b.size()) + extra).Raw(body.b);
    return m;
}

// Lays out the form byte, then colours as text records do: a kind (fixed at 2) and five colours
// from version 10, or two colours before that. Thickness and border width are 16-bit only in
// version 1. The three border bytes exist from version 7, and a closing zero byte is present in
// version 1 and from version 8.
Mdf ShapeAttrRecord(int version, int form = 0, int borderWidth = 3, int thickness = 5,
                    int borderKind = 0) {
    Mdf m;
    m.U8(form);
    if (version >= 10) {
        m.U8(2);
        for (uint32_t c : {0x00FFFFFFu, 0x00000000u, 0u, 0u, 0u}) m.I32(c);
    } else {
        m.I32(0x00FFFFFF).I32(0x00000000);
    }
    m.I32(0).I32(0);
    if (version == 1) {
        m.I16(thickness).I16(borderWidth);
    } else {
        m.U8(thickness).U8(borderWidth);
    }
    if (version >= 7) m.U8(2).U8(borderKind).U8(0);
    if (version == 1)
        m.I16(2).I16(2);
    else
        m.U8(2).U8(2);
    if (version >= 8 || version == 1) m.U8(0);
    return m;
}

// Header values of one page record. The defaults are accepted, and the first import test sees them
// arrive as a cut with in speed 60, out speed 20 and hold 30.
struct Page {
    int type = 0, in = 3, out = 4, inSpeed = 2, outSpeed = 6;
    std::vector<Mdf> objects;  // type byte and body each
    int thumbLength = 0;       // 0: a short valid code
    // Added to the page's declared length, which then disagrees with the bytes written.
    int lengthDelta = 0;
};

// Version 1 pages have no thumbnail, and version 2 pages have a fixed 8192 bytes. Other versions
// give a 16-bit length and then the code bytes. The five header fields and the objects follow, a
// zero byte ends the object list, and a 32-bit body length goes in front of it all.
Mdf PageRecord(const Page& p, int version) {
    Mdf body;
    if (version == 2) {
        body.Raw(std::vector<uint8_t>(8192, 0x11));
    } else if (version != 1) {
        // 96 bytes: runs of one colour (0x7C00, red in 5-5-5).
        Mdf code;
        while (code.b.size() + 3 <= 96) code.U8(0xFF).I16(0x7C00);
        while (code.b.size() < 96) code.U8(0);
        // A set thumbLength replaces the declared length but not the bytes written, so 95 declares
        // one byte less than the 96 present.
        const int n = p.thumbLength ? p.thumbLength : static_cast<int>(code.b.size());
        body.I16(n).Raw(code.b);
    }
    body.U8(p.type).I16(p.in).I16(p.out).I16(p.inSpeed).I16(p.outSpeed);
    for (const Mdf& o : p.objects) body.Raw(o.b);
    body.U8(0);
    Mdf m;
    // The sum is taken in 32 bits and wraps. With a 200-byte body and a delta of -0x7FFFFFFF the
    // field holds 0x800000C9, which a signed read takes as negative.
    m.I32(static_cast<uint32_t>(body.b.size()) + p.lengthDelta).Raw(body.b);
    return m;
}

// A file is a 16-bit version, a 16-bit page count and the page records in order.
std::vector<uint8_t> File(int version, const std::vector<Page>& pages) {
    Mdf m;
    m.I16(version).I16(static_cast<int>(pages.size()));
    for (const Page& p : pages) m.Raw(PageRecord(p, version).b);
    return m.b;
}

// The type byte comes before the body. Type 1 arrives as text, 2 and 3 as shapes, 4 as a picture
// and 5 as a background, as the first import test counts them.
Mdf Object(int type, const Mdf& body) {
    Mdf m;
    m.U8(type).Raw(body.b);
    return m;
}

Mdf TextObject(Box box, const std::vector<std::variant<uint16_t, Mdf>>& items) {
    Mdf body = Base(box);
    body.Raw(TextBody(items).b);
    return Object(1, body);
}

class DravonImport : public ::testing::Test {
protected:
    // Import checks that the importer's temporary file is gone from this folder, so g_tempDir is
    // pointed here for the test and put back in TearDown.
    void SetUp() override {
        m_savedTemp = g_tempDir;
        g_tempDir = m_temp.Path();
    }
    void TearDown() override { g_tempDir = m_savedTemp; }

    // Each call writes to the same in.mdf path.
    fs::path Write(const std::vector<uint8_t>& bytes) {
        const fs::path p = m_temp.Path() / "in.mdf";
        platform::File f(p, platform::File::Mode::Create);
        f.Write(bytes.data(), bytes.size());
        return p;
    }
    // Imports into the document; whether pages came in.
    bool Import(CVexalDoc& doc, const std::vector<uint8_t>& bytes) {
        // Imports after the existing pages, so a refused file shows as an unchanged count. The
        // temporary-file check runs on success and failure alike.
        const int before = doc.GetPageCount();
        doc.ImportForeignDocument(before, Write(bytes), ImportDravonDocument);
        EXPECT_FALSE(fs::exists(m_temp.Path() / kDravonTempName)) << "the temporary file stays";
        return doc.GetPageCount() > before;
    }

    TempFolder m_temp;
    fs::path m_savedTemp;
    // Installed for the fixture's life, it collects every message the importer shows.
    FakeHost m_host;
};

TEST_F(DravonImport, TextShapesAndPicturesArriveAsPages) {
    // A slant of 5 arrives as italic. Font 33 under version 10 arrives as HY깊은샘물M.
    TextAttr attr;
    attr.slant = 5;
    Page page;
    page.objects = {
        TextObject({512, 32229 - 100, 1024, 32229 - 40},
                   {TextAttrRecord(attr, 10), uint16_t(0xD065), uint16_t('A')}),
        Object(2,
               [] {
                   Mdf m = Base({0, 32229 - 300, 256, 32229 - 200});
                   m.Raw(ShapeAttrRecord(10, 2).b);
                   return m;
               }()),
        Object(3,
               [] {
                   Mdf m = Base({0, 100, 64, 0});
                   m.Str80("C:\\Textures\\Marble.bmp").I32(0).Raw(ShapeAttrRecord(10, 3).b);
                   return m;
               }()),
        Object(4,
               [] {
                   Mdf m = Base({10, 100, 20, 50});
                   m.Str80("C:\\Images\\Logo.tga").Raw(ShapeAttrRecord(10).b);
                   return m;
               }()),
        Object(5,
               [] {
                   Mdf m = Base({0, 0, 0, 0});
                   m.Str80("C:\\Back\\Sky.jpg");
                   return m;
               }()),
    };
    CVexalDoc doc;
    ASSERT_TRUE(Import(doc, File(10, {page})));
    ASSERT_EQ(doc.GetPageCount(), 1);
    const CPage& p = *doc.GetPage(0);
    EXPECT_EQ(p.GetEffect().type, PAGE_CUT);
    EXPECT_EQ(p.GetEffect().inSpeed, 60);
    EXPECT_EQ(p.GetEffect().outSpeed, 20);
    EXPECT_EQ(p.GetEffect().hold, 30);
    EXPECT_EQ(p.CountObjectsOfType(OBJ_TEXT), 1);
    EXPECT_EQ(p.CountObjectsOfType(OBJ_SHAPE), 2);
    EXPECT_EQ(p.CountObjectsOfType(OBJ_IMAGE), 1);
    EXPECT_EQ(p.CountObjectsOfType(OBJ_BACK_IMAGE), 1);

    auto* text = static_cast<CTextObject*>(p.GetObjectOfType(0, OBJ_TEXT));
    // The box runs from x 720 to 1440 and y 40 to 100; the text stands on its base line.
    const int h = 60 - 1;
    EXPECT_EQ(text->GetPosition(), CPoint(720, 40 - h / 5 + h));
    EXPECT_EQ(text->GetFrame(), CRect(0, -h, 719, 0));
    std::vector<uint16_t> codes;
    for (const auto& cell : text->GetCells()) codes.push_back(cell.GetCode());
    // Johab 0xD065 converts to 0xC7D1 through the code table; a zero cell ends the text.
    EXPECT_EQ(codes, (std::vector<uint16_t>{0xC7D1, 'A', 0}));
    const CCharAttr& a = *text->GetCells().front().GetCharAttr();
    EXPECT_EQ(a.m_nFontId, IdOf("HY깊은샘물M"));
    EXPECT_EQ(a.m_nHeight, 40);
    EXPECT_EQ(a.m_bItalic, 1);
    EXPECT_EQ(a.m_nLineSpacing, 8);
    // Letter spacing is scaled like x: 10 * 720 / 512 = 14 in integer division.
    EXPECT_EQ(a.m_nLetterSpacing, 10 * 720 / 512);
    EXPECT_EQ(a.m_nBorderWidth, 2);
    EXPECT_EQ(a.m_nShadowDensity, 3);
    EXPECT_EQ(a.m_nShadowDirection, 3);
    EXPECT_EQ(a.m_nShadowDistance, 4);
    const CColorAttr& fill = *text->GetCells().front().GetColorAttr();
    EXPECT_EQ(fill.GetColorSet(CColorAttr::kFace).color1, 0xFFFF0000u);
    EXPECT_EQ(fill.GetColorSet(CColorAttr::kFace).color2, 0xFFFF0000u);    // kind 1: flat
    EXPECT_EQ(fill.GetColorSet(CColorAttr::kBorder).color1, 0x7F000000u);  // alpha inverted

    auto* box = static_cast<CShapeObject*>(p.GetObjectOfType(1, OBJ_SHAPE));
    auto* ellipse = static_cast<CShapeObject*>(p.GetObjectOfType(0, OBJ_SHAPE));
    // The order of the two shapes in the layer is not fixed here, so the one with a face path is
    // taken as the textured rectangle.
    if (box->GetColorAttr().GetColorSet(CColorAttr::kFace).GetPath().empty())
        std::swap(box, ellipse);
    EXPECT_EQ(ellipse->GetShapeAttr().m_nForm, CShapeAttr::kEllipse);
    EXPECT_EQ(box->GetShapeAttr().m_nForm, CShapeAttr::kRectangle);
    EXPECT_EQ(box->GetColorAttr().GetColorSet(CColorAttr::kFace).GetPath(),
              "C:\\Textures\\Marble.bmp");
    // The file box x 0 to 256 and y 200 to 300 (after turning) arrives as x 0 to 360, so the frame
    // is 359 by 99 from (0, 200).
    EXPECT_EQ(ellipse->GetPosition(), CPoint(0, 200));
    EXPECT_EQ(ellipse->GetFrame(), CRect(0, 0, 359, 99));
    auto* picture = static_cast<CImageObject*>(p.GetObjectOfType(0, OBJ_IMAGE));
    EXPECT_EQ(picture->GetFilePath(), "C:\\Images\\Logo.tga");
}

// Written in the reverse of the order read: the page stream puts its first record on top,
// so an object that comes later in the sibling file lies above the earlier one.
TEST_F(DravonImport, LaterObjectsLieAboveEarlierOnes) {
    Page page;
    // Both shapes share one box, page x 0 to 140 and y 0 to 100, so point (50, 50) hits whichever
    // lies on top.
    auto shape = [](int form) {
        Mdf m = Base({0, 32229 - 100, 100, 32229});
        m.Raw(ShapeAttrRecord(10, form).b);
        return Object(2, m);
    };
    page.objects = {shape(CShapeAttr::kEllipse), shape(CShapeAttr::kRectangle)};  // A, then B
    CVexalDoc doc;
    ASSERT_TRUE(Import(doc, File(10, {page})));
    auto* top = static_cast<CShapeObject*>(doc.GetPage(0)->ObjectFromPoint(CPoint(50, 50)));
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->GetShapeAttr().m_nForm, CShapeAttr::kRectangle);
}

TEST_F(DravonImport, PagesTypesSpeedsAndEmptyTexts) {
    Page badSpeed;
    badSpeed.type = 1;
    // An in speed of 9 is not refused. The page arrives as a cut with both speeds 30, though its
    // type asked for a roll.
    badSpeed.inSpeed = 9;
    Page roll;
    roll.type = 1;
    // A text holding only an attribute record is read without error but yields no object.
    roll.objects = {TextObject({0, 100, 100, 0}, {TextAttrRecord(TextAttr{}, 10)})};
    CVexalDoc doc;
    ASSERT_TRUE(Import(doc, File(10, {badSpeed, roll})));
    ASSERT_EQ(doc.GetPageCount(), 2);
    const CPageEffect& cut = doc.GetPage(0)->GetEffect();
    EXPECT_EQ(cut.type, PAGE_CUT);
    EXPECT_EQ(cut.inSpeed, 30);
    EXPECT_EQ(cut.outSpeed, 30);
    EXPECT_EQ(doc.GetPage(1)->GetEffect().type, PAGE_ROLL);
    EXPECT_EQ(doc.GetPage(1)->GetEffect().outEffect, 1);
    EXPECT_TRUE(doc.GetPage(1)->IsEmpty()) << "a text without characters gives no object";
}

TEST_F(DravonImport, OldVersionsReadTheirNarrowerRecords) {
    for (int version : {1, 2, 5, 7, 9}) {
        TextAttr attr;
        attr.font = 33;
        Page page;
        page.objects = {
            TextObject({0, 100, 100, 0}, {TextAttrRecord(attr, version), uint16_t('x')}),
            Object(2, [&] {
                Mdf m = Base({0, 100, 100, 0});
                m.Raw(ShapeAttrRecord(version).b);
                return m;
            }())};
        CVexalDoc doc;
        ASSERT_TRUE(Import(doc, File(version, {page}))) << version;
        const CPage& p = *doc.GetPage(0);
        auto* text = static_cast<CTextObject*>(p.GetObjectOfType(0, OBJ_TEXT));
        ASSERT_NE(text, nullptr) << version;
        const CCharAttr& a = *text->GetCells().front().GetCharAttr();
        // Code 33 selects the older face up to version 8.
        EXPECT_EQ(a.m_nFontId, version <= 8 ? IdOf("HY특견명조") : IdOf("HY깊은샘물M")) << version;
        // Version 1 records have no density byte; the density arrives as the 16-bit border width.
        EXPECT_EQ(a.m_nShadowDensity, version == 1 ? attr.borderWidth : attr.density) << version;
        const CColorAttr& fill = *text->GetCells().front().GetColorAttr();
        // Before version 10 there is no kind byte and two colours are read. The second colour,
        // 0x000000FF, arrives as 0xFF0000FF.
        EXPECT_EQ(fill.GetColorSet(CColorAttr::kFace).color2, 0xFF0000FFu) << "two colours: kind 2";
        // Version 1 pages have no thumbnail: black.
        const auto* thumb = p.GetThumbnail().GetPixels();
        // Version 2 pages carry 8192 bytes of 0x11 and later ones red runs, so of the versions
        // tried only version 1 leaves the 120 by 90 thumbnail all zero.
        const bool black = std::all_of(thumb, thumb + 120 * 90, [](uint16_t v) { return v == 0; });
        EXPECT_EQ(black, version == 1) << version;
    }
}

TEST_F(DravonImport, DamagedFilesAreRefusedWithTheMessageAndLeaveNothing) {
    auto withText = [](TextAttr a) {
        Page p;
        p.objects = {TextObject({0, 100, 100, 0}, {TextAttrRecord(a, 10), uint16_t('x')})};
        return p;
    };
    // Builds a version 10 file whose one text record differs from the defaults in the field f
    // sets.
    auto tweak = [&](std::function<void(TextAttr&)> f) {
        TextAttr a;
        f(a);
        return File(10, {withText(a)});
    };
    // Dropping the last 10 bytes leaves the page's declared length past the end of the file.
    auto truncated = File(10, {withText(TextAttr{})});
    truncated.resize(truncated.size() - 10);
    Page longer = withText(TextAttr{});
    longer.lengthDelta = 1000;
    Page negative = withText(TextAttr{});
    negative.lengthDelta = -0x7FFFFFFF;
    Page shortThumb;
    shortThumb.thumbLength = 95;
    Page hugeThumb;
    hugeThumb.thumbLength = 8225;
    Page badEffect;
    badEffect.in = 140;
    Page negativeEffect;
    negativeEffect.out = -1;
    Page noAttr;
    noAttr.objects = {TextObject({0, 100, 100, 0}, {uint16_t('x')})};
    Page uneven;
    uneven.objects = {[] {
        Mdf m = Base({0, 100, 100, 0});
        m.Raw(TextBody({TextAttrRecord(TextAttr{}, 10), uint16_t('x')}, 1).b);
        return Object(1, m);
    }()};
    Page shortFill;
    shortFill.objects = {[] {
        Mdf m = Base({0, 100, 100, 0});
        m.Str80("a.bmp").I32(0).I32(0).U8(9).U8(0).U8(0);
        return Object(4, m);
    }()};
    // The high byte makes version 0x0105 differ from 5, and a page count of -1 is written as
    // 0xFFFF.
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"version 11", File(11, {})},
        {"version with a high byte", Mdf().I16(0x0105).I16(0).b},
        {"negative page count", Mdf().I16(10).I16(-1).b},
        {"more pages than the file", Mdf().I16(10).I16(3).b},
        {"truncated", truncated},
        {"page past the end", File(10, {longer})},
        {"negative page length", File(10, {negative})},
        {"thumbnail too short", File(10, {shortThumb})},
        {"thumbnail too long", File(10, {hugeThumb})},
        {"effect in the refused range", File(10, {badEffect})},
        {"negative effect", File(10, {negativeEffect})},
        {"version 1 effect above 59",
         [] {
             Page p;
             p.in = 60;
             return File(1, {p});
         }()},
        {"height 11", tweak([](TextAttr& a) { a.height = 11; })},
        {"width 201", tweak([](TextAttr& a) { a.width = 201; })},
        {"angle 181", tweak([](TextAttr& a) { a.angle = 181; })},
        {"slant -46", tweak([](TextAttr& a) { a.slant = -46; })},
        {"fill kind 6", tweak([](TextAttr& a) { a.kind = 6; })},
        {"border 9", tweak([](TextAttr& a) { a.borderWidth = 9; })},
        {"density 9", tweak([](TextAttr& a) { a.density = 9; })},
        {"shadow 51", tweak([](TextAttr& a) { a.dx = 51; })},
        {"spacing 101", tweak([](TextAttr& a) { a.spacing = 101; })},
        {"character before attributes", File(10, {noAttr})},
        {"text body not used up", File(10, {uneven})},
        {"short fill border 9", File(5, {shortFill})},
    };
    // Each case starts from a document with one page and an empty message list. A refusal must
    // leave that page alone and show exactly one message.
    for (const auto& [name, bytes] : cases) {
        m_host.messages.clear();
        CVexalDoc doc;
        doc.GetPages().InsertNewPage(0);
        EXPECT_FALSE(Import(doc, bytes)) << name;
        EXPECT_EQ(doc.GetPageCount(), 1) << name;
        EXPECT_EQ(m_host.messages, std::vector<std::string>{"Invaild Format"}) << name;
    }
}

// Form 77 arrives as a rectangle, and a border width of 250 comes down to 10 or less. Unlike the
// text fields, these values are not refused.
TEST_F(DravonImport, UncheckedShapeValuesAreBroughtIntoRange) {
    Page page;
    page.objects = {Object(2, [] {
        Mdf m = Base({0, 100, 100, 0});
        m.Raw(ShapeAttrRecord(10, 77, 250).b);
        return m;
    }())};
    CVexalDoc doc;
    ASSERT_TRUE(Import(doc, File(10, {page})));
    auto* shape = static_cast<CShapeObject*>(doc.GetPage(0)->GetObjectOfType(0, OBJ_SHAPE));
    EXPECT_EQ(shape->GetShapeAttr().m_nForm, CShapeAttr::kRectangle);
    EXPECT_LE(shape->GetShapeAttr().m_nBorderWidth, 10);
}

// Border kinds other than soft (1) are drawn hard, so a kind is kept as the file has it; so is
// a thickness of 0, which a filled form does not use. Only sizes past what the renderer draws
// are brought down.
TEST_F(DravonImport, BorderKindsAndThicknessArriveAsRead) {
    struct Case {
        int borderKind, thickness, expectedThickness;
    };
    // Thickness 250 comes down to 200; the other thicknesses, 0 included, arrive unchanged
    // whatever the border kind.
    for (const Case c :
         {Case{0, 5, 5}, Case{1, 1, 1}, Case{2, 0, 0}, Case{3, 0, 0}, Case{2, 250, 200}}) {
        const std::string name =
            "kind " + std::to_string(c.borderKind) + ", thickness " + std::to_string(c.thickness);
        TextAttr attr;
        attr.borderKind = c.borderKind;
        Page page;
        page.objects = {
            TextObject({0, 100, 100, 0}, {TextAttrRecord(attr, 10), uint16_t('A')}),
            Object(2,
                   [&] {
                       Mdf m = Base({0, 100, 100, 0});
                       m.Raw(ShapeAttrRecord(10, CShapeAttr::kHollowRectangle, 3, c.thickness,
                                             c.borderKind)
                                 .b);
                       return m;
                   }()),
        };
        CVexalDoc doc;
        ASSERT_TRUE(Import(doc, File(10, {page}))) << name;
        const CPage& p = *doc.GetPage(0);
        auto* text = static_cast<CTextObject*>(p.GetObjectOfType(0, OBJ_TEXT));
        auto* shape = static_cast<CShapeObject*>(p.GetObjectOfType(0, OBJ_SHAPE));
        ASSERT_TRUE(text && shape) << name;
        EXPECT_EQ(text->GetCells().front().GetCharAttr()->m_nBorderKind, c.borderKind) << name;
        EXPECT_EQ(shape->GetShapeAttr().m_nBorderKind, c.borderKind) << name;
        EXPECT_EQ(shape->GetShapeAttr().m_nThickness, c.expectedThickness) << name;
        EXPECT_EQ(shape->GetShapeAttr().m_nForm, CShapeAttr::kHollowRectangle) << name;
    }
}

// Widths of 0 and below give characters without width, which the renderer draws (as nothing),
// so every width the file may hold arrives as read, and a document saved keeps it.
TEST_F(DravonImport, CharacterWidthsArriveAsReadAndAreSaved) {
    // Widths from -200 to 200 are all accepted, while 201 is refused in the damaged-file test.
    const std::vector<int> widths = {-200, -50, -1, 0, 1, 100, 200};
    Page page;
    for (int width : widths) {
        TextAttr attr;
        attr.width = width;
        page.objects.push_back(
            TextObject({0, 100, 100, 0}, {TextAttrRecord(attr, 10), uint16_t('A')}));
    }
    CVexalDoc doc;
    ASSERT_TRUE(Import(doc, File(10, {page})));
    const fs::path saved = m_temp.Path() / "widths.kvd";
    ASSERT_TRUE(doc.SaveToPath(saved, true));
    CVexalDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(saved));
    for (const CVexalDoc* d : {&doc, &reopened}) {
        std::vector<int> read;
        for (const CPageObject* object : d->GetPage(0)->GetLayer(1))
            read.push_back(static_cast<const CTextObject*>(object)
                               ->GetCells()
                               .front()
                               .GetCharAttr()
                               ->m_nWidth);
        // Sorted because the layer's order is not what this test compares.
        std::sort(read.begin(), read.end());
        EXPECT_EQ(read, widths) << (d == &doc ? "imported" : "reopened");
    }
}

TEST_F(DravonImport, AMissingFileInsertsNothingQuietly) {
    CVexalDoc doc;
    // Called directly rather than through Import, so no input file is written. A missing file
    // gives no page and no message.
    doc.ImportForeignDocument(0, m_temp.Path() / "none.mdf", ImportDravonDocument);
    EXPECT_EQ(doc.GetPageCount(), 0);
    EXPECT_TRUE(m_host.messages.empty());
}

}  // namespace
