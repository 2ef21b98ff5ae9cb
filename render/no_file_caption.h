// The caption of the "No File" placeholder: "No File" in the default face, sized to the
// picture, drawn with its own FreeType faces so that it never waits on the glyph rasteriser.
#pragma once

#include <cstdint>

using DWORD = uint32_t;

// Cell height of the caption for a w x h placeholder (0: too small for any text).
int NoFileCaptionHeight(int width, int height);

// Draws the caption into a top-down w x h pixel array (the placeholder's caption painter).
void PaintNoFileCaption(DWORD* pixels, int width, int height);
