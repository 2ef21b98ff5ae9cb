// Writing pages out as picture files: Targa, BMP or JPEG at the depth the save dialog's
// filter names, one file per page, numbered when a range is written.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

class CPageArray;
class CPage;
class CRenderCanvas;
class KitBitmap;

// The save dialog's filter index (1-based).
enum class ImageExportFormat : int { Targa32 = 1, Targa24 = 2, Bmp32 = 3, Bmp24 = 4, Jpeg24 = 5 };

inline constexpr const char* kImageExportFilter =
    "Targa 32bpp (*.tga)|*.tga|Targa 24bpp (*.tga)|*.tga|BMP 32bpp (*.bmp)|*.bmp|BMP 24bpp "
    "(*.bmp)|*.bmp|JPEG 24bpp (*.jpg)|*.jpg||";

int ExportDepth(ImageExportFormat format);

// The chosen name, or with numbered set the chosen name with the page number in five
// digits before the extension (title.tga -> title00001.tga).
std::filesystem::path ExportFileName(const std::filesystem::path& chosen, int pageNumber,
                                     bool numbered);
// Where a page's picture waits, whole, until every page of the export is written: hidden
// beside the target, with a name of one length.
std::filesystem::path ExportPartName(const std::filesystem::path& target);
// The names pages first..last (0-based indexes) are written to.
std::vector<std::filesystem::path> ExportFileNames(const std::filesystem::path& chosen, int first,
                                                   int last, bool numbered);

// Renders the page whole (clocks included) onto transparent black in a frame-size canvas
// and copies it into a 32-bit bitmap, row by row from the top; for a 24-bit file every
// colour is first multiplied by its pixel's alpha, so transparent areas come out black.
void RenderPageBitmap(CPage& page, CRenderCanvas& canvas, KitBitmap& bitmap, int depth);

// Writes pages first..last. All files are written under temporary names first and renamed
// when every one succeeded, so a failure leaves nothing behind (and replaces nothing); the
// reason is then in `error`.
bool ExportPages(const CPageArray& pages, int first, int last, const std::filesystem::path& chosen,
                 ImageExportFormat format, bool numbered, std::string& error);
