// JPEG files through libjpeg-turbo: baseline and progressive, grey, colour and CMYK. Written
// at 24 bits, quality 97 without chroma subsampling (the sharpest the kit offers; titles have
// hard coloured edges).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "render/kit_bitmap.h"
#include "render/picture_format.h"

constexpr int kJpegSaveQuality = 97;

// Bits per pixel: 8 for grey, else 24 (CMYK carries no alpha either).
std::optional<PictureInfo> ReadJpegInfo(std::span<const uint8_t> file);
// 32 bits per pixel, top row first, alpha 255. A damaged or cut-short file fails; `out` is
// then left empty.
bool DecodeJpeg(std::span<const uint8_t> file, KitBitmap& out);
// Always 24 bits; empty for an empty bitmap or an encoder failure.
std::vector<uint8_t> EncodeJpeg(const KitBitmap& bitmap);
