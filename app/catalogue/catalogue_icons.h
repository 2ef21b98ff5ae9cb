// Catalogue icons between the packed bitmaps of the core and Qt images: building an
// item's colour image and mask from pictures, and painting an item's icon.
#pragma once

#include <QImage>
#include <QPixmap>

#include "catalogue/catalogue_ob.h"

// Decodes any stored bitmap; a null image for an empty or unreadable one.
QImage DibToImage(const catalogue::CDib& dib);
catalogue::RawBitmap RawFromImage(const QImage& image);

// Larger than size: stretched to the whole square, no mask. Otherwise centred at
// ((size - w) / 2, (size - h) / 2) with only its own rectangle opaque.
void SetIconFromImage(catalogue::CCatalogueOb& item, const QImage& image, int size);
// A picture with alpha: transparent where alpha < 128. A null picture gives 1 x 1 images.
void SetIcon(catalogue::CCatalogueOb& item, const QImage& picture);
// The icon as the item draws itself at size x size: the colour image where the mask is
// black, nothing where it is white. Null when the item has no images.
QImage ItemIconImage(const catalogue::CCatalogueOb& item, int size);
// The picture given to items made from text.
QImage TextItemPicture();
