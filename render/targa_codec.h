// Targa files: colour-mapped, true-colour and grey, uncompressed or run-length (types 1-3,
// 9-11), 8/15/16/24/32 bits, either origin. Written uncompressed at 24 or 32 bits with the
// bottom row first, the form every Targa reader takes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "render/kit_bitmap.h"
#include "render/picture_format.h"

std::optional<PictureInfo> ReadTargaInfo(std::span<const uint8_t> file);
// 32 bits per pixel in the file's row order (alpha 255 unless the file has 32 bits).
// False for a bad or truncated file; `out` is then left empty.
bool DecodeTarga(std::span<const uint8_t> file, KitBitmap& out);
// `bitsPerPixel` 24 or 32; empty for anything else or an empty bitmap.
std::vector<uint8_t> EncodeTarga(const KitBitmap& bitmap, int bitsPerPixel);
