// The five built-in palettes of the colour pane: 256 colours each (0x00RRGGBB), shown as 64
// columns by 4 rows; entry i sits in column i % 64, row i / 64.
#pragma once

#include <array>
#include <cstdint>

constexpr int kPaletteCount = 5;
constexpr int kPaletteSize = 256;
constexpr int kPaletteColumns = 64;
constexpr int kPaletteRows = 4;

using Palette = std::array<uint32_t, kPaletteSize>;
extern const std::array<Palette, kPaletteCount> g_palettes;
