/*
 * Tests FontList and its parts: the font id of a face name, and how a list built from enumerated
 * faces is sorted, deduplicated and given a default. It also covers how ids are looked up through
 * aliases and how the font table and single records pass through an FwArchive. Test lists are
 * built from InstalledFace records made by Face, which set only the name, character set and
 * weight, and are read back in order through Names. The last two tests look at the machine's own
 * g_fontList and at the built-in face, so they depend on the fonts installed where the tests run.
 */
#include "render/font_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/byte_stream.h"
#include "platform/fw_archive.h"
#include "render/embedded_font.h"
#include "render/glyph_rasterizer.h"
#include "tests/render/font_test_support.h"

namespace {

// Face names are kept as their CP949 bytes, the form the ids are computed over.
const std::string kGulim = "\xB1\xBC\xB8\xB2";                          // 굴림
const std::string kNanumGothic = "\xB3\xAA\xB4\xAE\xB0\xED\xB5\xF1";    // 나눔고딕
const std::string kNanumMyeongjo = "\xB3\xAA\xB4\xAE\xB8\xED\xC1\xB6";  // 나눔명조

// The character set marks which of several reports of one name ends up in the list.
InstalledFace Face(const std::string& name, uint8_t charSet = ANSI_CHARSET) {
    InstalledFace f;
    f.logFont.SetFaceName(name);
    f.logFont.lfCharSet = charSet;
    f.logFont.lfWeight = FW_NORMAL;
    return f;
}

std::vector<std::string> Names(const FontList& list) {
    std::vector<std::string> names;
    for (int i = 0; i < list.GetCount(); ++i) names.emplace_back(list.GetAt(i).GetName());
    return names;
}

TEST(FontIdTest, CrcOverCp949Bytes) {
    EXPECT_EQ(FontIdOf("Arial"), 0x24419ED4u);
    EXPECT_EQ(FontIdOf(kGulim), 0x9F06279Bu);  // the UTF-8 bytes would give 0x62D542C4
    // An empty name has id 0, and FindId sends id 0 to the default face.
    EXPECT_EQ(FontIdOf(""), 0u);
}

TEST(FontListTest, SortedUniqueFirstReportWinsAndDefaultFollowsArial) {
    // Enumeration order; "Arial" arrives early and moves up as names sort before it.
    const FontList list({Face("Tahoma"), Face("Arial", 1), Face(kGulim), Face("Arial", 2),
                         Face("Courier New"), Face("arial"), Face("Abadi"), Face("Zed")},
                        "Arial");
    // Order compares bytes as unsigned: capitals come before lower case, so "Zed" precedes
    // "arial", and the two-byte name comes last. Only exact repeats are dropped, and the first
    // report is kept; "arial" differs in case and stays.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Abadi", "Arial", "Courier New", "Tahoma",
                                                     "Zed", "arial", kGulim}));
    EXPECT_EQ(list.GetDefaultIndex(), 1);
    EXPECT_EQ(list.GetAt(1).GetLogFont().lfCharSet, 1);  // the first report's record
    for (int i = 0; i < list.GetCount(); ++i)
        EXPECT_EQ(list.GetAt(i).GetFontId(), FontIdOf(list.GetAt(i).GetName()));
}

TEST(FontListTest, WithoutTheDefaultFaceTheDefaultIndexIsZero) {
    // Name matching is case-sensitive, so neither spelling becomes the default and the index falls
    // back to 0, here "ARIAL", the first in order.
    const FontList list({Face("Tahoma"), Face("arial"), Face("ARIAL")}, "Arial");
    EXPECT_EQ(list.GetDefaultIndex(), 0);
    EXPECT_EQ(list.FindId(FontIdOf("Arial")), 0);
}

