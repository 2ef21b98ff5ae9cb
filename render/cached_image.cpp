/*
 * Reads a picture's bytes, decodes them through the imaging kit and turns them into 32-bit pixels
 * with the top row first. Pictures of fewer than 32 bits are made fully opaque; 32-bit pictures
 * also keep their alpha bytes in a separate plane. Both constructors end in Load, and a picture
 * that cannot be read leaves the object empty.
 */
#include "render/cached_image.h"

#include <cstring>

#include "platform/paths.h"
#include "render/imaging_kit.h"

CCachedImage::CCachedImage(std::string fileName) : m_fileName(std::move(fileName)) {
    // Document paths are Windows paths in CP949: matched to an existing file first.
    const auto path = platform::ResolveWindowsPath(m_fileName);
    if (!path) return;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*path, ec)) return;
    if (const auto bytes = ReadPictureFile(*path)) Load(*bytes);
}

CCachedImage::CCachedImage(std::string fileName, std::span<const uint8_t> fileBytes)
    : m_fileName(std::move(fileName)) {
    Load(fileBytes);
}

CCachedImage::~CCachedImage() = default;

void CCachedImage::Load(std::span<const uint8_t> fileBytes) {
    const auto info = ProbePicture(fileBytes);
    KitBitmap bitmap;
    if (!info || !DecodePicture(fileBytes, bitmap)) return;
    const int w = bitmap.Width(), h = bitmap.Height();
    std::vector<uint32_t> pixels(size_t(w) * h);
    // Rows are read in reverse for a bottom-up file, so pixel row 0 is always the top. For
    // example, with h = 3 the first pass (i = 0) reads file row 2.
    for (int i = 0; i < h; ++i)
        bitmap.ReadRow(info->bottomUp ? h - 1 - i : i, pixels.data() + size_t(i) * w,
                       size_t(w) * 4);
    bitmap.Free();
    std::vector<uint8_t> alpha;
    // Sources below 32 bits have no real alpha, so the top byte of each pixel is set to 0xFF.
    if (info->bitsPerPixel < 32) {
        for (auto& c : pixels) c |= 0xFF000000u;
    } else {
        alpha.resize(pixels.size());
        for (size_t i = 0; i < pixels.size(); ++i) alpha[i] = static_cast<uint8_t>(pixels[i] >> 24);
    }
    // The members are assigned only after decoding succeeds, so a failed load leaves the size at 0
    // and the pixels empty.
    m_width = w;
    m_height = h;
    m_sourceBitsPerPixel = info->bitsPerPixel;
    m_pixels = std::move(pixels);
    m_alpha = std::move(alpha);
}
