/*
 * Opens FreeType faces once and caches them by file or memory buffer and face index. Each distinct
 * combination of face, emboldening and slanting gets a serial number. Resolve first asks
 * fontconfig for the family in the wanted style. If that fails, it uses the entry's own file and
 * synthesises only the styles that file lacks. FallbackFor walks fontconfig's sorted list for a
 * face that really has a glyph for the character. Both cache their answers, empty ones included.
 */
#include "render/font_faces.h"

#include <cstring>

namespace {

// Checks every family name of the pattern, not only the first.
bool HasFamily(FcPattern* p, const std::string& family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(p, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (family == reinterpret_cast<const char*>(name)) return true;
    return false;
}

struct MatchedFile {
    std::string file;
    int index = 0;
    bool embolden = false;
    bool oblique = false;
};

MatchedFile FileOf(FcPattern* p, bool bold, bool italic) {
    MatchedFile m;
    FcChar8* file = nullptr;
    if (FcPatternGetString(p, FC_FILE, 0, &file) == FcResultMatch)
        m.file = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(p, FC_INDEX, 0, &m.index);
    int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    FcBool embolden = FcFalse;
    FcPatternGetInteger(p, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(p, FC_SLANT, 0, &slant);
    FcPatternGetBool(p, FC_EMBOLDEN, 0, &embolden);
    // Synthetic bold is used when bold is asked for and the match is either flagged for
    // emboldening or lighter than demibold. Oblique is used when italic is asked for but the match
    // is upright.
    m.embolden = bold && (embolden || weight < FC_WEIGHT_DEMIBOLD);
    m.oblique = italic && slant == FC_SLANT_ROMAN;
    return m;
}

FcPatternPtr StylePattern(bool bold, bool italic) {
    FcPatternPtr p(FcPatternCreate());
    FcPatternAddInteger(p.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(p.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Restricts matches to scalable outline fonts.
    FcPatternAddBool(p.get(), FC_SCALABLE, FcTrue);
    FcPatternAddBool(p.get(), FC_OUTLINE, FcTrue);
    return p;
}

}  // namespace

FaceStore::FaceStore() : m_library(NewFtLibrary()) {}

FT_Face FaceStore::Open(const std::string& file, int index, std::span<const uint8_t> memory) {
    if (!m_library) return nullptr;
    // Memory faces are keyed by their buffer's address, so opening the same buffer twice shares
    // one face.
    const std::string key =
        memory.empty() ? file
                       : "memory:" + std::to_string(reinterpret_cast<uintptr_t>(memory.data()));
    auto it = m_faces.find({key, index});
    if (it != m_faces.end()) return it->second.get();
    FT_Face face = nullptr;
    const FT_Error error =
        memory.empty() ? FT_New_Face(m_library.get(), file.c_str(), index, &face)
                       : FT_New_Memory_Face(m_library.get(), memory.data(),
                                            static_cast<FT_Long>(memory.size()), index, &face);
    if (error != 0 || !face) return nullptr;
    // Bitmap-only faces are closed rather than cached, so every call for one opens it again and
    // returns null.
    if (!FT_IS_SCALABLE(face)) {
        FT_Done_Face(face);
        return nullptr;
    }
    // FreeType picks the Unicode map; a face without one may still have a Wansung map.
    if (!face->charmap) FT_Select_Charmap(face, FT_ENCODING_WANSUNG);
    return m_faces.emplace(std::make_pair(key, index), FtFacePtr(face)).first->second.get();
}

ResolvedFace FaceStore::Make(FT_Face face, bool embolden, bool oblique) {
    if (!face) return {};
    auto [it, added] = m_serials.emplace(std::make_tuple(face, embolden, oblique), 0);
    // Setting the serial to the map size just after insertion numbers serials 1, 2, 3… in order of
    // first use, leaving 0 for the empty result.
    if (added) it->second = static_cast<uint32_t>(m_serials.size());
    return ResolvedFace{face, it->second, embolden, oblique};
}

ResolvedFace FaceStore::ResolveFile(const InstalledFace& face, bool bold, bool italic) {
    // A face without a family of its own: its one file, styles synthesised.
    const FT_Face ft = Open(face.file, face.index, face.memory);
    if (!ft) return {};
    const bool hasBold = (ft->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    const bool hasItalic = (ft->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    // Synthesises only what the face's own style flags lack; a bold file asked for bold is not
    // emboldened again.
    return Make(ft, bold && !hasBold, italic && !hasItalic);
}

ResolvedFace FaceStore::Resolve(const InstalledFace& face, bool bold, bool italic) {
    const auto key = std::make_tuple(face.family, face.file, face.index, bold, italic);
    if (auto it = m_resolved.find(key); it != m_resolved.end()) return it->second;
    ResolvedFace resolved;
    if (!face.family.empty() && FcInit()) {
        FcPatternPtr pattern = StylePattern(bold, italic);
        FcPatternAddString(pattern.get(), FC_FAMILY,
                           reinterpret_cast<const FcChar8*>(face.family.c_str()));
        FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
        FcDefaultSubstitute(pattern.get());
        FcResult result = FcResultNoMatch;
        FcPatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
        // fontconfig returns a best match even for an unknown family. Requiring the family among
        // the match's names sends such cases to the entry's own file.
        if (match && HasFamily(match.get(), face.family)) {
            const MatchedFile m = FileOf(match.get(), bold, italic);
            resolved = Make(Open(m.file, m.index, {}), m.embolden, m.oblique);
        }
    }
    // Covers an empty family, a failed FcInit, a family mismatch and a file that would not open.
    if (!resolved) resolved = ResolveFile(face, bold, italic);
    m_resolved.emplace(key, resolved);
    return resolved;
}

ResolvedFace FaceStore::FallbackFor(char32_t ch, bool bold, bool italic) {
    const auto key = std::make_tuple(ch, bold, italic);
    if (auto it = m_fallbacks.find(key); it != m_fallbacks.end()) return it->second;
    ResolvedFace resolved;
    if (FcInit()) {
        FcPatternPtr pattern = StylePattern(bold, italic);
        FcCharSetPtr chars(FcCharSetCreate());
        FcCharSetAddChar(chars.get(), ch);
        FcPatternAddCharSet(pattern.get(), FC_CHARSET, chars.get());
        // Favours faces that fontconfig lists for Korean.
        FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>("ko"));
        FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
        FcDefaultSubstitute(pattern.get());
        FcResult result = FcResultNoMatch;
        FcFontSetPtr sorted(FcFontSort(nullptr, pattern.get(), FcTrue, nullptr, &result));
        // Takes the first sorted font whose character set has ch and whose FreeType face maps ch
        // to a non-zero glyph.
        for (int i = 0; sorted && i < sorted->nfont && !resolved; ++i) {
            FcPattern* p = sorted->fonts[i];
            FcCharSet* has = nullptr;
            if (FcPatternGetCharSet(p, FC_CHARSET, 0, &has) != FcResultMatch ||
                !FcCharSetHasChar(has, ch))
                continue;
            const MatchedFile m = FileOf(p, bold, italic);
            const FT_Face ft = Open(m.file, m.index, {});
            if (ft && FT_Get_Char_Index(ft, ch) != 0) resolved = Make(ft, m.embolden, m.oblique);
        }
    }
    // A miss is cached too, so a character no font has is not searched for again.
    m_fallbacks.emplace(key, resolved);
    return resolved;
}
