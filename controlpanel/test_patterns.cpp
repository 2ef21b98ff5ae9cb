/*
 * Paints the computed test patterns into a PatternMemory and locates the colour-bar picture files.
 * All painting goes through FillPatternRect and PutLine, which clip rows and columns to the
 * memory. DrawComputedPattern first cuts the requested size to the memory, then chooses the
 * pattern by its TestPattern number; an unknown number clears the area to 0.
 */
#include "controlpanel/test_patterns.h"

#include <algorithm>
#include <cstdlib>

#include "platform/paths.h"

void FillPatternRect(const PatternMemory& m, int x, int y, int w, int h, uint32_t colour) {
    // Negative x or y start the fill at 0, and the right and bottom edges are cut at the pitch and
    // the line count.
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, m.pitch), y1 = std::min(y + h, m.lines);
    for (int row = y0; row < y1; ++row) std::fill(m.pixels + static_cast<size_t>(row) * m.pitch + x0,
                                                  m.pixels + static_cast<size_t>(row) * m.pitch + x1, colour);
}

std::vector<uint32_t> RampLine(int w, uint32_t (*colour)(int v)) {
    std::vector<uint32_t> line(std::max(w, 0));
    // step is the width of one level in pixels: with w = 720, step is 2.8125, and x = 719 gives
    // 255.6, truncated to 255; the min keeps the level at 255 or below.
    const double step = w / 256.0;
    for (int x = 0; x < w; ++x) line[x] = colour(std::min(255, static_cast<int>(x / step)));
    return line;
}

namespace {

uint32_t Grey(int v) { return 0xFF000000u | v << 16 | v << 8 | v; }
uint32_t Red(int v) { return 0xFF000000u | v << 16; }
uint32_t Green(int v) { return 0xFF000000u | v << 8; }
uint32_t Blue(int v) { return 0xFF000000u | v; }
// Alpha ramps only the top byte over white, while the other ramps keep alpha at 0xFF and ramp a
// colour.
uint32_t Alpha(int v) { return 0x00FFFFFFu | static_cast<uint32_t>(v) << 24; }

void PutLine(const PatternMemory& m, int y, const std::vector<uint32_t>& line) {
    if (y < 0 || y >= m.lines) return;
    // Lines longer than the pitch are cut, and rows outside the memory are skipped.
    std::copy_n(line.begin(), std::min<size_t>(line.size(), m.pitch), m.pixels + static_cast<size_t>(y) * m.pitch);
}

void Bars(const PatternMemory& m, int w, int h, const uint32_t (&colours)[8], int barHeight) {
    // Bar i starts at i * w / 8 and is w / 8 wide; with w = 720 each bar is 90 pixels.
    for (int i = 0; i < 8; ++i) FillPatternRect(m, i * w / 8, 0, w / 8, barHeight, colours[i]);
}

// Red, yellow, green, cyan, blue, magenta and back to red across the line.
std::vector<uint32_t> HueLine(int w) {
    std::vector<uint32_t> p(std::max(w, 0), 0xFF000000u);
    const int sixth = w / 6, third = w / 3;
    for (int s = 0; s < third && sixth > 0; ++s) {
        // c rises 255 * s / sixth over the first sixth, then stays 255 for the second. Each
        // channel gets a rising run and a mirrored falling run, so with w = 720 red is full on
        // 0..119 and 600..719, green on 120..359 and blue on 360..599. The sixth > 0 test leaves
        // the line black when w is below 6.
        const uint32_t c = s < sixth ? static_cast<uint32_t>(255 * s / sixth) : 255u;
        auto add = [&](int at, int shift) {
            if (at >= 0 && at < w) p[at] |= c << shift;
        };
        add(2 * w / 3 + s, 16), add(third - 1 - s, 16);
        add(s, 8), add(2 * w / 3 - 1 - s, 8);
        add(third + s, 0), add(w - 1 - s, 0);
    }
    return p;
}

}  // namespace

