// Transparency in percent as the operator sees it, and the alpha byte it stands for, in
// integer arithmetic: 0 % is alpha 255, 50 % is alpha 128, 100 % is alpha 0.
#pragma once

#include <algorithm>
#include <cstdint>

constexpr int TransparencyFromAlpha(uint32_t alpha) {
    return 100 - (static_cast<int>(alpha & 0xFF) * 100 + 127) / 255;
}

constexpr uint32_t AlphaFromTransparency(int percent) {
    return static_cast<uint32_t>((25550 - std::clamp(percent, 0, 100) * 255) / 100);
}