TEST(FontListTest, AddAfterEnumerationAppends) {
    FontList list({Face("Beta"), Face("Delta")}, "Delta");
    // Adding after construction appends without re-sorting, so "Alpha" lands at 2 although it
    // would sort first. Adding a name already present returns its index and leaves the count and
    // default alone.
    EXPECT_EQ(list.Add(Face("Alpha")), 2);
    EXPECT_EQ(list.Add(Face("Beta")), 0);
    EXPECT_EQ(list.GetDefaultIndex(), 1);
    EXPECT_EQ(list.GetCount(), 3);
}

TEST(FontListTest, FaceAddedByRecordRendersFromItsFontconfigFamily) {
    FontList list({Face("Zed")}, "Zed");
    LOGFONTA lf;
    lf.SetFaceName("DejaVu Sans");
    // The record's name also becomes the fontconfig family the rasterizer loads, so this needs
    // that family installed.
    const int index = list.Add(lf, "Western");
    EXPECT_EQ(index, 1);
    EXPECT_EQ(list.GetAt(index).GetFace().family, "DejaVu Sans");
    GlyphRasterizer r(list, 0);
    GlyphStyleLock lock(r);
    r.SelectFontId(FontIdOf("DejaVu Sans"));
    r.SetStyle(0, 0, 30, 100, 0);
    EXPECT_EQ(r.RasterizeGlyph('A'), 1);
}

TEST(FontListTest, FindIdGoesThroughAliasesThenTheDefault) {
    const FontList list({Face("Liberation Sans"), Face("Liberation Serif"), Face(kNanumGothic),
                         Face("DejaVu Sans")},
                        "Liberation Sans");
    const int sans = list.FindName("Liberation Sans");
    struct Case {
        std::string name;
        int expected;
    };
    const Case cases[] = {
        {"DejaVu Sans", list.FindName("DejaVu Sans")},
        {"Arial", sans},
        {"Times New Roman", list.FindName("Liberation Serif")},
        {"Courier New", sans},  // its stand-in is not installed
        {kGulim, list.FindName(kNanumGothic)},
        {"\xB5\xB8\xBF\xF2", list.FindName(kNanumGothic)},  // 돋움
        {"\xB9\xD9\xC5\xC1", sans},                         // 바탕: 나눔명조 is not installed
        {"No Such Face", sans},
    };
    for (const Case& c : cases) EXPECT_EQ(list.FindId(FontIdOf(c.name)), c.expected) << c.name;
    EXPECT_EQ(list.FindId(0), sans);
}

TEST(FontListTest, EmptyListFindsIndexZero) {
    const FontList list({}, "Arial");
    EXPECT_EQ(list.GetCount(), 0);
    // Index 0 comes back even with no entry behind it, so a caller must check GetCount before
    // GetAt.
    EXPECT_EQ(list.FindId(FontIdOf("Arial")), 0);
}

std::vector<uint8_t> Store(FontList& list) {
    platform::MemoryStream stream;
    {
        platform::FwArchive ar(stream, platform::FwArchive::store);
        list.Serialize(ar);
        ar.Flush();
    }
    return stream.Bytes();
}

TEST(FontListTest, FontTableWritesEveryRecordAndReadingSkipsThem) {
    FontList list({Face("Beta", HANGEUL_CHARSET), Face(kGulim), Face("Alpha")}, "Alpha");
    const std::vector<uint8_t> bytes = Store(list);
    // The table is a little-endian 32-bit count followed by one 60-byte record per entry, in list
    // order.
    ASSERT_EQ(bytes.size(), 4u + 3 * kLogFontBytes);
    EXPECT_EQ(bytes[0], 3);
    for (int i = 0; i < 3; ++i) {
        const LogFontBytes expected = LogFontToBytes(list.GetAt(i).GetLogFont());
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), bytes.begin() + 4 + i * 60));
    }

    // Another machine's table, followed by more data: skipped, and the list is unchanged.
    FontList other({Face("Gamma")}, "Gamma");
    std::vector<uint8_t> input = bytes;
    input.push_back(0xAB);
    platform::MemoryView view(input.data(), input.size());
    platform::FwArchive in(view, platform::FwArchive::load);
    // Loading reads the whole table and stops right after it, yet keeps this list as it was.
    other.Serialize(in);
    EXPECT_EQ(in.ReadByte(), 0xAB);
    EXPECT_EQ(Names(other), std::vector<std::string>{"Gamma"});
}

