/*
 * Starts FreeType and returns an owning handle, or null.
 */
#include "render/ft_handles.h"

FtLibraryPtr NewFtLibrary() {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) return nullptr;
    return FtLibraryPtr(lib);
}
