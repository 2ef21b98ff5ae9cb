// The outline faces fontconfig knows, under the names documents use: the Korean family name
// where the font has one, else its default family name, as CP949 bytes cut to 31.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "render/win_font_records.h"

struct InstalledFace {
    LOGFONTA logFont;  // name, character set, pitch and family as enumeration reports them
    std::string
        family;        // fontconfig family (UTF-8) that styles are matched in; empty: use the file
    std::string file;  // a file of the family (the regular one when fontconfig knows it)
    int index = 0;     // face index in the file
    std::span<const uint8_t> memory;  // in-memory font (the built-in face) instead of a file

    std::string_view Name() const { return logFont.FaceName(); }
};

// Every scalable TrueType or OpenType face fontconfig lists, one per list name, in no
// particular order. Faces whose names CP949 cannot hold are left out.
std::vector<InstalledFace> EnumerateInstalledFaces();

// The list name of fontconfig's best match for `familyUtf8` ("Arial" gives the default face);
// empty when fontconfig matches nothing.
std::string MatchedFaceName(const char* familyUtf8);

// A face read from a font file (no fontconfig matching of styles: bold and italic are
// synthesised). Returns a face with an empty name when the file holds no usable face.
InstalledFace FaceFromFile(const std::string& path, int index = 0);

// The face built into the program.
InstalledFace EmbeddedFace();
