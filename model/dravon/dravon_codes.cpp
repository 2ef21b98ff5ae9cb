/*
 * Turns the sibling format's character codes into code page 949 and its font codes into font ids.
 * Johab Hangul syllables are found by binary search in a table built once from the 2350 code page
 * 949 syllables. The format's linear Hanja and symbol codes are laid out 94 to a row. Font codes
 * pass through a version-dependent remap into the face-name list, and the ids of those faces are
 * cached under one mutex.
 */
#include "model/dravon/dravon_codes.h"

#include <mutex>

#include "platform/cp949.h"
#include "render/font_list.h"

const std::array<std::string_view, kDravonFaceCount> kDravonFaceNames = {
    "HY특견명조", "HY견명조", "HY태명조", "HY중명조", "HY세명조", "HY특신명조", "HY신명조",
    "HY순명조", "HY신문명조", "HY견고딕", "HY태고딕", "HY중고딕", "HY세고딕", "HY둥근고딕B",
    "HY둥근고딕M", "HY헤드라인B", "HY헤드라인M", "HY각헤드라인B", "HY각헤드라인M", "HY그래픽B",
    "HY그래픽M", "HY신그래픽M", "HY궁서B", "HY해서M", "HY옛글B", "HY옛글M", "HY엽서B",
    "HY엽서M", "HY엽서L", "HY얕은샘물B", "HY얕은샘물M", "HY얕은샘물L", "HY깊은샘물B",
    "HY깊은샘물M", "HY깊은샘물L", "HY목판B", "HY목판L", "HY목판파임B", "HY목판파임L",
    "HY목각B", "HY목각파임B", "HY센스B", "HY센스L", "HY타자B", "HY타자M", "HY타자L",
    "HY타자전각B", "HY타자전각M", "HY타자전각L", "HY예서M", "HY예솔B", "HY버들M", "HY백송B",
    "HY태백B", "HY필기L", "휴먼둥근고딕", "휴먼둥근헤드라인", "휴먼매직체", "휴먼편지체",
    "휴먼엽서체", "휴먼옛체", "휴먼소하체", "휴먼굵은샘물체", "휴먼중간샘물체", "휴먼가는샘물체",
    "휴먼굵은팸체", "휴먼중간팸체", "휴먼가는팸체", "굵은안상수체", "중간안상수체", "가는안상수체",
    "굵은으뜸", "으뜸체", "가는으뜸체", "파도체", "사랑체", "가을체", "우리체", "솔체", "강산체",
    "느낌체", "개성체", "필기체", "굵은바탕한체", "바탕한체", "가는바탕한체", "중간윤체",
    "중간아이리스체", "문화제목바탕체", "문화바탕체", "문화제목돋움체", "문화돋움체",
    "훈민정음해례본", "훈민정음해례본", "문화정자쓰기체", "문화흘림쓰기체", "휴먼태엑스포",
    "휴먼엑스포", "휴먼세엑스포",
};

const std::array<uint8_t, kDravonRemapCount> kDravonFontRemap = {
    6,  11, 1,  9,  22, 20, 15, 25, 55, 56, 57, 58, 59, 61, 64, 63, 62, 67, 66, 65, 70, 69, 68, 89,
    91, 98, 97, 96, 86, 87, 4,  5,  2,  0,  8,  7,  12, 10, 14, 13, 19, 21, 16, 18, 17, 23, 54, 28,
    35, 30, 73, 72, 71, 74, 75, 76, 77, 78, 79, 80, 81, 82, 85, 84, 83, 88, 90, 92, 93, 94, 95,
};

namespace {

// Cells per row in the 0xA1..0xFE trail range; linear code n lands in row n / 94, column n % 94.
constexpr int kRowLength = 94;

// Font id per face, where 0 marks a face not yet looked up; guarded by g_faceMutex.
std::array<uint32_t, kDravonFaceCount> g_faceIds{};
std::mutex g_faceMutex;

}  // namespace

