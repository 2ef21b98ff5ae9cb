// Catalogue items on the clipboard and in drag and drop: the item itself under
// "Catalogue Object" and every format it keeps, and items made from what arrives.
#pragma once

#include <QMimeData>
#include <QString>
#include <memory>

#include "catalogue/catalogue_ob.h"

struct ColorSet;

QString CatalogueObjectMime();
QString ColorSetMimeType();
// The MIME type a kept block is offered under; empty when it has none (properties and
// standard formats other than text and bitmaps).
QString BlockMime(const catalogue::CatalogueBlock& block);

void OfferAsCatalogueObject(QMimeData& data, const catalogue::CCatalogueOb& item);
void OfferFormat(QMimeData& data, const catalogue::CCatalogueOb& item, int index);
void OfferAllFormats(QMimeData& data, const catalogue::CCatalogueOb& item);
// The item and all its formats, as a drag or a copy offers them.
QMimeData* PrepareDataSource(const catalogue::CCatalogueOb& item);

// A fill as the fill swatch offers it while dragging: the 272-byte record and a temporary
// item named "Color" or "Texture" with the given 40 x 40 picture.
void OfferFillAsCatalogueObject(QMimeData& data, const ColorSet& fill, const QImage& picture);

bool OffersInsertableData(const QMimeData* data);
// The item for dropped or pasted data: a "Catalogue Object", else text, else a bitmap.
// Null when none is offered; a damaged "Catalogue Object" gives null and `error`.
std::shared_ptr<catalogue::CCatalogueOb> ItemFromData(const QMimeData* data, int iconSize,
                                                      QString* error);
