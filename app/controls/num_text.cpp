/*
 * Converts between text and a fixed-point int32 value in 64-bit arithmetic, with magnitudes capped
 * one above the int32 maximum while parsing so a sign can still be applied. Formatting emits
 * digits from the right.
 */
#include "app/controls/num_text.h"

#include <algorithm>
#include <limits>

namespace {

// "-2147483648" at scale 1 negates to exactly the int32 minimum, while larger positive text clamps
// to the maximum.
constexpr int64_t kLargest = int64_t{std::numeric_limits<int32_t>::max()} + 1;

int64_t Saturate(int64_t v) {
    return std::min(v, kLargest);  // beyond any 32-bit range: stays there, never wraps
}

}  // namespace

std::optional<int32_t> NumTextToValue(std::string_view text, int32_t scale) {
    if (text.empty() || scale <= 0) return std::nullopt;
    int64_t v = 0;
    bool negative = false, point = false;
    // With scale 100, "1.25" reads 1 and becomes 100 at the point, then adds 2 x 10 and 5 x 1 for
    // 125; a third decimal would bring place to 0.
    int64_t place = scale;  // the weight of the next decimal digit, times 10
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A lone sign or a lone point reads as 0.
        if ((c == '+' || c == '-') && i == 0) {
            negative = c == '-';
        } else if (c == '.' && !point) {
            point = true;
            v = Saturate(v * scale);
        } else if (c >= '0' && c <= '9') {
            const int d = c - '0';
            if (!point) {
                v = Saturate(v * 10 + d);
            } else {
                place /= 10;
                if (place == 0) return std::nullopt;  // more decimals than the scale holds
                v = Saturate(v + d * place);
            }
        } else {
            return std::nullopt;
        }
    }
    // Without a point, "3" at scale 100 becomes 300.
    if (!point) v = Saturate(v * scale);
    const int64_t result = negative ? -v : v;
    return static_cast<int32_t>(std::clamp<int64_t>(result, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

std::string NumValueToText(int32_t value, int32_t scale) {
    int decimals = 0;
    for (int32_t s = scale; s >= 10; s /= 10) ++decimals;
    uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    std::string digits;
    int written = 0;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
        ++written;
        if (written == decimals) digits.insert(digits.begin(), '.');
    } while (magnitude > 0 || written < decimals || (decimals > 0 && written == decimals));
    if (value < 0) digits.insert(digits.begin(), '-');
    return digits;
}

int64_t NumDragValue(int32_t start, int dx, int dy, bool moved) {
    if (!moved) return start;
    // Division truncates toward zero: dx 7 and dy -3 give 5 units. Screen y grows downward, so
    // moving up adds.
    return int64_t{start} + (dx - dy) / 2;
}
