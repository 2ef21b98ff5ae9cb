// Icon files as bitmaps for the catalogue's packed images: the icon drawn at the default
// icon size over a key colour that none of its opaque pixels use, so that its transparent
// pixels can be told apart afterwards.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "catalogue/dib.h"

inline constexpr int kDefaultIconSize = 32;

// The icon of the file at 32 x 32 (opaque pixels, top row first), or nothing when the file
// is not an icon. When the icon has transparent pixels they carry the chosen key colour,
// which is reported (a COLORREF) through `keyColour`.
std::optional<catalogue::RawBitmap> LoadIconFileAsBitmap(const std::filesystem::path& file,
                                                         uint32_t* keyColour);

// A packed image from a file as the catalogue reads one: an icon file through
// LoadIconFileAsBitmap (at 24 bits), else a whole .bmp file image.
bool ReadDibFromFile(catalogue::CDib& dib, const std::filesystem::path& file, uint32_t* keyColour);
