// The imaging kit: file information, loading at 32 bits per pixel and saving in the three
// picture formats. The format of a file is recognised by its content, not its extension.
// Bitmaps are created, accessed row by row and resized through KitBitmap.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "render/kit_bitmap.h"
#include "render/picture_format.h"

// Files above this size are not pictures the kit will read (the largest picture allowed is
// 256 MB uncompressed).
constexpr uint64_t kMaxPictureFileBytes = uint64_t{512} * 1024 * 1024;

std::optional<PictureInfo> ProbePicture(std::span<const uint8_t> file);
// 32 bits per pixel in the file's row order (PictureInfo::bottomUp says which). Pixels of
// files below 32 bits get alpha 255. False for anything unreadable; `out` is then empty.
bool DecodePicture(std::span<const uint8_t> file, KitBitmap& out);
// The file's bytes at `bitsPerPixel` (Targa and BMP 24 or 32, JPEG 24); empty for another
// depth or an empty bitmap.
std::vector<uint8_t> EncodePicture(const KitBitmap& bitmap, PictureFormat format, int bitsPerPixel);

// The whole file, or nothing when it cannot be read or is too large to be a picture.
std::optional<std::vector<uint8_t>> ReadPictureFile(const std::filesystem::path& path);

std::optional<PictureInfo> ReadPictureInfo(const std::filesystem::path& path);
bool LoadPicture(const std::filesystem::path& path, KitBitmap& out);

// Writes the file completely or not at all (an existing file stays as it was on failure).
// On failure returns false with a reason in `error` when given.
bool SavePicture(const std::filesystem::path& path, const KitBitmap& bitmap, PictureFormat format,
                 int bitsPerPixel, std::string* error = nullptr);

// For a 24-bit export of a 32-bit frame: each colour byte becomes c * alpha / 255
// (truncated), so transparent areas come out black. Alpha stays.
void PremultiplyRowForExport(uint32_t* row, int width);
