// One fill: flat colour, two-colour gradient or tiled picture. The 272-byte layout is also
// the clipboard and drag-and-drop record of a fill, so it is exact.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

struct ColorSet {
    static constexpr size_t kPathSize = 260;
    static constexpr size_t kRecordSize = 272;

    uint32_t color1 = 0;        // 0xAARRGGBB
    uint32_t color2 = 0;        // equal to color1 for a flat colour
    char path[kPathSize] = {};  // NUL-terminated; empty = no texture
    int32_t angle = 0;          // gradient angle in degrees

    bool HasTexture() const { return path[0] != '\0'; }
    bool IsFlat() const { return !HasTexture() && color1 == color2; }
    bool IsGradient() const { return !HasTexture() && color1 != color2; }

    std::string_view GetPath() const;
    // False (path unchanged) when the path does not fit with its terminator.
    bool SetPath(std::string_view p);

    // Colours, angle and the path up to its terminator.
    bool IsEqual(const ColorSet& other) const;

    std::vector<uint8_t> ToBytes() const;
    // Reads a record of at least 272 bytes (clipboard blocks may be longer); the path is
    // terminated whatever the bytes say. False when the block is too short.
    bool FromBytes(std::span<const uint8_t> bytes);
};
static_assert(sizeof(ColorSet) == ColorSet::kRecordSize);
static_assert(offsetof(ColorSet, path) == 8);
static_assert(offsetof(ColorSet, angle) == 268);