TEST(FontListTest, FontTableCountBeyondTheDataIsRefused) {
    FontList list({Face("Gamma")}, "Gamma");
    // Each count needs more than the 119 bytes that follow: two records need 120, and 0x04444445
    // records of 60 bytes make 0x10000002C, which wraps to 44 if taken in 32 bits.
    const uint32_t counts[] = {0xFFFFFFFFu, 0x04444445u, 2u};
    for (const uint32_t count : counts) {
        std::vector<uint8_t> input = {static_cast<uint8_t>(count), static_cast<uint8_t>(count >> 8),
                                      static_cast<uint8_t>(count >> 16),
                                      static_cast<uint8_t>(count >> 24)};
        input.resize(input.size() + 60 + 59);  // one record and a cut one
        platform::MemoryView view(input.data(), input.size());
        platform::FwArchive in(view, platform::FwArchive::load);
        EXPECT_THROW(list.Serialize(in), platform::ArchiveException) << count;
        // Only the count has been read: the position stays just after it and the list keeps its
        // one entry.
        EXPECT_EQ(in.Tell(), 4u);
        EXPECT_EQ(list.GetCount(), 1);
    }
}

TEST(FontListEntryTest, RecordRoundTripRecomputesTheId) {
    FontListEntry entry(Face(kGulim, HANGEUL_CHARSET));
    entry.AddUse();
    platform::MemoryStream stream;
    {
        platform::FwArchive ar(stream, platform::FwArchive::store);
        entry.Serialize(ar);
        ar.Flush();
    }
    // An entry stores only its 60-byte record, not its use count or id.
    ASSERT_EQ(stream.Bytes().size(), kLogFontBytes);
    stream.Seek(0);
    FontListEntry loaded;
    platform::FwArchive in(stream, platform::FwArchive::load);
    loaded.Serialize(in);
    EXPECT_EQ(loaded.GetName(), kGulim);
    EXPECT_EQ(loaded.GetFontId(), 0x9F06279Bu);
    // The id comes back recomputed from the name, and the use count restarts at 0.
    EXPECT_EQ(loaded.GetUseCount(), 0);
    EXPECT_EQ(loaded.GetLogFont().lfCharSet, HANGEUL_CHARSET);
}

TEST(LogFontTest, ByteLayoutAndTerminatedName) {
    LOGFONTA lf;
    lf.lfHeight = -20;
    lf.lfWeight = FW_BOLD;
    lf.lfItalic = 1;
    lf.lfCharSet = HANGEUL_CHARSET;
    lf.lfPitchAndFamily = 0x12;
    lf.SetFaceName("Arial");
    // The record follows the Win32 LOGFONTA layout, little-endian: lfHeight at 0 (-20 is
    // 0xFFFFFFEC), lfWeight at 16 (700 is 0x02BC), lfItalic at 20, lfCharSet at 23,
    // lfPitchAndFamily at 27 and a 32-byte face name at 28.
    LogFontBytes b = LogFontToBytes(lf);
    EXPECT_EQ(b[0], 0xEC);
    EXPECT_EQ(b[3], 0xFF);
    EXPECT_EQ(b[16], 0xBC);  // 700
    EXPECT_EQ(b[17], 0x02);
    EXPECT_EQ(b[20], 1);
    EXPECT_EQ(b[23], HANGEUL_CHARSET);
    EXPECT_EQ(b[27], 0x12);
    EXPECT_EQ(std::memcmp(&b[28], "Arial\0", 6), 0);

    std::fill(b.begin() + 28, b.end(), 'x');  // no terminator in the file
    // When the 32 name bytes hold no terminator, reading keeps 31 of them.
    EXPECT_EQ(LogFontFromBytes(b).FaceName(), std::string(31, 'x'));
}

