/*
 * Moves icons between the core's stored bitmaps and Qt images. On the way in, SetIconFromImage and
 * SetIcon paint a picture into an opaque RGB colour image and a black-and-white mask, flatten both
 * through RawFromImage, and hand them to the item. On the way out, ItemIconImage decodes the
 * stored pair with DibToImage and merges them into one ARGB image. TextItemPicture draws a default
 * sheet picture.
 */
#include "app/catalogue/catalogue_icons.h"

#include <QPainter>

QImage DibToImage(const catalogue::CDib& dib) {
    if (dib.IsEmpty()) return {};
    const auto& block = dib.Block();
    // The stored block is read as BMP file data; QImage::fromData gives a null image when it
    // cannot decode it.
    return QImage::fromData(reinterpret_cast<const uchar*>(block.data()),
                            static_cast<int>(block.size()), "BMP");
}

catalogue::RawBitmap RawFromImage(const QImage& image) {
    // The conversion guarantees four bytes per pixel, so each scan line can be read as width
    // 32-bit values whatever the input format; rows are appended top to bottom with no padding.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    catalogue::RawBitmap raw{argb.width(), argb.height(), {}};
    raw.pixels.reserve(static_cast<size_t>(argb.width()) * argb.height());
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const uint32_t*>(argb.constScanLine(y));
        raw.pixels.insert(raw.pixels.end(), line, line + argb.width());
    }
    return raw;
}

void SetIconFromImage(catalogue::CCatalogueOb& item, const QImage& image, int size) {
    QImage colour(size, size, QImage::Format_RGB32);
    // Whatever the picture does not cover stays black in the colour image, and the mask marks
    // those areas transparent.
    colour.fill(Qt::black);
    QPainter painter(&colour);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Either side being too big selects the stretch: a 50 x 20 picture with size 40 is drawn
    // distorted to 40 x 40, not letterboxed.
    if (image.width() > size || image.height() > size) {
        painter.drawImage(QRect(0, 0, size, size), image);
        painter.end();
        item.SetIconFromBitmaps(RawFromImage(colour), nullptr);
        return;
    }
    // Example: a 20 x 10 picture in a 40 square is drawn at (10, 15), and the mask is black only
    // on the 20 x 10 rectangle at that point.
    const QPoint at((size - image.width()) / 2, (size - image.height()) / 2);
    painter.drawImage(at, image);
    painter.end();
    QImage mask(size, size, QImage::Format_RGB32);
    mask.fill(Qt::white);
    // The temporary painter ends at the semicolon, so the mask is finished before RawFromImage
    // reads it.
    QPainter(&mask).fillRect(QRect(at, image.size()), Qt::black);
    const catalogue::RawBitmap maskRaw = RawFromImage(mask);
    item.SetIconFromBitmaps(RawFromImage(colour), &maskRaw);
}

void SetIcon(catalogue::CCatalogueOb& item, const QImage& picture) {
    if (picture.isNull()) {
        item.SetEmptyIcon();
        return;
    }
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    QImage mask(argb.size(), QImage::Format_RGB32);
    QImage colour(argb.size(), QImage::Format_RGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb p = argb.pixel(x, y);
            // The cut is at 128: alpha 127 is transparent and 128 is opaque. A transparent pixel
            // becomes black in the colour image and white in the mask. An opaque one keeps its RGB
            // with alpha forced to 255.
            const bool clear = qAlpha(p) < 128;
            mask.setPixel(x, y, clear ? 0xFFFFFFFF : 0xFF000000);
            colour.setPixel(x, y, clear ? 0xFF000000 : (p | 0xFF000000));
        }
    const catalogue::RawBitmap maskRaw = RawFromImage(mask);
    item.SetIconFromBitmaps(RawFromImage(colour), &maskRaw);
}

QImage ItemIconImage(const catalogue::CCatalogueOb& item, int size) {
    // Both stored images must be present; one alone gives no icon.
    if (!item.GetColorImage() || !item.GetMaskImage()) return {};
    const QImage colour = DibToImage(*item.GetColorImage())
                              .scaled(size, size, Qt::IgnoreAspectRatio)
                              .convertToFormat(QImage::Format_ARGB32);
    const QImage mask = DibToImage(*item.GetMaskImage())
                            .scaled(size, size, Qt::IgnoreAspectRatio)
                            .convertToFormat(QImage::Format_RGB32);
    if (colour.isNull() || mask.isNull()) return {};
    QImage out = colour;
    // Mask white (transparent) clears the pixel; black keeps the colour.
    for (int y = 0; y < size; ++y) {
        auto* o = reinterpret_cast<QRgb*>(out.scanLine(y));
        const auto* m = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        for (int x = 0; x < size; ++x)
            if (qGray(m[x]) >= 128) o[x] = 0;
    }
    return out;
}

QImage TextItemPicture() {
    // A sheet with lines of text, drawn here rather than taken from any art.
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setPen(QColor(64, 64, 64));
    p.setBrush(Qt::white);
    p.drawRect(6, 2, 19, 27);
    // The lines fall at y = 7, 11, 15, 19 and 23; 11 and 19 satisfy y % 8 == 3 and stop at x 18,
    // so short and long lines alternate.
    for (int y = 7; y < 26; y += 4) p.drawLine(9, y, y % 8 == 3 ? 18 : 22, y);
    return picture;
}
