// Picture file formats (numbered by the kit's format codes) and what a file's header says.
#pragma once

enum class PictureFormat : int { Targa = 4, Bmp = 6, Jpeg = 10 };

struct PictureInfo {
    PictureFormat format = PictureFormat::Targa;
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;   // as the file reports it
    bool bottomUp = false;  // the file (and the loaded bitmap) holds the bottom row first
};