TEST(LogFontTest, LongNamesAreCutWithoutSplittingACharacter) {
    LOGFONTA lf;
    std::string korean;
    // Twenty two-byte characters make 40 bytes against a 31-byte limit. Fifteen fit in 30 and a
    // sixteenth would need 32, so the cut is at 30; with a leading "A" the fifteen end exactly at
    // 31.
    for (int i = 0; i < 20; ++i) korean += "\xB0\xA1";  // 가 x 20
    lf.SetFaceName(korean);
    EXPECT_EQ(lf.FaceName().size(), 30u);
    lf.SetFaceName("A" + korean);
    EXPECT_EQ(lf.FaceName().size(), 31u);
    lf.SetFaceName(std::string(40, 'n'));
    EXPECT_EQ(lf.FaceName().size(), 31u);
}

TEST(InstalledFontsTest, SystemListIsSortedUniqueWithKoreanNamesAndArialStandIn) {
    const FontList& list = g_fontList;
    ASSERT_GT(list.GetCount(), 0);
    std::set<uint32_t> ids;
    for (int i = 0; i < list.GetCount(); ++i) {
        const FontListEntry& e = list.GetAt(i);
        EXPECT_EQ(e.GetFontId(), FontIdOf(e.GetName()));
        EXPECT_LE(e.GetName().size(), 31u);
        ids.insert(e.GetFontId());
        if (i > 0) {
            const std::string_view a = list.GetAt(i - 1).GetName(), b = e.GetName();
            // The comparison is strict and on unsigned bytes, so neighbours must be in order and
            // never equal.
            EXPECT_TRUE(std::lexicographical_compare(
                a.begin(), a.end(), b.begin(), b.end(),
                [](char x, char y) { return static_cast<uint8_t>(x) < static_cast<uint8_t>(y); }));
        }
    }
    EXPECT_EQ(ids.size(), static_cast<size_t>(list.GetCount()));
    // The font packages the setup installs.
    const int nanum = list.FindName(kNanumGothic);
    ASSERT_GE(nanum, 0);
    EXPECT_EQ(list.GetAt(nanum).GetLogFont().lfCharSet, HANGEUL_CHARSET);
    EXPECT_EQ(list.FindId(FontIdOf(kGulim)), nanum);
    EXPECT_EQ(list.FindId(FontIdOf("\xB9\xD9\xC5\xC1")), list.FindName(kNanumMyeongjo));
    // The default is whatever face the system matches for the default name, and looking that name
    // up by id also lands on it.
    EXPECT_EQ(list.GetAt(list.GetDefaultIndex()).GetName(), MatchedFaceName("Arial"));
    EXPECT_EQ(list.FindId(FontIdOf("Arial")), list.GetDefaultIndex());
    EXPECT_EQ(list.FindName("Liberation Sans"), list.GetDefaultIndex());
}

TEST(InstalledFontsTest, BuiltInAndCommittedFacesCarryTheirKoreanName) {
    const std::string kNanumSquare = "\xB3\xAA\xB4\xAE\xBD\xBA\xC4\xF9\xBE\xEE";  // 나눔스퀘어
    const InstalledFace builtIn = EmbeddedFace();
    EXPECT_EQ(builtIn.Name(), kNanumSquare);
    EXPECT_EQ(builtIn.logFont.lfCharSet, HANGEUL_CHARSET);
    EXPECT_FALSE(builtIn.memory.empty());
    EXPECT_GT(EmbeddedFontBytes().size(), 100000u);
    const InstalledFace file = FaceFromFile(fonttest::TestFontPath());
    EXPECT_EQ(file.Name(), kNanumSquare);
    // A missing file yields a face with an empty name rather than an exception.
    EXPECT_TRUE(FaceFromFile(std::string(TOVIK_TEST_DATA_DIR) + "/no-such.ttf").Name().empty());
}

}  // namespace
