// Calibration pictures painted straight into board memory: bars, ramps, a rainbow and key
// patterns. Every write is clipped to the memory given (pitch x lines).
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

enum TestPattern {
    kPatternNone = 0,
    kPattern75Bars = 1,
    kPattern100Bars = 2,
    kPattern100_75Bars = 3,
    kPatternRainbow = 4,
    kPatternWhite = 5,
    kPatternRed = 6,
    kPatternGreen = 7,
    kPatternBlue = 8,
    kPatternAlpha = 9,
    kPatternKeyBands = 10,
    kPatternKeyAdjust = 11,
};

// Board memory: `lines` rows of `pitch` 32-bit pixels.
struct PatternMemory {
    uint32_t* pixels;
    int pitch;
    int lines;
};

void FillPatternRect(const PatternMemory& memory, int x, int y, int w, int h, uint32_t colour);
// Paints a computed pattern over w x h from the top left.
void DrawComputedPattern(const PatternMemory& memory, int w, int h, int pattern);
// One ramp line: v = x / (w / 256) in floating point, truncated (0 to 255).
std::vector<uint32_t> RampLine(int w, uint32_t (*colour)(int v));
// The combo items of a dialog that leaves out "100/75% Color Bars" map to patterns 0, 1, 2, 4...
int PatternOfItem(int item, bool with100_75);

// Copies `width` x `height` ARGB pixels (top row first) to the top left of the memory, clipped
// to the display size and the memory.
void CopyPatternPicture(const PatternMemory& memory, int displayW, int displayH, std::span<const uint32_t> picture,
                        int width, int height);
// The colour-bar picture file of a capture-board pattern (1 to 3), or an empty path.
std::filesystem::path PatternBitmapPath(const std::filesystem::path& folder, int pattern, bool pal);
// Where the colour-bar pictures are: TOVIK_PATTERN_DIR, else the working home's "Patterns".
std::filesystem::path PatternFolder();
