#include "platform/cp949.h"

#include <gtest/gtest.h>

namespace {

namespace cp949 = platform::cp949;

TEST(Cp949Test, CodesMapToUnicodeBothWays) {
    struct Case {
        uint16_t code;
        char32_t unicode;
    };
    const Case cases[] = {
        {0x41, U'A'},    {0x5C, U'\\'},    {0xB0A1, U'가'}, {0xC7D1, U'한'}, {0xC8FE, U'힝'},
        {0x8141, U'갂'}, {0xA1A1, 0x3000}, {0xA3C1, U'Ａ'}, {0xFDFE, U'詰'}, {0xCAA1, U'伽'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(cp949::CodeToUnicode(c.code), c.unicode);
        EXPECT_EQ(cp949::UnicodeToCode(c.unicode), c.code);
    }
    EXPECT_EQ(cp949::CodeToUnicode(0x80), 0u);
    EXPECT_EQ(cp949::CodeToUnicode(0xB040), 0u);  // not a trail byte
    EXPECT_EQ(cp949::UnicodeToCode(U'😀'), 0u);
}

TEST(Cp949Test, JohabPairsWithCp949) {
    EXPECT_EQ(cp949::JohabToCp949(0x8861), 0xB0A1);  // 가
    EXPECT_EQ(cp949::Cp949ToJohab(0xC7D1), 0xD065);  // 한
    EXPECT_EQ(cp949::Cp949ToJohab(0x41), 0x41);
    EXPECT_EQ(cp949::JohabToCp949(0x0000), 0x0000);
    EXPECT_EQ(cp949::JohabToCp949(0x8441), 0);  // Johab's filler code has no CP949 twin
    // The 2350 syllables of the standard set keep their order in Johab.
    uint16_t previous = 0;
    int count = 0;
    for (unsigned lead = 0xB0; lead <= 0xC8; ++lead) {
        for (unsigned trail = 0xA1; trail <= 0xFE; ++trail) {
            const uint16_t code = static_cast<uint16_t>(lead << 8 | trail);
            const uint16_t johab = cp949::Cp949ToJohab(code);
            ASSERT_GT(johab, previous) << std::hex << code;
            EXPECT_EQ(cp949::JohabToCp949(johab), code);
            previous = johab;
            ++count;
        }
    }
    EXPECT_EQ(count, 2350);
    EXPECT_EQ(previous, 0xD3B7);
}

TEST(Cp949Test, StringsConvertAtTheEdges) {
    const std::string text = "\xC7\xD1\xB1\xDB Arial";  // 한글 Arial
    EXPECT_EQ(cp949::ToUtf8(text), "한글 Arial");
    EXPECT_EQ(cp949::FromUtf8("한글 Arial"), text);
    EXPECT_EQ(cp949::FromUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
    EXPECT_EQ(cp949::FromUtf8("😀"), std::nullopt);
    EXPECT_EQ(cp949::FromUtf8("\xC3"), std::nullopt);          // cut short
    EXPECT_EQ(cp949::FromUtf8("\xC0\xAF"), std::nullopt);      // overlong
    EXPECT_EQ(cp949::FromUtf8("\xED\xA0\x80"), std::nullopt);  // surrogate
    EXPECT_EQ(cp949::ToUtf8("a\xC7"), "a\uFFFD");              // lead byte at the end
    EXPECT_EQ(cp949::ToUtf8("\xC7/"), "\uFFFD/");              // no trail byte: '/' survives
    EXPECT_EQ(cp949::ToUtf8("\x80\xFF"), "\uFFFD\uFFFD");
}

TEST(Cp949Test, CaseFoldingSkipsTrailBytes) {
    // 0x81 0x41 and 0x81 0x61 are two different syllables whose trail bytes look like letters.
    EXPECT_EQ(cp949::ToLower("AB\x81\x41Z"), "ab\x81\x41z");
    EXPECT_EQ(cp949::ToUpper("ab\x81\x61z"), "AB\x81\x61Z");
    EXPECT_EQ(cp949::ToLower("\xC7\\A"), "\xC7\\a");  // '\' is never a trail byte
    EXPECT_EQ(cp949::CharLength("\xC7\\", 0), 1u);
    EXPECT_EQ(cp949::CharLength("\xC7\xD1", 0), 2u);
    EXPECT_EQ(cp949::CharLength("\xC7", 0), 1u);
    EXPECT_EQ(cp949::CharLength("", 0), 0u);
}

TEST(Cp949Test, CompareNoCaseOrdersLikeTheCodePage) {
    struct Case {
        std::string a, b;
        int sign;
    };
    const Case cases[] = {
        {"Documents", "DOCUMENTS", 0},
        {"abc", "abd", -1},
        {"abc", "ab", 1},
        {"", "", 0},
        {"_", "a", -1},                // letters fold to lower case
        {"\x81\x41", "\x81\x61", -1},  // trail bytes are not folded
        {"\xB0\xA1", "Z", 1},          // a double-byte character orders after ASCII
        {"\xC7\xD1"
         "A",
         "\xC7\xD1"
         "a",
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a + " vs " + c.b);
        const int r = cp949::CompareNoCase(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign);
        const int back = cp949::CompareNoCase(c.b, c.a);
        EXPECT_EQ((back > 0) - (back < 0), -c.sign);
    }
}

}  // namespace
