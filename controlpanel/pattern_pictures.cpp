/*
 * Supplies the colour-bar pictures for patterns 1 to 3. An existing file is loaded as a BMP into
 * 32-bit pixels, stored row after row with no padding. A missing file is replaced by bars computed
 * at the display size, which are also written to the folder as a 24-bit BMP.
 */
#include "controlpanel/pattern_pictures.h"

#include <system_error>

#include "controlpanel/test_patterns.h"
#include "platform/atomic_file.h"
#include "platform/file.h"
#include "render/bmp_codec.h"

PatternPicture MakeBarsPicture(int pattern, int w, int h) {
    // The pixel vector is used as a memory with pitch w and h lines, so the drawing fills it
    // exactly.
    PatternPicture picture{w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h)};
    DrawComputedPattern(PatternMemory{picture.pixels.data(), w, h}, w, h, pattern);
    return picture;
}

std::optional<PatternPicture> LoadPatternPicture(const std::filesystem::path& file) {
    KitBitmap bitmap;
    try {
        // A decode failure and any exception while reading, such as a missing file, both give
        // nothing.
        if (!DecodeBmp(platform::File::ReadAll(file), bitmap)) return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    PatternPicture picture{
        bitmap.Width(), bitmap.Height(),
        std::vector<uint32_t>(static_cast<size_t>(bitmap.Width()) * bitmap.Height())};
    // Rows are exported as 32-bit pixels with a stride of width * 4 bytes, which matches the
    // vector's layout.
    bitmap.ExportRows(32, false, reinterpret_cast<uint8_t*>(picture.pixels.data()),
                      static_cast<size_t>(bitmap.Width()) * 4);
    return picture;
}

namespace {

void StorePicture(const std::filesystem::path& file, const PatternPicture& picture) {
    KitBitmap bitmap;
    if (!bitmap.Create(picture.width, picture.height, 32)) return;
    for (int y = 0; y < picture.height; ++y)
        bitmap.WriteRow(y, picture.pixels.data() + static_cast<size_t>(y) * picture.width,
                        static_cast<size_t>(picture.width) * 4);
    try {
        std::error_code ignored;
        // A failure to create the folder is ignored here; the atomic write then fails and the
        // exception is caught below.
        std::filesystem::create_directories(file.parent_path(), ignored);
        platform::WriteFileAtomically(file, EncodeBmp(bitmap, 24));
    } catch (const std::exception&) {
        // The bars are still drawn; the next use tries to store them again.
    }
}

}  // namespace

std::optional<PatternPicture> PatternPictureFor(const std::filesystem::path& folder, int pattern,
                                                bool pal, int w, int h) {
    const std::filesystem::path file = PatternBitmapPath(folder, pattern, pal);
    if (file.empty() || w <= 0 || h <= 0) return std::nullopt;
    std::error_code error;
    // An error from exists is treated as present, so the load decides the result; bars are made
    // and stored only when the file is known to be missing.
    if (std::filesystem::exists(file, error) || error) return LoadPatternPicture(file);
    PatternPicture bars = MakeBarsPicture(pattern, w, h);
    StorePicture(file, bars);
    return bars;
}
