// Opened FreeType faces, and the choice of face for a list entry in a style: fontconfig picks
// the family's bold or italic file where it has one, else bold and italic are synthesised.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <tuple>

#include "render/ft_handles.h"
#include "render/installed_faces.h"

struct ResolvedFace {
    FT_Face face = nullptr;
    uint32_t serial = 0;  // one per (face, synthesis); 0 when nothing opened
    bool embolden = false;
    bool oblique = false;

    explicit operator bool() const { return face != nullptr; }
};

// Not thread-safe: its owner serialises every call.
class FaceStore {
public:
    FaceStore();
    FaceStore(const FaceStore&) = delete;
    FaceStore& operator=(const FaceStore&) = delete;

    ResolvedFace Resolve(const InstalledFace& face, bool bold, bool italic);
    // fontconfig's face for a character the chosen face lacks (Korean first).
    ResolvedFace FallbackFor(char32_t ch, bool bold, bool italic);

private:
    FT_Face Open(const std::string& file, int index, std::span<const uint8_t> memory);
    ResolvedFace Make(FT_Face face, bool embolden, bool oblique);
    ResolvedFace ResolveFile(const InstalledFace& face, bool bold, bool italic);

    FtLibraryPtr m_library;  // first: destroyed after the faces
    std::map<std::pair<std::string, int>, FtFacePtr> m_faces;
    std::map<std::tuple<std::string, std::string, int, bool, bool>, ResolvedFace> m_resolved;
    std::map<std::tuple<char32_t, bool, bool>, ResolvedFace> m_fallbacks;
    std::map<std::tuple<FT_Face, bool, bool>, uint32_t> m_serials;
};
