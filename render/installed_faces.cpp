/*
 * Builds InstalledFace records, with a CP949 list name and LOGFONTA fields, from fontconfig
 * patterns. EnumerateInstalledFaces lists scalable outline fonts and keeps one face per list name,
 * preferring the style nearest regular. Because the faces are collected in a std::map, they come
 * out ordered by the bytes of their names. MatchedFaceName applies fontconfig's substitution and
 * matching to a family and returns the name in the same form. FaceFromFile and EmbeddedFace read a
 * single face through FreeType instead. Every path names faces through NameFromPattern and
 * LogFontFromPattern, so a face is named the same way however it was found.
 */
#include "render/installed_faces.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string_view>

#include "platform/cp949.h"
#include "render/embedded_font.h"
#include "render/ft_handles.h"

namespace {

// Values the enumeration of a TrueType face reports on Windows (OUT_STROKE_PRECIS,
// CLIP_STROKE_PRECIS, DRAFT_QUALITY).
constexpr uint8_t kOutPrecision = 3;
constexpr uint8_t kClipPrecision = 2;
constexpr uint8_t kQuality = 1;

struct PatternName {
    std::string cp949;
    std::string family;
};

std::optional<PatternName> NameFromPattern(FcPattern* p) {
    std::string first, korean;
    // Fontconfig stores a font's family names at successive indices, and FC_FAMILYLANG at the same
    // index gives that name's language. The loop ends at the first index with no family.
    for (int i = 0;; ++i) {
        FcChar8* family = nullptr;
        if (FcPatternGetString(p, FC_FAMILY, i, &family) != FcResultMatch) break;
        FcChar8* lang = nullptr;
        // The result is ignored. When no language is recorded, lang stays null and the name cannot
        // count as Korean.
        FcPatternGetString(p, FC_FAMILYLANG, i, &lang);
        const auto* name = reinterpret_cast<const char*>(family);
        if (i == 0) first = name;
        // Any language starting with "ko" counts, and the first such name wins.
        if (korean.empty() && lang &&
            std::strncmp(reinterpret_cast<const char*>(lang), "ko", 2) == 0)
            korean = name;
    }
    // The Korean name is tried first. A candidate that CP949 cannot hold, or that converts to
    // nothing, falls through to the next one. `family` is always the first (default) name, even
    // when the list name is Korean.
    for (const std::string* candidate : {&korean, &first}) {
        if (candidate->empty()) continue;
        if (auto bytes = platform::cp949::FromUtf8(*candidate); bytes && !bytes->empty())
            return PatternName{std::move(*bytes), first};
    }
    return std::nullopt;
}

LOGFONTA LogFontFromPattern(FcPattern* p, std::string_view name) {
    LOGFONTA lf;
    lf.SetFaceName(name);
    lf.lfWeight = FW_NORMAL;
    FcLangSet* langs = nullptr;
    // Only an exact "ko" match in the language set gives the Hangeul character set; a
    // different-territory result does not.
    const bool korean =
        FcPatternGetLangSet(p, FC_LANG, 0, &langs) == FcResultMatch &&
        FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ko")) == FcLangEqual;
    lf.lfCharSet = korean ? HANGEUL_CHARSET : ANSI_CHARSET;
    lf.lfOutPrecision = kOutPrecision;
    lf.lfClipPrecision = kClipPrecision;
    lf.lfQuality = kQuality;
    int spacing = FC_PROPORTIONAL;
    // When the pattern has no spacing, the variable keeps its proportional default.
    FcPatternGetInteger(p, FC_SPACING, 0, &spacing);
    lf.lfPitchAndFamily =
        spacing >= FC_MONO ? (FIXED_PITCH | FF_MODERN) : (VARIABLE_PITCH | FF_DONTCARE);
    return lf;
}

bool IsOutlineFormat(FcPattern* p) {
    FcChar8* format = nullptr;
    if (FcPatternGetString(p, FC_FONTFORMAT, 0, &format) != FcResultMatch) return false;
    const std::string_view f(reinterpret_cast<const char*>(format));
    // CFF covers OpenType fonts with PostScript outlines; Type 1 and bitmap formats are rejected.
    return f == "TrueType" || f == "CFF";
}

// How far a face is from the plain style; the plainest file stands for its family.
int StyleDistance(FcPattern* p) {
    int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN, width = FC_WIDTH_NORMAL;
    FcPatternGetInteger(p, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(p, FC_SLANT, 0, &slant);
    FcPatternGetInteger(p, FC_WIDTH, 0, &width);
    // Example with fontconfig's values: bold upright is |200-80| = 120, regular italic is 100*4 =
    // 400, and bold italic is 520. Slant therefore weighs most, and a bold upright file beats an
    // italic regular one.
    return std::abs(weight - FC_WEIGHT_REGULAR) + std::abs(width - FC_WIDTH_NORMAL) + slant * 4;
}

std::optional<InstalledFace> FaceFromPattern(FcPattern* p) {
    auto name = NameFromPattern(p);
    if (!name) return std::nullopt;
    InstalledFace face;
    face.logFont = LogFontFromPattern(p, name->cp949);
    face.family = std::move(name->family);
    FcChar8* file = nullptr;
    if (FcPatternGetString(p, FC_FILE, 0, &file) == FcResultMatch)
        face.file = reinterpret_cast<const char*>(file);
    // If the pattern has no index, the face keeps index 0.
    FcPatternGetInteger(p, FC_INDEX, 0, &face.index);
    return face;
}

}  // namespace

std::vector<InstalledFace> EnumerateInstalledFaces() {
    // If fontconfig cannot initialise, the list is empty.
    if (!FcInit()) return {};
    FcPatternPtr pattern(FcPatternCreate());
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
    // Restricts the listed patterns to the properties read below.
    FcObjectSetPtr objects(FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_FILE, FC_INDEX,
                                            FC_FONTFORMAT, FC_SPACING, FC_LANG, FC_WEIGHT, FC_SLANT,
                                            FC_WIDTH, nullptr));
    FcFontSetPtr set(FcFontList(nullptr, pattern.get(), objects.get()));
    if (!set) return {};