const std::array<uint16_t, kJohabSyllableCount>& JohabSyllableTable() {
    // Syllable r, c of KS X 1001 (lead 0xB0 + r, trail 0xA1 + c) in Johab.
    static const std::array<uint16_t, kJohabSyllableCount> table = [] {
        std::array<uint16_t, kJohabSyllableCount> t{};
        // Built in code page 949 order, e.g. i = 94 is row 1, column 0, giving lead 0xB1 and trail
        // 0xA1; the function-local static builds the table once.
        for (int i = 0; i < kJohabSyllableCount; ++i) {
            const uint16_t ks = uint16_t((0xB0 + i / kRowLength) << 8 | (0xA1 + i % kRowLength));
            t[i] = platform::cp949::Cp949ToJohab(ks);
        }
        return t;
    }();
    return table;
}

uint16_t FindJohabSyllable(uint16_t code) {
    const auto& table = JohabSyllableTable();
    int low = 0, high = kJohabSyllableCount - 1;
    // Binary search, which depends on the table ascending; an absent code ends the loop with low
    // above high.
    while (low <= high) {
        const int middle = (low + high) / 2;
        if (table[middle] == code) return static_cast<uint16_t>(middle);
        if (table[middle] < code)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return 0xFFFF;
}

uint16_t JohabToWansung(uint16_t code) {
    const uint16_t i = FindJohabSyllable(code);
    // A syllable's index becomes its code page 949 pair: index 95 is row 1, column 1, giving
    // 0xB1A2.
    if (i != 0xFFFF) return uint16_t((0xB0 + i / kRowLength) * 256 + 0xA1 + i % kRowLength);
    if (code >= 0x4000 && code <= 0x5317) {  // Hanja in KS X 1001 order
        // Example: 0x4064 is h = 100, row 1, column 6, giving 0xCBA7; the last code 0x5317 gives h
        // = 4887, row 51, column 93, so 0xFDFE.
        const int h = code - 0x4000;
        return uint16_t((0xCA + h / kRowLength) << 8 | (0xA1 + h % kRowLength));
    }
    if (code >= 0xD800 && code <= 0xDC67) {  // symbols, KS X 1001 rows 1 to 12
        const int s = code - 0xD800;
        return uint16_t((0xA1 + s / kRowLength) << 8 | (0xA1 + s % kRowLength));
    }
    // Any code outside the three ranges passes unchanged.
    return code;
}

uint16_t ConvertDravonCharCode(uint16_t code, int version) {
    // For versions 1 to 5 this range wraps by 16-bit overflow onto the Hanja range 0x4000..0x5317:
    // 0xE000 + 0x6000 = 0x14000, kept as 0x4000.
    if (version >= 1 && version <= 5 && code >= 0xE000 && code <= 0xF317)
        code = static_cast<uint16_t>(code + 0x6000);
    return JohabToWansung(code);
}

void BuildKoreanFontTables() {
    std::lock_guard lock(g_faceMutex);
    // Looks up every face under the lock; a name that fails conversion is looked up as the empty
    // string.
    for (int i = 0; i < kDravonFaceCount; ++i) {
        const auto cp949 = platform::cp949::FromUtf8(kDravonFaceNames[i]);
        g_faceIds[i] = FontIdOf(cp949.value_or(std::string()));
    }
}

int DravonFaceIndex(int fontCode, int version) {
    // Versions 1 to 8 go through the 71-entry remap, and other versions use the code directly as
    // the face index; either way a code out of range gives -1.
    if (version >= 1 && version <= 8) {
        if (fontCode < 0 || fontCode >= kDravonRemapCount) return -1;
        return kDravonFontRemap[fontCode];
    }
    return fontCode >= 0 && fontCode < kDravonFaceCount ? fontCode : -1;
}

uint32_t DravonFontId(int fontCode, int version) {
    const int face = DravonFaceIndex(fontCode, version);
    // A code outside the tables falls back to the Arial face.
    if (face < 0) return FontIdOf("Arial");
    std::lock_guard lock(g_faceMutex);
    // A zero id is looked up here on demand, so this works without BuildKoreanFontTables; the
    // lookup is retried on each call while the id stays 0.
    if (g_faceIds[face] == 0) {
        const auto cp949 = platform::cp949::FromUtf8(kDravonFaceNames[face]);
        g_faceIds[face] = FontIdOf(cp949.value_or(std::string()));
    }
    return g_faceIds[face];
}
