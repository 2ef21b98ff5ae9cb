// The area-average kernel of the scaled preview: one preview pixel from a block of source
// pixels with fractional (1/16 pixel) weights, over a grey background.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// How one preview column (or row) covers the source, in 1/16 pixel.
struct PreviewSpan {
    int first = 0;        // first source column (row)
    int firstWeight = 0;  // weight of that first one
    int span = 0;         // total weight
    // Source columns (rows) the span touches.
    int Count() const { return 1 + (span - firstWeight + 15) / 16; }
};

// Spans of `preview` pixels over `source` pixels: pixel i covers the sixteenths
// i*16*source/preview .. (i+1)*16*source/preview.
void BuildPreviewSpans(std::vector<PreviewSpan>& spans, int preview, int source);

// The background behind transparent pixels: grey `first` where ((x ^ y) & mask) == 0 at
// logical source (x, y), else `second`; mask 0 is flat.
struct PreviewBackground {
    int first = 102;
    int second = 51;
    int mask = 8;
    int GreyAt(int x, int y) const { return ((x ^ y) & mask) == 0 ? first : second; }
};

// The background of a "BackgroundPattern" style (clamped to 0..5).
PreviewBackground PreviewBackgroundForStyle(int style);

// Preview pixel over the source block whose top-left pixel is at `topLeft` (the next row
// down `rowStep` pixels on), the block's logical top-left at (x0, y0). Per source pixel of alpha a,
// channel c, grey g and weight wx*wy:
//   a = 255: c*255*wx*wy;  0 < a < 255: (g*(255-a) + c*a)*wx*wy;  a = 0: g*255*wx*wy;
// each channel = sum / (spanx*spany*255) in 64 bits; the result is opaque.
uint32_t PreviewPixel(const uint32_t* topLeft, ptrdiff_t rowStep, const PreviewSpan& col,
                      const PreviewSpan& row, int x0, int y0, const PreviewBackground& bg);

// The same for a run of preview pixels of one preview row, as the sums of
// wx * (sum over the rows of wy * (g*(255-a) + c*a)): the three alpha cases of the pixel
// formula are that one expression. `topLeft` is the source pixel at logical (sx0, sy0), the
// first column of cols[0] in the first row of `row`; cols hold the run's column spans.
void PreviewRun(const uint32_t* topLeft, ptrdiff_t rowStep, const PreviewSpan* cols, int count,
                const PreviewSpan& row, int sx0, int sy0, const PreviewBackground& bg,
                uint32_t* out);