void DrawComputedPattern(const PatternMemory& m, int w, int h, int pattern) {
    // Cutting the size to the memory keeps a display larger than the memory from writing past it.
    w = std::min(w, m.pitch);
    h = std::min(h, m.lines);
    if (w <= 0 || h <= 0) return;
    static const uint32_t k75[8] = {0xFFC0C0C0, 0xFFC0C000, 0xFF00C0C0, 0xFF00C000,
                                    0xFFC000C0, 0xFFC00000, 0xFF0000C0, 0xFF000000};
    static const uint32_t k100[8] = {0xFFFFFFFF, 0xFFFFFF00, 0xFF00FFFF, 0xFF00FF00,
                                     0xFFFF00FF, 0xFFFF0000, 0xFF0000FF, 0xFF000000};
    static const uint32_t k100_75[8] = {0xFFFFFFFF, 0xFFC0C000, 0xFF00C0C0, 0xFF00C000,
                                        0xFFC000C0, 0xFFC00000, 0xFF0000C0, 0xFF000000};
    switch (pattern) {
        case kPattern75Bars:
            // The 75% bars take the top four fifths; the strip below is white on the left half and
            // black on the right. With h = 486 the bars are 388 lines high and the strip 98.
            Bars(m, w, h, k75, 4 * h / 5);
            FillPatternRect(m, 0, 4 * h / 5, w / 2, h - 4 * h / 5, 0xFFFFFFFF);
            FillPatternRect(m, w / 2, 4 * h / 5, w - w / 2, h - 4 * h / 5, 0xFF000000);
            return;
        case kPattern100Bars:
            return Bars(m, w, h, k100, h);
        case kPattern100_75Bars:
            return Bars(m, w, h, k100_75, h);
        case kPatternWhite:
        case kPatternRed:
        case kPatternGreen:
        case kPatternBlue:
        case kPatternAlpha: {
            uint32_t (*const colours[])(int) = {Grey, Red, Green, Blue, Alpha};
            // The five ramp patterns are numbered 5 to 9, so pattern - kPatternWhite indexes Grey,
            // Red, Green, Blue and Alpha in that order.
            const std::vector<uint32_t> line = RampLine(w, colours[pattern - kPatternWhite]);
            for (int y = 0; y < h; ++y) PutLine(m, y, line);
            return;
        }
        case kPatternRainbow: {
            const std::vector<uint32_t> p = HueLine(w);
            const int band = h / 10, top = h - 4 * band;
            std::vector<uint32_t> line(w);
            for (int j = 0; j < top; ++j) {
                // Line j shows the hue line rotated left by j: pixel x = P[(x + j) mod w].
                for (int x = 0; x < w; ++x) line[x] = p[(x + j) % w];
                PutLine(m, j, line);
            }
            uint32_t (*const ramps[])(int) = {Red, Green, Blue, Alpha};
            for (int r = 0; r < 4; ++r) {
                const std::vector<uint32_t> ramp = RampLine(w, ramps[r]);
                for (int y = top + r * band; y < top + (r + 1) * band; ++y) PutLine(m, y, ramp);
            }
            return;
        }
        case kPatternKeyBands: {
            FillPatternRect(m, 0, 0, w, h, 0);
            FillPatternRect(m, 0, 0, w / 6, h, 0xFF000000);
            FillPatternRect(m, 5 * w / 12, 0, w / 6, h, 0xFFFFFFFF);
            FillPatternRect(m, 10 * w / 12, 0, w / 6, h, 0xFFFFFFFF);
            const int sixth = w / 6;
            // With w = 720 the columns are: opaque black 0..119, alpha rising over white 120..239,
            // zero 240..299, opaque white 300..419, zero 420..479, a second rising ramp 480..599
            // and opaque white 600..719.
            for (int i = 0; i < sixth; ++i) {
                const uint32_t c = 0x00FFFFFFu | static_cast<uint32_t>(255 * i / sixth) << 24;
                FillPatternRect(m, sixth + i, 0, 1, h, c);
                FillPatternRect(m, 2 * w / 3 + i, 0, 1, h, c);
            }
            return;
        }
        case kPatternKeyAdjust: {
            FillPatternRect(m, 0, 0, w, h, 0);
            // edge(i) divides a span that starts at 2w/15 and is 22w/30 wide into 256 steps; with
            // w = 720, edge(0) = 96 and edge(255) = 621, so each of the 255 steps is 2 or 3 pixels
            // wide.
            auto edge = [w](int i) { return 2 * w / 15 + (22 * w / 30 * i) / 256; };
            for (int i = 1; i <= 255; ++i) {
                const int x = edge(i - 1), cw = edge(i) - x;
                const uint32_t a = static_cast<uint32_t>(i) << 24, b = static_cast<uint32_t>(255 - i) << 24;
                // There are four bands, each 2h/15 high with a gap of h/15 between them: alpha
                // rising over white, alpha falling over white, alpha rising over black and alpha
                // falling over black.
                FillPatternRect(m, x, 2 * h / 15, cw, 2 * h / 15, a | 0xFFFFFF);
                FillPatternRect(m, x, 5 * h / 15, cw, 2 * h / 15, b | 0xFFFFFF);
                FillPatternRect(m, x, 8 * h / 15, cw, 2 * h / 15, a);
                FillPatternRect(m, x, 11 * h / 15, cw, 2 * h / 15, b);
            }
            return;
        }
        default:
            FillPatternRect(m, 0, 0, w, h, 0);
            return;
    }
}

int PatternOfItem(int item, bool with100_75) {
    // Without the 100/75 entry, rows from 3 on move up one pattern: row 3 gives pattern 4 and row
    // 10 gives 11.
    return with100_75 || item < kPattern100_75Bars ? item : item + 1;
}

void CopyPatternPicture(const PatternMemory& m, int displayW, int displayH, std::span<const uint32_t> picture,
                        int width, int height) {
    const int w = std::min({width, displayW, m.pitch});
    const int h = std::min({height, displayH, m.lines});
    // The buffer must hold the whole width * height picture even though only the clipped part is
    // copied; a shorter buffer draws nothing.
    if (w <= 0 || h <= 0 || picture.size() < static_cast<size_t>(width) * height) return;
    for (int y = 0; y < h; ++y)
        std::copy_n(picture.begin() + static_cast<ptrdiff_t>(y) * width, w, m.pixels + static_cast<size_t>(y) * m.pitch);
}

std::filesystem::path PatternBitmapPath(const std::filesystem::path& folder, int pattern, bool pal) {
    static const char* const kNames[] = {"OrvanePattern75", "OrvanePattern100", "OrvanePattern100_75"};
    if (pattern < 1 || pattern > 3) return {};
    // Patterns outside 1 to 3 get an empty path, and the _PAL suffix gives each video standard its
    // own file.
    return folder / (std::string(kNames[pattern - 1]) + (pal ? "_PAL" : "") + ".bmp");
}

std::filesystem::path PatternFolder() {
    // A variable that is set but empty is ignored.
    if (const char* dir = std::getenv("TOVIK_PATTERN_DIR"); dir && *dir) return dir;
    return platform::WorkingHome() / "Patterns";
}
