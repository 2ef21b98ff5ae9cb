/*
 * Builds the five palettes once, during static initialisation, from hue circles and linear ramps,
 * with every colour quantised to five bits per channel. Build lays the pieces of each row side by
 * side into 64 columns. The shared vectors are defined earlier in this file than g_palettes, so
 * they are initialised before it reads them.
 */
#include "app/attributes/palettes.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace {

// A channel to five bits and back (v x 8 + v / 4, so 31 gives 0xFF).
uint32_t Widen5(int c) {
    // Rounds to the nearest five-bit level and widens it back: 255 gives 31 and then 248 + 7 =
    // 255, and 128 gives 16 and then 128 + 4 = 132.
    const int v = (std::clamp(c, 0, 255) * 31 + 127) / 255;
    return static_cast<uint32_t>(v * 8 + v / 4);
}

uint32_t Rgb(int r, int g, int b) {
    return Widen5(r) << 16 | Widen5(g) << 8 | Widen5(b);
}

int Channel(uint32_t c, int shift) {
    return static_cast<int>(c >> shift & 0xFF);
}

// n colours evenly through the stops, first and last stop included.
std::vector<uint32_t> Ramp(std::initializer_list<uint32_t> stops, int n) {
    const std::vector<uint32_t> s(stops);
    std::vector<uint32_t> out;
    for (int i = 0; i < n; ++i) {
        // The stops are spread evenly over the n outputs; n == 1 avoids dividing by zero.
        const double pos = n == 1 ? 0 : double(i) * double(s.size() - 1) / (n - 1);
        // k is capped at the last pair, so the final colour uses that pair with t = 1; with 3
        // stops and n = 32, i = 31 gives pos 2, k 1 and t 1, which is exactly the last stop.
        const size_t k = std::min(static_cast<size_t>(pos), s.size() - 2);
        const double t = pos - double(k);
        auto mix = [&](int shift) {
            return int(std::lround(Channel(s[k], shift) * (1 - t) + Channel(s[k + 1], shift) * t));
        };
        out.push_back(Rgb(mix(16), mix(8), mix(0)));
    }
    return out;
}

// n hues from red over yellow, green, cyan and blue to magenta at a saturation and value.
std::vector<uint32_t> HueCircle(int n, double saturation, double value) {
    std::vector<uint32_t> out;
    for (int i = 0; i < n; ++i) {
        // h runs from 0 to 5 in sixths of the circle, so hues span 0 to 300 degrees and stop at
        // magenta before reaching red again.
        const double h = 300.0 * i / (n - 1) / 60.0;
        // The cap keeps h = 5 in sector 5 with f = 0; at full saturation that is (v, p, v), which
        // is magenta.
        const int sector = std::min(static_cast<int>(h), 5);
        const double f = h - sector;
        // These are the usual HSV terms: p is the floor, and q and t fall and rise across the
        // sector.
        const double v = 255 * value, p = v * (1 - saturation), q = v * (1 - saturation * f),
                     t = v * (1 - saturation * (1 - f));
        const double rgb[6][3] = {{v, t, p}, {q, v, p}, {p, v, t},
                                  {p, q, v}, {t, p, v}, {v, p, q}};
        out.push_back(Rgb(int(std::lround(rgb[sector][0])), int(std::lround(rgb[sector][1])),
                          int(std::lround(rgb[sector][2]))));
    }
    return out;
}

using Pieces = std::initializer_list<std::vector<uint32_t>>;

// The array starts zeroed, so a row whose pieces hold fewer than 64 colours ends in black entries.
Palette Build(std::initializer_list<Pieces> rows) {
    Palette p{};
    int i = 0;
    for (const Pieces& row : rows) {
        int col = 0;
        for (const auto& piece : row)
            for (uint32_t c : piece)
                if (col < kPaletteColumns) p[static_cast<size_t>(i + col++)] = c;
        i += kPaletteColumns;
    }
    return p;
}

