// Document files whose pages carry text, clocks and pictures, built byte by byte: cells and
// their shared attributes, the records of old versions, and damaged texts that are refused
// or repaired without touching the document they are inserted into.
#include <gtest/gtest.h>

#include <climits>

#include "document_bytes.h"
#include "model/clock_object.h"
#include "model/image_object.h"
#include "model/page.h"
#include "model/text_object.h"
#include "model/vexal_doc.h"
#include "platform/byte_stream.h"
#include "platform/fw_archive.h"

namespace {

using docbytes::kFillA;
using docbytes::kFillB;
using docbytes::kLookA;

using docbytes::Bytes;
using docbytes::CellRecord;
using Objects = std::vector<std::vector<uint8_t>>;

const docbytes::CharLook kLookB{0x9ABCDEF0, 0, 1, 1, 24, 100, 0, 0, 3, {0, 0, 4, 2, 5, 7}};

std::vector<uint8_t> BothRecords(const docbytes::CharLook& look, const docbytes::Fill (&fill)[3]) {
    return Bytes().Add(docbytes::CharAttrRecord(look)).Add(docbytes::ColorAttrRecord(fill)).b;
}

// Cut pages that hold the given object records, with this program's font table so that a
// version-13 file is written again as it is.
docbytes::Doc DocWith(int version, const std::vector<Objects>& pages) {
    docbytes::Doc d;
    d.version = version;
    d.fontTable = docbytes::OwnFontTable();
    d.channels = {255};
    d.run[2] = static_cast<int32_t>(pages.size()) - 1;
    for (size_t i = 0; i < pages.size(); ++i)
        d.pages.push_back({{0, 0, 10, 30, 0, 10, 0}, uint16_t(i + 1), {}, pages[i]});
    return d;
}

void LoadBytes(CVexalDoc& doc, const std::vector<uint8_t>& bytes, int index = 0) {
    platform::MemoryView view(bytes);
    platform::FwArchive ar(view, platform::FwArchive::load);
    doc.SerializeAt(index, ar);
}

// The object stream that the page writes today.
std::vector<uint8_t> WrittenObjects(CPage& page) {
    platform::MemoryStream stream;
    platform::FwArchive ar(stream, platform::FwArchive::store);
    page.SerializeObjects(ar, false);
    ar.Flush();
    return stream.TakeBytes();
}

std::vector<uint8_t> Stream(const Objects& objects) {
    Bytes r;
    for (const auto& o : objects) r.Add(o);
    return r.U8(0).b;
}

std::vector<const CCharCell*> CellsOf(const CPageObject* object) {
    std::vector<const CCharCell*> cells;
    const auto* text = dynamic_cast<const CTextObject*>(object);
    if (text)
        for (const auto& c : text->GetCells()) cells.push_back(&c);
    return cells;
}

std::vector<uint16_t> CodesOf(const CPageObject* object) {
    std::vector<uint16_t> codes;
    for (const CCharCell* c : CellsOf(object)) codes.push_back(c->GetCode());
    return codes;
}

void ExpectLook(const CCharAttr& a, const docbytes::CharLook& l) {
    CCharAttr e;
    e.Set(l.font, l.bold, l.italic, l.hollow, l.height, l.width, l.thickness, l.lineSpacing,
          l.letterSpacing, l.edge[0], l.edge[1], l.edge[2], l.edge[3], l.edge[4], l.edge[5]);
    EXPECT_TRUE(a.IsEqual(e)) << "font " << a.m_nFontId << " height " << a.m_nHeight;
}

void ExpectFill(const CColorAttr& a, const docbytes::Fill (&f)[3]) {
    for (int i = 0; i < 3; ++i) {
        const ColorSet& s = a.GetColorSet(i);
        EXPECT_EQ(s.color1, f[i].color1) << i;
        EXPECT_EQ(s.color2, f[i].color2) << i;
        EXPECT_EQ(s.GetPath(), f[i].path) << i;
        EXPECT_EQ(s.angle, f[i].angle) << i;
    }
}

// A right-aligned "Hi", CR, "가" whose last two cells take a second look, and a centred "X"
// that reuses that look by index and brings a fill of its own; its end cell goes back to
// the first look and fill.
Objects TwoTexts(int v) {
    const docbytes::Text first{
        100,
        200,
        300,
        80,
        TEXT_RIGHT,
        {CellRecord('H', 0, 1, v, BothRecords(kLookA, kFillA)), CellRecord('i', 0, 1, v),
         CellRecord(13, 0, 1, v), CellRecord(0xB0A1, 2, 1, v, docbytes::CharAttrRecord(kLookB)),
         CellRecord(0, 2, 1, v)}};
    const docbytes::Text second{
        50,
        400,
        120,
        40,
        TEXT_CENTER,
        {CellRecord('X', 2, 3, v, docbytes::ColorAttrRecord(kFillB)), CellRecord(0, 0, 1, v)}};
    return {docbytes::TextRecord(first, v), docbytes::TextRecord(second, v)};
}

// One text whose attributes are new again: every page's stream has a table of its own.
Objects OneText(int v) {
    const docbytes::Text t{
        -20,       30,
        60,        40,
        TEXT_LEFT, {CellRecord('Z', 0, 1, v, BothRecords(kLookB, kFillB)), CellRecord(0, 0, 1, v)}};
    return {docbytes::TextRecord(t, v)};
}

TEST(DocumentObjects, TextCellsReadWithTheirSharedAttributesInEveryVersion) {
    for (int v : {2, 6, 7, 13}) {
        SCOPED_TRACE(v);
        CVexalDoc doc;
        LoadBytes(doc, docbytes::DocumentFile(DocWith(v, {TwoTexts(v), OneText(v)})));
        ASSERT_EQ(doc.GetPageCount(), 2);
        const CObjectLayer& layer = doc.GetPage(0)->GetLayer(1);
        ASSERT_EQ(layer.size(), 2u);
        const auto* first = dynamic_cast<const CTextObject*>(layer.front());
        const auto* second = dynamic_cast<const CTextObject*>(layer.back());
        ASSERT_TRUE(first && second);
        EXPECT_EQ(first->GetPosition(), CPoint(100, 200));
        EXPECT_EQ(first->GetFrame(), CRect(0, 0, 300, 80));
        EXPECT_EQ(first->GetAlignment(), TEXT_RIGHT);
        EXPECT_EQ(second->GetAlignment(), TEXT_CENTER);
        EXPECT_EQ(CodesOf(first), (std::vector<uint16_t>{'H', 'i', 13, 0xB0A1, 0}));
        EXPECT_EQ(CodesOf(second), (std::vector<uint16_t>{'X', 0}));

        // Four attributes in all, shared by index within the page, across objects too.
        const auto a = CellsOf(first), b = CellsOf(second);
        CCharAttr* lookA = a[0]->GetCharAttr();
        CCharAttr* lookB = a[3]->GetCharAttr();
        CColorAttr* fillA = a[0]->GetColorAttr();
        CColorAttr* fillB = b[0]->GetColorAttr();
        for (int i : {1, 2}) EXPECT_EQ(a[i]->GetCharAttr(), lookA);
        EXPECT_EQ(a[4]->GetCharAttr(), lookB);
        EXPECT_EQ(b[0]->GetCharAttr(), lookB);
        EXPECT_EQ(b[1]->GetCharAttr(), lookA);
        for (const CCharCell* c : a) EXPECT_EQ(c->GetColorAttr(), fillA);
        EXPECT_EQ(b[1]->GetColorAttr(), fillA);
        EXPECT_EQ(lookA->GetRefCount(), 4);
        EXPECT_EQ(lookB->GetRefCount(), 3);
        EXPECT_EQ(fillA->GetRefCount(), 6);
        EXPECT_EQ(fillB->GetRefCount(), 1);
        ExpectLook(*lookA, kLookA);
        ExpectLook(*lookB, kLookB);
        ExpectFill(*fillA, kFillA);
        ExpectFill(*fillB, kFillB);

        // The next page starts its table again and shares nothing with this one.
        const auto z = CellsOf(doc.GetPage(1)->GetLayer(1).front());
        ASSERT_EQ(z.size(), 2u);
        EXPECT_NE(z[0]->GetCharAttr(), lookB);
        EXPECT_EQ(z[0]->GetCharAttr()->GetRefCount(), 2);
        ExpectLook(*z[0]->GetCharAttr(), kLookB);
        ExpectFill(*z[0]->GetColorAttr(), kFillB);

        // Written again in today's form: no measuring bytes, the same indices.
        EXPECT_EQ(WrittenObjects(*doc.GetPage(0)), Stream(TwoTexts(13)));
        EXPECT_EQ(WrittenObjects(*doc.GetPage(1)), Stream(OneText(13)));
    }

    const std::vector<uint8_t> golden = docbytes::DocumentFile(DocWith(13, {TwoTexts(13)}));
    CVexalDoc doc;
    LoadBytes(doc, golden);
    EXPECT_EQ(doc.ToBytes(), golden);
}

// "12" in look A, new in the first clock's record and shared by the others.
docbytes::Text ClockText(int v, bool first) {
    if (first)
        return {10,
                20,
                90,
                40,
                TEXT_LEFT,
                {CellRecord('1', 0, 1, v, BothRecords(kLookA, kFillA)), CellRecord('2', 0, 1, v),
                 CellRecord(0, 0, 1, v)}};
    return {
        10,        20,
        90,        40,
        TEXT_LEFT, {CellRecord('1', 0, 1, v), CellRecord('2', 0, 1, v), CellRecord(0, 0, 1, v)}};
}

struct ClockCase {
    int32_t preset;  // up to version 10
    int32_t mode;    // from version 11, as stored
    std::string format;
    int readMode;
    std::string readFormat;
};

// Presets of old documents; a number outside the table gives a clock without a format.
const ClockCase kPresets[] = {
    {0, 0, "", CLOCK_TIME, "hh:mm:ss"},    {2, 0, "", CLOCK_TIME, "hh:mm:ss tt"},
    {5, 0, "", CLOCK_TIME, "H:mm:ss"},     {7, 0, "", CLOCK_TIME, "m:ss"},
    {8, 0, "", CLOCK_COUNTER, "hh:mm:ss"}, {9, 0, "", CLOCK_COUNTER, "h:mm:ss"},
    {10, 0, "", CLOCK_COUNTER, "mm:ss"},   {12, 0, "", CLOCK_COUNTER, "s"},
    {13, 0, "", CLOCK_COUNTER, ""},        {-1, 0, "", CLOCK_TIME, ""},
};

// Mode and format of newer ones; an unknown mode reads as the time of day.
const ClockCase kFormats[] = {
    {0, CLOCK_TIME, "hh:mm:ss tt", CLOCK_TIME, "hh:mm:ss tt"},
    {0, CLOCK_COUNTER, "mm:ss", CLOCK_COUNTER, "mm:ss"},
    {0, 5, "s", CLOCK_TIME, "s"},
    {0, CLOCK_TIME, "H\xBD\xC3 m\xBA\xD0", CLOCK_TIME, "H\xBD\xC3 m\xBA\xD0"},  // H시 m분
};

docbytes::Clock ClockOf(const ClockCase& c, int v, size_t i, bool asRead) {
    const int32_t limit = static_cast<int32_t>(i) * 60;
    return {uint8_t(i % 2 ? OBJ_RESIDENT_CLOCK : OBJ_CLOCK),
            ClockText(v, i == 0),
            asRead ? c.readMode : c.mode,
            asRead ? c.readFormat : c.format,
            c.preset,
            limit,
            600 + limit,
            5};
}

TEST(DocumentObjects, ClocksReadPresetsUpToVersion10AndModeAndFormatFrom11) {
    for (int v : {2, 9, 10, 11, 13}) {
        SCOPED_TRACE(v);
        const bool presets = v <= 10;
        const std::vector<ClockCase> cases =
            presets ? std::vector<ClockCase>(std::begin(kPresets), std::end(kPresets))
                    : std::vector<ClockCase>(std::begin(kFormats), std::end(kFormats));
        Objects file, today;
        for (size_t i = 0; i < cases.size(); ++i) {
            file.push_back(docbytes::ClockRecord(ClockOf(cases[i], v, i, false), v));
            today.push_back(docbytes::ClockRecord(ClockOf(cases[i], 13, i, true), 13));
        }
        CVexalDoc doc;
        LoadBytes(doc, docbytes::DocumentFile(DocWith(v, {file})));
        ASSERT_EQ(doc.GetPageCount(), 1);
        const CObjectLayer& layer = doc.GetPage(0)->GetLayer(2);
        ASSERT_EQ(layer.size(), cases.size());
        const CCharAttr* shared = nullptr;
        size_t i = 0;
        for (const CPageObject* object : layer) {
            SCOPED_TRACE(i);
            const ClockCase& c = cases[i];
            const auto* clock = dynamic_cast<const CClockObject*>(object);
            ASSERT_TRUE(clock);
            EXPECT_EQ(clock->GetType(), i % 2 ? OBJ_RESIDENT_CLOCK : OBJ_CLOCK);
            EXPECT_EQ(clock->GetMode(), c.readMode);
            EXPECT_EQ(clock->GetFormat(), c.readFormat);
            EXPECT_EQ(clock->GetLimit(), i == 0 ? 0x0FFFFFFF : int32_t(i * 60));
            EXPECT_EQ(clock->GetStart(), int32_t(600 + i * 60));
            EXPECT_EQ(clock->GetEnd(), 5);
            EXPECT_EQ(CodesOf(clock), (std::vector<uint16_t>{'1', '2', 0}));
            const CCharAttr* attr = CellsOf(clock)[0]->GetCharAttr();
            if (!shared) shared = attr;
            EXPECT_EQ(attr, shared);
            ++i;
        }
        ExpectLook(*shared, kLookA);
        EXPECT_EQ(shared->GetRefCount(), int32_t(3 * cases.size()));
        EXPECT_EQ(WrittenObjects(*doc.GetPage(0)), Stream(today));
    }
}

// An animation, a picture, a text and a background, in the order a page writes its layers,
// with the transparencies that a file of version `from` gives them.
Objects Pictures(int v, int from) {
    auto t = [&](int32_t stored) { return from >= 13 ? stored : 0; };
    const docbytes::Text text{
        5,         6,
        70,        30,
        TEXT_LEFT, {CellRecord('A', 0, 1, v, BothRecords(kLookA, kFillA)), CellRecord(0, 0, 1, v)}};
    return {docbytes::ImageRecord({OBJ_ANIM, 0, 0, 64, 48, "anim\\spin.wqf", t(100)}, v),
            docbytes::ImageRecord({OBJ_IMAGE, 10, 20, 64, 48, "pic\\logo.tga", t(40)}, v),
            docbytes::TextRecord(text, v),
            docbytes::ImageRecord({OBJ_BACK_IMAGE, 0, 0, 720, 486, "back\\studio.jpg", t(75)}, v)};
}

TEST(DocumentObjects, PicturesCarryTransparencyFromVersion13) {
    for (int v : {6, 12, 13}) {
        SCOPED_TRACE(v);
        CVexalDoc doc;
        LoadBytes(doc, docbytes::DocumentFile(DocWith(v, {Pictures(v, v)})));
        const CPage& page = *doc.GetPage(0);
        struct Expected {
            int layer, type;
            const char* path;
            int transparency;
        };
        const Expected expected[] = {{2, OBJ_ANIM, "anim\\spin.wqf", 100},
                                     {1, OBJ_IMAGE, "pic\\logo.tga", 40},
                                     {0, OBJ_BACK_IMAGE, "back\\studio.jpg", 75}};
        for (const Expected& e : expected) {
            ASSERT_FALSE(page.GetLayer(e.layer).empty());
            const auto* image = dynamic_cast<const CImageObject*>(page.GetLayer(e.layer).front());
            ASSERT_TRUE(image);
            EXPECT_EQ(image->GetType(), e.type);
            EXPECT_EQ(image->GetFilePath(), e.path);
            EXPECT_EQ(image->GetTransparency(), v >= 13 ? e.transparency : 0);
        }
        EXPECT_EQ(page.GetLayer(1).front()->GetPosition(), CPoint(10, 20));
        // The text behind the picture is read from where the picture's record ends.
        ASSERT_EQ(page.GetLayer(1).size(), 2u);
        EXPECT_EQ(CodesOf(page.GetLayer(1).back()), (std::vector<uint16_t>{'A', 0}));
        EXPECT_EQ(WrittenObjects(*doc.GetPage(0)), Stream(Pictures(13, v)));
    }
}

// A document with pages, run settings and channels of its own, to insert files into.
void FillTarget(CVexalDoc& doc) {
    LoadBytes(doc, docbytes::DocumentFile(DocWith(13, {TwoTexts(13), OneText(13)})));
    doc.GetRunSettings() = RunSettings{1, 0, 1, 2, 3};
    doc.GetChannelSet().m_channels[77] = 1;
}

struct CraftedCase {
    const char* name;
    int version;
    Objects objects;  // of the second page; the first holds two good texts
    size_t cut = 0;   // bytes cut off the end of the file
};

docbytes::Text Cells(std::vector<std::vector<uint8_t>> cells,
                     std::optional<int32_t> count = std::nullopt) {
    return {0, 0, 40, 40, TEXT_LEFT, std::move(cells), count};
}

std::vector<CraftedCase> RefusedTexts() {
    const int v = 13;
    const auto text = [](const docbytes::Text& t, int version = 13) {
        return docbytes::TextRecord(t, version);
    };
    const auto both = BothRecords(kLookA, kFillA);
    docbytes::Clock noCells{OBJ_CLOCK, Cells({}, 0), CLOCK_TIME, "hh:mm:ss", 0, 0, 0, 0};
    return {
        {"negative attribute index",
         v,
         {OneText(v)[0], text(Cells({CellRecord('A', -1, 0, v), CellRecord(0, 0, 1, v)}))}},
        {"negative fill index after a new attribute",
         v,
         {text(Cells({CellRecord('A', 0, -1, v, docbytes::CharAttrRecord(kLookA))}))}},
        {"most negative index", v, {text(Cells({CellRecord('A', INT_MIN, INT_MIN, v)}))}},
        {"index past the count",
         v,
         {text(Cells({CellRecord('A', 0, 1, v, both), CellRecord('B', 5, 1, v)}))}},
        {"fill index naming a character attribute",
         v,
         {text(Cells({CellRecord('A', 0, 0, v, docbytes::CharAttrRecord(kLookA))}))}},
        {"zero cell count", v, {OneText(v)[0], text(Cells({}, 0))}},
        {"zero cell count before cells",
         v,
         {text(Cells({CellRecord('A', 0, 1, v, both), CellRecord(0, 0, 1, v)}, 0))}},
        {"negative cell count", v, {text(Cells({CellRecord(0, 0, 1, v, both)}, -5))}},
        {"cell count past the end", v, {text(Cells({CellRecord(0, 0, 1, v, both)}, 1000))}},
        {"clock without cells", v, {docbytes::ClockRecord(noCells, v)}},
        {"old cell cut in its measuring bytes",
         6,
         {text(Cells({CellRecord('A', 0, 1, 6, both)}), 6)},
         // the stream's end, the records, the indices and half the measuring bytes
         1 + BothRecords(kLookA, kFillA).size() + 8 + 20},
    };
}

TEST(DocumentObjects, DamagedTextsAreRefusedAndTheTargetStaysAsItWas) {
    for (const CraftedCase& c : RefusedTexts()) {
        SCOPED_TRACE(c.name);
        CVexalDoc doc;
        FillTarget(doc);
        const std::vector<uint8_t> before = doc.ToBytes();
        std::vector<uint8_t> bytes =
            docbytes::DocumentFile(DocWith(c.version, {TwoTexts(c.version), c.objects}));
        bytes.resize(bytes.size() - c.cut);
        EXPECT_THROW(LoadBytes(doc, bytes, 1), platform::ArchiveException);
        EXPECT_EQ(doc.ToBytes(), before);
        EXPECT_EQ(doc.GetPageCount(), 2);
    }
}

struct RepairedCase {
    const char* name;
    docbytes::Text text;
    std::vector<uint16_t> codes;
    int alignment;
};

// Texts that read into a sound state: the last cell is the only end cell.
std::vector<RepairedCase> RepairedTexts() {
    const int v = 13;
    const auto both = BothRecords(kLookA, kFillA);
    const auto B = docbytes::CharAttrRecord(kLookB);
    return {
        {"no end cell",
         Cells({CellRecord('A', 0, 1, v, both), CellRecord('B', 2, 1, v, B)}),
         {'A', 'B', 0},
         TEXT_LEFT},
        {"end cells inside",
         Cells({CellRecord('A', 0, 1, v, both), CellRecord(0, 0, 1, v), CellRecord('B', 0, 1, v),
                CellRecord(0, 0, 1, v)}),
         {'A', 'B', 0},
         TEXT_LEFT},
        {"only an end cell", Cells({CellRecord(0, 0, 1, v, both)}), {0}, TEXT_LEFT},
        {"unknown alignment",
         {0, 0, 40, 40, 7, {CellRecord('A', 0, 1, v, both), CellRecord(0, 0, 1, v)}},
         {'A', 0},
         TEXT_LEFT},
    };
}

TEST(DocumentObjects, TextsWithoutASoundEndAreRepairedOnLoad) {
    for (const RepairedCase& c : RepairedTexts()) {
        SCOPED_TRACE(c.name);
        CVexalDoc doc;
        LoadBytes(doc, docbytes::DocumentFile(DocWith(13, {{docbytes::TextRecord(c.text, 13)}})));
        const CPageObject* object = doc.GetPage(0)->GetLayer(1).front();
        EXPECT_EQ(CodesOf(object), c.codes);
        EXPECT_EQ(dynamic_cast<const CTextObject*>(object)->GetAlignment(), c.alignment);
        // The appended end cell takes the look of the cell before it.
        const auto cells = CellsOf(object);
        if (cells.size() > 1) {
            EXPECT_EQ(cells.back()->GetCharAttr(), cells[cells.size() - 2]->GetCharAttr());
        }

        // What was read is written and read again unchanged.
        const std::vector<uint8_t> saved = doc.ToBytes();
        CVexalDoc again;
        LoadBytes(again, saved);
        EXPECT_EQ(again.ToBytes(), saved);
    }
}

}  // namespace
