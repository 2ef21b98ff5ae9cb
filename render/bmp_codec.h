// Windows and OS/2 bitmap files: 1/4/8-bit palettes (also run-length 4 and 8), 16 and 32
// bits (555 or bit fields), 24 bits, bottom-up or top-down. Written bottom-up: 24 bits as a
// plain bitmap, 32 bits with a bit-field header naming the alpha byte.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "render/kit_bitmap.h"
#include "render/picture_format.h"

std::optional<PictureInfo> ReadBmpInfo(std::span<const uint8_t> file);
// 32 bits per pixel in the file's row order. Alpha is taken from a 32-bit file's alpha
// byte; a plain 32-bit file whose alpha bytes are all 0 (the usual unused byte) loads opaque.
// False for a bad or truncated file; `out` is then left empty.
bool DecodeBmp(std::span<const uint8_t> file, KitBitmap& out);
// `bitsPerPixel` 24 or 32; empty for anything else or an empty bitmap.
std::vector<uint8_t> EncodeBmp(const KitBitmap& bitmap, int bitsPerPixel);
