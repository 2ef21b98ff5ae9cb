// The "No File" placeholder that stands in for a missing picture: a pale yellow field with
// the caption drawn in translucent red by the glyph rasteriser.
#pragma once

#include <cstdint>

#include "render/grey_glyph.h"

using DWORD = uint32_t;

constexpr DWORD kNoFileFill = 0x99FFFFBA;
constexpr DWORD kNoFileText = 0x44FF0000;

// Draws the caption "No File" centred into a top-down w x h pixel array, each glyph through
// CompositeNoFileGlyph. Installed by the glyph rasteriser at start-up; until then (and in
// programs without fonts) the placeholder has no caption.
using NoFileCaptionPainter = void (*)(DWORD* pixels, int width, int height);
void SetNoFileCaptionPainter(NoFileCaptionPainter painter);
NoFileCaptionPainter GetNoFileCaptionPainter();

// Composites one glyph (coverage 0..255) with AlphaOver(kNoFileText, pixel, coverage), its
// box placed at the pen point; glyph pixels outside the array are skipped.
void CompositeNoFileGlyph(DWORD* pixels, int width, int height, const GreyGlyph& glyph, int penX,
                          int baseline);
