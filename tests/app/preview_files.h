// Files the open dialog's previewers can show: a document whose first page is one colour and
// a picture of one colour.
#pragma once

#include <filesystem>
#include <vector>

#include "model/page.h"
#include "model/vexal_doc.h"
#include "render/imaging_kit.h"
#include "render/page_thumbnail.h"

// A one-page document whose thumbnail is filled with the RGB555 `cell`.
inline std::filesystem::path WriteThumbnailDocument(const std::filesystem::path& path, WORD cell) {
    CVexalDoc doc;
    doc.GetPages().InsertNewPage(0);
    std::vector<WORD> pixels(120 * 90, cell);
    doc.GetPage(0)->GetThumbnail().SetPixels(pixels.data());
    doc.WriteFile(path);
    return path;
}

// A 24-bit BMP of w x h pixels of `argb`.
inline bool WriteFlatPicture(const std::filesystem::path& path, int w, int h, uint32_t argb) {
    KitBitmap bitmap;
    bitmap.Create(w, h, 32);
    std::vector<uint32_t> row(static_cast<size_t>(w), argb);
    for (int y = 0; y < h; ++y) bitmap.WriteRow(y, row.data(), row.size() * 4);
    return SavePicture(path, bitmap, PictureFormat::Bmp, 24);
}

#include <QColor>
#include <QWidget>

#include "app/dialogs/open_dialog.h"

// The colour at the middle of a dialog's preview pane, as it paints now.
inline QColor PreviewCentre(CPreviewFileDialog* dialog) {
    QWidget* pane = dialog->GetPreviewPane();
    return pane->grab().toImage().pixelColor(pane->rect().center());
}
