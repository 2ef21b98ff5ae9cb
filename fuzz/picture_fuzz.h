// The picture decoders under hostile input: the header reader and the decoder must agree on
// what they accept, and whatever decodes must survive our own lossless formats unchanged.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "render/cached_image.h"
#include "render/imaging_kit.h"
#include "render/kit_bitmap.h"

namespace picture_fuzz {

// Pictures above this are not decoded here: big sizes run the same code, only slower, and
// a few large ones would hold the fuzzer to tens of inputs a second.
constexpr int64_t kMaxFuzzPixels = 1 << 16;

inline bool SamePixels(const KitBitmap& a, const KitBitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int i = 0; i < a.Height(); ++i) {
        const int ra = a.IsBottomUp() ? a.Height() - 1 - i : i;
        const int rb = b.IsBottomUp() ? b.Height() - 1 - i : i;
        if (std::memcmp(a.Row(ra), b.Row(rb), a.RowBytes()) != 0) return false;
    }
    return true;
}

template <class ReadInfo, class Decode>
int Run(const uint8_t* data, size_t size, ReadInfo readInfo, Decode decode) {
    const std::span<const uint8_t> file(data, size);
    const auto info = readInfo(file);
    if (info && int64_t{info->width} * info->height > kMaxFuzzPixels) return 0;
    KitBitmap bitmap;
    const bool decoded = decode(file, bitmap);
    if (decoded && (!info || bitmap.Width() != info->width || bitmap.Height() != info->height ||
                    bitmap.IsBottomUp() != info->bottomUp || bitmap.BitsPerPixel() != 32))
        std::abort();
    if (!decoded) {
        if (!bitmap.IsEmpty()) std::abort();
        return 0;
    }
    for (auto format : {PictureFormat::Targa, PictureFormat::Bmp}) {
        KitBitmap again;
        if (!DecodePicture(EncodePicture(bitmap, format, 32), again) || !SamePixels(bitmap, again))
            std::abort();
    }
    const CCachedImage image("fuzz", file);
    if (image.GetWidth() != bitmap.Width() || image.GetHeight() != bitmap.Height()) std::abort();
    return 0;
}

}  // namespace picture_fuzz