// These shared pieces appear in more than one palette.
const std::vector<uint32_t> kBright = HueCircle(32, 1.0, 1.0);
const std::vector<uint32_t> kPastels = HueCircle(32, 0.22, 1.0);
const std::vector<uint32_t> kGreys = Ramp({0xFFFFFF, 0x000000}, 16);
const std::vector<uint32_t> kBrowns = Ramp({0xE7C6B5, 0x634200}, 16);
const std::vector<uint32_t> kBlues = Ramp({0x18087B, 0x0000FF, 0xF7F7FF}, 32);
const std::vector<uint32_t> kTealYellow = Ramp({0x004242, 0x00A5A5, 0xFFFF00}, 32);
const Pieces kRedsGreens = {Ramp({0x7B0000, 0xFF0800}, 16), Ramp({0xFF0800, 0xFFEFEF}, 16),
                            Ramp({0x007B00, 0x08FF18}, 16), Ramp({0x08FF18, 0xFFFFEF}, 16)};

}  // namespace

// Each palette has four rows of 64; the last row of the first palette is 32 + 10 + 11 + 10 + 1
// colours, with a single black entry at the end.
const std::array<Palette, kPaletteCount> g_palettes = {
    Build({{kBright, HueCircle(32, 1.0, 0.61)},
           {kPastels, kGreys, kBrowns},
           kRedsGreens,
           {kBlues, Ramp({0x004A4A, 0x00F7FF}, 10), Ramp({0x422939, 0xFF00B5}, 11),
            Ramp({0x525200, 0xFFFF00}, 10), {0x000000}}}),
    Build({{Ramp({0xFF0000, 0x10E700}, 32), Ramp({0x10E700, 0x0000FF}, 32)},
           {Ramp({0x00FFFF, 0xFF00FF}, 32), Ramp({0xFF00FF, 0xFFFF00}, 32)},
           {Ramp({0xFF0000, 0x000000}, 32), Ramp({0x000000, 0x00FF00}, 32)},
           {Ramp({0x0000FF, 0x000000}, 32), Ramp({0x000000, 0xFFFFFF}, 32)}}),
    Build({{HueCircle(32, 1.0, 0.97),
            Ramp({0x5A3118, 0x5A5200, 0x105A10, 0x004A52, 0x10217B, 0x4A107B}, 32)},
           {kPastels, kGreys, Ramp({0x420000, 0xA51010}, 16)},
           {Ramp({0xFFFF00, 0xC68C29, 0x9C4A31, 0xFF00FF}, 32), Ramp({0x003100, 0x31C631}, 16),
            Ramp({0x00FF00, 0xFFFFFF}, 16)},
           {kBlues, kTealYellow}}),
    Build({{kBright, HueCircle(32, 1.0, 0.6)},
           {Ramp({0xFF0080, 0xFFE0F0}, 32), Ramp({0xFFFFFF, 0x6B3100}, 32)},
           {Ramp({0x520000, 0xFF0000, 0xFFEFEF}, 32), Ramp({0x004200, 0x00FF00, 0xEFFFEF}, 32)},
           {Ramp({0x000052, 0x0000FF, 0xEFEFFF}, 32), kTealYellow}}),
    Build({{kBright, Ramp({0x006B73, 0xBDEFF7}, 11), Ramp({0x4A5A00, 0xB5CE42}, 10),
            Ramp({0x000000, 0x7B00A5}, 11)},
           {Ramp({0xFF3A4A, 0xFF8C00}, 8), HueCircle(24, 0.22, 1.0), Ramp({0xFFFFFF, 0xFF9C00}, 8),
            Ramp({0xE7E7E7, 0x393939}, 8), kBrowns},
           kRedsGreens,
           {Ramp({0x000000, 0x0000FF, 0xE7DEF7}, 32), Ramp({0x8000FF, 0x00FFFF}, 8),
            Ramp({0x800080, 0xFF80C0, 0xFFFFFF}, 16), Ramp({0xFFFF80, 0xC0A000}, 8)}}),
};