    struct Best {
        InstalledFace face;
        int distance;
    };
    std::map<std::string, Best> byName;
    for (int i = 0; i < set->nfont; ++i) {
        FcPattern* p = set->fonts[i];
        if (!IsOutlineFormat(p)) continue;
        auto face = FaceFromPattern(p);
        if (!face) continue;
        const int distance = StyleDistance(p);
        // The key is the CP949 list name, so different fontconfig families that convert to the
        // same name collapse into one entry.
        std::string key(face->Name());
        auto it = byName.find(key);
        // Deterministic whatever order fontconfig lists in: plainest style, then path.
        if (it == byName.end())
            byName.emplace(std::move(key), Best{std::move(*face), distance});
        else if (distance < it->second.distance ||
                 (distance == it->second.distance && face->file < it->second.face.file))
            it->second = Best{std::move(*face), distance};
    }
    std::vector<InstalledFace> faces;
    faces.reserve(byName.size());
    // Yields faces in key order, which is byte order of the CP949 names.
    for (auto& [name, best] : byName) faces.push_back(std::move(best.face));
    return faces;
}

std::string MatchedFaceName(const char* familyUtf8) {
    if (!FcInit()) return {};
    // FcNameParse accepts fontconfig pattern syntax, so the argument may carry properties after
    // the family.
    FcPatternPtr pattern(FcNameParse(reinterpret_cast<const FcChar8*>(familyUtf8)));
    if (!pattern) return {};
    // Substitution has to come before FcFontMatch; without it, aliases and default properties are
    // not applied to the pattern.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    FcPatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
    // A match that is not TrueType or CFF counts as no match.
    if (!match || !IsOutlineFormat(match.get())) return {};
    auto name = NameFromPattern(match.get());
    if (!name) return {};
    LOGFONTA lf;
    // Passing the name through LOGFONTA cuts it the same way as the enumerated faces, so the
    // result compares equal to their Name().
    lf.SetFaceName(name->cp949);
    return std::string(lf.FaceName());
}

namespace {

InstalledFace FaceFromFtFace(FT_Face ftFace, const std::string& path, int index) {
    InstalledFace face;
    FcPatternPtr p(FcFreeTypeQueryFace(ftFace, reinterpret_cast<const FcChar8*>(path.c_str()),
                                       index, nullptr));
    // A face that fontconfig cannot query is returned default-built, with an empty name.
    if (!p) return face;
    auto name = NameFromPattern(p.get());
    if (!name) return face;
    face.logFont = LogFontFromPattern(p.get(), name->cp949);
    // `family` stays empty, so styles for this face come from the file rather than fontconfig
    // matching.
    face.file = path;
    face.index = index;
    return face;
}

}  // namespace

InstalledFace FaceFromFile(const std::string& path, int index) {
    auto lib = NewFtLibrary();
    FT_Face raw = nullptr;
    if (!lib || FT_New_Face(lib.get(), path.c_str(), index, &raw) != 0) return {};
    // The face is declared after the library, so it is destroyed first, while the library still
    // exists.
    FtFacePtr ftFace(raw);
    return FaceFromFtFace(ftFace.get(), path, index);
}

InstalledFace EmbeddedFace() {
    const auto bytes = EmbeddedFontBytes();
    auto lib = NewFtLibrary();
    FT_Face raw = nullptr;
    if (!lib || FT_New_Memory_Face(lib.get(), bytes.data(), static_cast<FT_Long>(bytes.size()), 0,
                                   &raw) != 0)
        return {};
    FtFacePtr ftFace(raw);
    InstalledFace face = FaceFromFtFace(ftFace.get(), {}, 0);
    // With `memory` set and `file` empty, the face is read from the built-in bytes rather than
    // from disk.
    face.memory = bytes;
    return face;
}
