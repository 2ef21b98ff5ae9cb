// Fixed-point numbers as the numeric edit shows them: a value in units of 1 / scale
// (scale 1, 10, 100 ...) read from and written as text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The value of the text, nothing when it does not read: an empty text, a sign that is not
// first, a second point, a digit beyond the scale's decimal places or any other character.
// Numbers too large for 32 bits come out as the nearest 32-bit value.
std::optional<int32_t> NumTextToValue(std::string_view text, int32_t scale);
// The text of a value: its digits with the point after log10(scale) of them and at least
// one digit before it, a leading "-" when negative.
std::string NumValueToText(int32_t value, int32_t scale);
// The value a drag gives: the start value plus one unit per two pixels right or up, once
// the pointer has moved more than 4 pixels from the start.
int64_t NumDragValue(int32_t start, int dx, int dy, bool moved);
