/*
 * Reads an icon file into a bitmap of kDefaultIconSize, flattened onto a key colour, and fills a
 * CDib from it or, failing that, from the file's bytes. The icon's alpha becomes a mask, and
 * PickKeyColor chooses a candidate from the pixels and that mask. The icon is drawn over a fill of
 * the chosen key, so its transparent pixels carry the key. ReadDibFromFile tries this icon path
 * first and only then hands the whole file to CDib::ReadFromFile.
 */
#include "app/catalogue/icon_file_bitmap.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <vector>

#include "platform/file.h"

namespace {

// The icon's image at the default size: the one drawn at that size when the file has it,
// else its first image scaled to it.
QImage DefaultSizeIcon(const std::filesystem::path& file) {
    // The "ico" format is forced, so any other file gives no image here.
    QImageReader reader(QString::fromStdString(file.string()), "ico");
    QImage first;
    do {
        QImage image = reader.read();
        if (image.isNull()) break;
        // The first image of exactly the default size wins; otherwise the first readable image is
        // scaled to it without keeping its aspect ratio.
        if (image.width() == kDefaultIconSize && image.height() == kDefaultIconSize)
            return image.convertToFormat(QImage::Format_ARGB32);
        if (first.isNull()) first = image;
    } while (reader.jumpToNextImage());
    if (first.isNull()) return {};
    return first.convertToFormat(QImage::Format_ARGB32)
        .scaled(kDefaultIconSize, kDefaultIconSize, Qt::IgnoreAspectRatio,
                Qt::SmoothTransformation);
}

}  // namespace

std::optional<catalogue::RawBitmap> LoadIconFileAsBitmap(const std::filesystem::path& file,
                                                         uint32_t* keyColour) {
    if (file.empty()) return std::nullopt;
    const QImage icon = DefaultSizeIcon(file);
    if (icon.isNull()) return std::nullopt;
    // The mask (non-zero: transparent) and the image's blue-green-red triples.
    constexpr int kPixels = kDefaultIconSize * kDefaultIconSize;
    std::vector<uint8_t> mask(kPixels), triples(kPixels * 3);
    for (int y = 0; y < kDefaultIconSize; ++y)
        for (int x = 0; x < kDefaultIconSize; ++x) {
            const QRgb p = icon.pixel(x, y);
            const int i = y * kDefaultIconSize + x;
            // Alpha below 128 counts as transparent.
            mask[i] = qAlpha(p) < 128 ? 1 : 0;
            triples[i * 3] = static_cast<uint8_t>(qBlue(p));
            triples[i * 3 + 1] = static_cast<uint8_t>(qGreen(p));
            triples[i * 3 + 2] = static_cast<uint8_t>(qRed(p));
        }
    const int pick = catalogue::PickKeyColor(triples, mask, kPixels);
    // When no candidate is picked, *keyColour is left unchanged.
    const uint32_t key = pick < 0 ? 0 : catalogue::g_keyColorCandidates[pick];
    if (pick >= 0 && keyColour) *keyColour = key;
    // The key colour under the icon drawn normally: its transparent pixels carry the key.
    QImage bitmap(kDefaultIconSize, kDefaultIconSize, QImage::Format_RGB32);
    // Red is in the low byte: 0x00FF8000 fills red 0x00, green 0x80, blue 0xFF.
    bitmap.fill(QColor(key & 0xFF, key >> 8 & 0xFF, key >> 16 & 0xFF));
    {
        // Scoped so that the painter ends before the pixels are read back.
        QPainter painter(&bitmap);
        painter.drawImage(0, 0, icon);
    }
    // Pixels are copied as QRgb values, row by row from the top.
    catalogue::RawBitmap raw{kDefaultIconSize, kDefaultIconSize, std::vector<uint32_t>(kPixels)};
    for (int y = 0; y < kDefaultIconSize; ++y)
        for (int x = 0; x < kDefaultIconSize; ++x)
            raw.pixels[y * kDefaultIconSize + x] = bitmap.pixel(x, y);
    return raw;
}

bool ReadDibFromFile(catalogue::CDib& dib, const std::filesystem::path& file, uint32_t* keyColour) {
    // Icon files become 24-bit DIBs; any other file is read as a DIB, and an exception while
    // reading or parsing frees the dib and returns false.
    if (std::optional<catalogue::RawBitmap> icon = LoadIconFileAsBitmap(file, keyColour))
        return dib.CreateFromBitmap(*icon, 24);
    try {
        return dib.ReadFromFile(platform::File::ReadAll(file));
    } catch (const std::exception&) {
        dib.Free();
        return false;
    }
}
