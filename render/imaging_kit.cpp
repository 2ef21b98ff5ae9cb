/*
 * Converts between picture file bytes and KitBitmaps. ProbePicture picks the codec from the
 * leading bytes, and DecodePicture and EncodePicture dispatch to the BMP, JPEG or Targa codec. The
 * path-based functions add a size-checked file read and an atomic write on top. Failures come back
 * as nullopt, false or an empty vector, and file exceptions from the platform layer are caught
 * here.
 */
#include "render/imaging_kit.h"

#include <system_error>

#include "platform/atomic_file.h"
#include "platform/file.h"
#include "platform/file_exception.h"
#include "render/bmp_codec.h"
#include "render/jpeg_codec.h"
#include "render/targa_codec.h"

std::optional<PictureInfo> ProbePicture(std::span<const uint8_t> file) {
    // Targa has no signature: it is tried last, after the formats that have one.
    if (file.size() >= 2 && file[0] == 'B' && file[1] == 'M') return ReadBmpInfo(file);
    // 0xFF 0xD8 is the JPEG start-of-image marker. Anything that is neither BMP nor JPEG goes to
    // the Targa reader, which decides for itself.
    if (file.size() >= 2 && file[0] == 0xFF && file[1] == 0xD8) return ReadJpegInfo(file);
    return ReadTargaInfo(file);
}

bool DecodePicture(std::span<const uint8_t> file, KitBitmap& out) {
    const auto info = ProbePicture(file);
    if (!info) {
        out.Free();
        return false;
    }
    switch (info->format) {
        case PictureFormat::Bmp:
            return DecodeBmp(file, out);
        case PictureFormat::Jpeg:
            return DecodeJpeg(file, out);
        // Reached for Targa, the only format left once BMP and JPEG are handled.
        default:
            return DecodeTarga(file, out);
    }
}

std::vector<uint8_t> EncodePicture(const KitBitmap& bitmap, PictureFormat format,
                                   int bitsPerPixel) {
    switch (format) {
        case PictureFormat::Targa:
            return EncodeTarga(bitmap, bitsPerPixel);
        case PictureFormat::Bmp:
            return EncodeBmp(bitmap, bitsPerPixel);
        case PictureFormat::Jpeg:
            // JPEG is only written at 24 bits; any other depth gives an empty result, which
            // SavePicture reports as an encoding failure.
            return bitsPerPixel == 24 ? EncodeJpeg(bitmap) : std::vector<uint8_t>{};
    }
    // Reached only for a format value outside the three enumerators.
    return {};
}

std::optional<std::vector<uint8_t>> ReadPictureFile(const std::filesystem::path& path) {
    std::error_code ec;
    const uint64_t size = std::filesystem::file_size(path, ec);
    // The size is checked before reading, so an oversized file is never loaded. A missing file
    // fails here through the error code.
    if (ec || size > kMaxPictureFileBytes) return std::nullopt;
    try {
        return platform::File::ReadAll(path);
    } catch (const platform::FileException&) {
        return std::nullopt;
    }
}

std::optional<PictureInfo> ReadPictureInfo(const std::filesystem::path& path) {
    const auto bytes = ReadPictureFile(path);
    return bytes ? ProbePicture(*bytes) : std::nullopt;
}

bool LoadPicture(const std::filesystem::path& path, KitBitmap& out) {
    const auto bytes = ReadPictureFile(path);
    if (!bytes) {
        out.Free();
        return false;
    }
    return DecodePicture(*bytes, out);
}

bool SavePicture(const std::filesystem::path& path, const KitBitmap& bitmap, PictureFormat format,
                 int bitsPerPixel, std::string* error) {
    const auto bytes = EncodePicture(bitmap, format, bitsPerPixel);
    if (bytes.empty()) {
        if (error) *error = "cannot encode the picture in this format and depth";
        return false;
    }
    try {
        platform::WriteFileAtomically(path, bytes);
    } catch (const platform::FileException& e) {
        if (error) *error = e.what();
        return false;
    }
    return true;
}

void PremultiplyRowForExport(uint32_t* row, int width) {
    for (int x = 0; x < width; ++x) {
        const uint32_t c = row[x], a = c >> 24;
        // Example: 0x80FF4020 has alpha 128, so red 255*128/255 = 128, green 64*128/255 = 32 and
        // blue 32*128/255 = 16, giving 0x80802010. The products stay below 255*255, so they cannot
        // overflow.
        row[x] = (c & 0xFF000000u) | (((c >> 16) & 0xFF) * a / 255) << 16 |
                 (((c >> 8) & 0xFF) * a / 255) << 8 | ((c & 0xFF) * a / 255);
    }
}
