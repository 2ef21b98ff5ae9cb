// Row kernels of the transitions. Preconditions: rows do not overlap; n >= 0.
#pragma once

#include <cstdint>
#include <cstring>

using DWORD = uint32_t;

inline void CopyPixelRow(DWORD* dst, const DWORD* src, int n) {
    std::memcpy(dst, src, static_cast<size_t>(n) * sizeof(DWORD));
}

inline void ClearPixelRow(DWORD* dst, int n) {
    std::memset(dst, 0, static_cast<size_t>(n) * sizeof(DWORD));
}

// Fade in: dst = src with alpha' = alpha x level / 255; a pixel of alpha 0 is written as 0.
// At level 255 every pixel is copied unchanged.
inline void FadeInRow(DWORD* dst, const DWORD* src, int n, int level) {
    for (int x = 0; x < n; ++x) {
        const DWORD p = src[x];
        const DWORD a = p >> 24;
        dst[x] = a == 0 ? 0 : (p & 0x00FFFFFFu) | ((a * static_cast<DWORD>(level) / 255) << 24);
    }
}

// Fade out: for each held pixel with alpha != 0, dst = held with
// alpha' = trunc(alpha x remaining / 255), remaining = max(255 - value, 0); others untouched.
inline void FadeOutRow(DWORD* dst, const DWORD* held, int n, double remaining) {
    for (int x = 0; x < n; ++x) {
        const DWORD p = held[x];
        const DWORD a = p >> 24;
        if (a == 0) continue;
        const DWORD na = static_cast<DWORD>(a * remaining / 255.0);
        dst[x] = (p & 0x00FFFFFFu) | (na << 24);
    }
}
