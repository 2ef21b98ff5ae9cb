/*
 * Renders pages into frame-size bitmaps and saves them as Targa, BMP or JPEG files. ExportPages
 * builds every target name first, then renders each page with RenderPageBitmap into one reused
 * canvas and bitmap, and saves it under a short hidden part name beside its target. Only after all
 * pages are saved are the parts renamed into place. A failed save removes every part written so
 * far, and a failed rename removes the parts not yet moved.
 */
#include "app/commands/picture_export.h"

#include <cstdio>
#include <system_error>

#include "devices/frame_geometry.h"
#include "model/page.h"
#include "model/page_array.h"
#include "platform/name_digest.h"
#include "render/imaging_kit.h"
#include "render/render_canvas.h"

namespace {

// Both Targa depths share one file format, and so do both BMP depths; the depth is passed
// separately. Jpeg24, and any value outside the enum, falls through to JPEG.
PictureFormat FileFormat(ImageExportFormat format) {
    switch (format) {
        case ImageExportFormat::Targa32:
        case ImageExportFormat::Targa24:
            return PictureFormat::Targa;
        case ImageExportFormat::Bmp32:
        case ImageExportFormat::Bmp24:
            return PictureFormat::Bmp;
        case ImageExportFormat::Jpeg24:
            break;
    }
    return PictureFormat::Jpeg;
}

// Removes the files of a failed export.
void RemoveAll(const std::vector<std::filesystem::path>& paths) {
    std::error_code ec;
    for (const auto& p : paths) std::filesystem::remove(p, ec);
}

}  // namespace

std::filesystem::path ExportPartName(const std::filesystem::path& target) {
    // Short whatever the target's length, so that every name the folder can hold can be
    // exported.
    return target.parent_path() /
           (".tovik-part-" + platform::NameDigest(target.filename().string()));
}

int ExportDepth(ImageExportFormat format) {
    return format == ImageExportFormat::Targa32 || format == ImageExportFormat::Bmp32 ? 32 : 24;
}

std::filesystem::path ExportFileName(const std::filesystem::path& chosen, int pageNumber,
                                     bool numbered) {
    if (!numbered) return chosen;
    // "%.5d" pads to at least five digits: page 123 gives 00123, while page 123456 keeps all six
    // digits.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%.5d", pageNumber);
    return chosen.parent_path() /
           (chosen.stem().string() + digits + chosen.extension().string());
}

std::vector<std::filesystem::path> ExportFileNames(const std::filesystem::path& chosen, int first,
                                                   int last, bool numbered) {
    std::vector<std::filesystem::path> names;
    // Page numbers are 1-based, so index 0 is written as ...00001.
    for (int i = first; i <= last; ++i) names.push_back(ExportFileName(chosen, i + 1, numbered));
    return names;
}

// Canvas image 0 is reset to the page origin and filled with 0 inside the frame before the page
// renders, so nothing of a previous page shows through.
void RenderPageBitmap(CPage& page, CRenderCanvas& canvas, KitBitmap& bitmap, int depth) {
    CArgbSurface& image = canvas.GetImage(0);
    image.SetOrigin(g_pageOrigin, false);
    image.InvalidateFrame();
    image.SetClip(g_frameRect);
    image.FillRect(g_frameRect, 0);
    page.Render(canvas, RENDER_ALL);
    const int width = g_frameSize.cx, height = g_frameSize.cy;
    bitmap.Create(width, height, 32);
    std::vector<uint32_t> row(width);
    for (int y = 0; y < height; ++y) {
        // Each row is read one frame width long, starting at the page origin.
        image.ReadRow(row.data(), CPoint(g_pageOrigin.x, g_pageOrigin.y + y), width);
        if (depth == 24) PremultiplyRowForExport(row.data(), width);
        bitmap.WriteRow(y, row.data(), row.size() * sizeof(uint32_t));
    }
}

bool ExportPages(const CPageArray& pages, int first, int last, const std::filesystem::path& chosen,
                 ImageExportFormat format, bool numbered, std::string& error) {
    // A range that is empty or out of bounds is rejected before any file is written.
    if (first < 0 || last >= pages.GetCount() || first > last) {
        error = "No pages to save.";
        return false;
    }
    const auto targets = ExportFileNames(chosen, first, last, numbered);
    std::vector<std::filesystem::path> written;
    // A saved picture is the operator's copy of the page, missing pictures shown as such.
    CRenderCanvas canvas(g_frameSize, g_canvasMargin, RenderPurpose::editor);
    KitBitmap bitmap;
    const int depth = ExportDepth(format);
    for (int i = first; i <= last; ++i) {
        RenderPageBitmap(*pages.GetAt(i), canvas, bitmap, depth);
        // targets starts at page first, hence the offset i - first.
        const auto temp = ExportPartName(targets[i - first]);
        std::string reason;
        if (!SavePicture(temp, bitmap, FileFormat(format), depth, &reason)) {
            RemoveAll(written);
            error = targets[i - first].string() + ": " + reason;
            return false;
        }
        written.push_back(temp);
    }
    // written and targets share indexes here, because any failed save has already returned.
    for (size_t k = 0; k < targets.size(); ++k) {
        std::error_code ec;
        std::filesystem::rename(written[k], targets[k], ec);
        if (ec) {
            // Those already in place are whole pictures; the rest are not left behind.
            RemoveAll({written.begin() + static_cast<std::ptrdiff_t>(k), written.end()});
            error = targets[k].string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}
