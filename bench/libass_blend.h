// What libass leaves to its caller: compositing each of its images (a coverage bitmap and
// one colour) onto the ARGB frame. The same arithmetic twice: a scalar reference and a
// vector form (AVX2 where the processor has it), bit-exact with it, so that the comparison
// with the program's vectorised painting is not against a scalar loop.
#pragma once

#include <ass/ass.h>

#include <immintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace bench {

// Per channel, in 1/255: a = coverage x opacity / 255, dst = (dst x (255 - a) + colour x a)
// / 255 (both divisions truncating); a touched pixel becomes opaque, an untouched one stays.
// Preconditions: dst is width x height pixels; the image may lie partly outside it.
inline void BlendAssImageScalar(const ASS_Image& img, uint32_t* frame, int width, int height) {
    const uint32_t c = img.color;
    const int opacity = 255 - static_cast<int>(c & 0xFF);
    const int r = (c >> 24) & 0xFF, g = (c >> 16) & 0xFF, b = (c >> 8) & 0xFF;
    for (int y = 0; y < img.h; ++y) {
        const int fy = img.dst_y + y;
        if (fy < 0 || fy >= height) continue;
        const unsigned char* src = img.bitmap + static_cast<ptrdiff_t>(y) * img.stride;
        uint32_t* dst = frame + static_cast<ptrdiff_t>(fy) * width;
        for (int x = 0; x < img.w; ++x) {
            const int fx = img.dst_x + x;
            if (src[x] == 0 || fx < 0 || fx >= width) continue;
            const int a = src[x] * opacity / 255;
            const uint32_t d = dst[fx];
            const int dr = (d >> 16) & 0xFF, dg = (d >> 8) & 0xFF, db = d & 0xFF;
            dst[fx] = 0xFF000000u | static_cast<uint32_t>((dr * (255 - a) + r * a) / 255) << 16 |
                      static_cast<uint32_t>((dg * (255 - a) + g * a) / 255) << 8 |
                      static_cast<uint32_t>((db * (255 - a) + b * a) / 255);
        }
    }
}

namespace libass_blend {

// x / 255 truncated per 16-bit lane, exact for 0 <= x <= 65025: (x + 1 + (x >> 8)) >> 8.
__attribute__((target("avx2"), always_inline)) inline __m256i Div255(__m256i x) {
    const __m256i one = _mm256_set1_epi16(1);
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(x, one), _mm256_srli_epi16(x, 8)),
                             8);
}

// Four pixels in sixteen 16-bit lanes (B, G, R, A each) under the coverage spread over them.
__attribute__((target("avx2"), always_inline)) inline __m256i BlendLanes(__m256i d, __m256i s,
                                                                         __m256i colour,
                                                                         __m256i opacity) {
    const __m256i k255 = _mm256_set1_epi16(255);
    const __m256i a = Div255(_mm256_mullo_epi16(s, opacity));
    const __m256i out = Div255(_mm256_add_epi16(_mm256_mullo_epi16(d, _mm256_sub_epi16(k255, a)),
                                                _mm256_mullo_epi16(colour, a)));
    // Alpha lanes: opaque where touched, as they were elsewhere; untouched pixels keep their
    // colour bytes too ((d x 255) / 255 == d).
    const __m256i alphaLanes = _mm256_set1_epi64x(static_cast<long long>(0xFFFF000000000000ull));
    const __m256i touched = _mm256_cmpgt_epi16(s, _mm256_setzero_si256());
    const __m256i alpha = _mm256_blendv_epi8(d, k255, touched);
    return _mm256_blendv_epi8(out, alpha, alphaLanes);
}

// Eight pixels a step; a step without coverage is passed over.
__attribute__((target("avx2"))) inline void BlendRowAvx2(uint32_t* dst, const uint8_t* cov,
                                                         int n, uint32_t bgr, uint16_t opacity) {
    const __m256i colour = _mm256_cvtepu8_epi16(
        _mm_set1_epi32(static_cast<int>(0xFF000000u | (bgr & 0xFFFFFFu))));
    const __m256i op = _mm256_set1_epi16(static_cast<short>(opacity));
    const __m128i spread = _mm_setr_epi8(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3);
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        uint64_t c;
        std::memcpy(&c, cov + x, 8);
        if (c == 0) continue;
        const __m128i c4 = _mm_cvtsi64_si128(static_cast<long long>(c));
        const __m256i sLow = _mm256_cvtepu8_epi16(_mm_shuffle_epi8(c4, spread));
        const __m256i sHigh = _mm256_cvtepu8_epi16(_mm_shuffle_epi8(_mm_srli_si128(c4, 4), spread));
        const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + x));
        const __m256i dLow = _mm256_cvtepu8_epi16(_mm256_castsi256_si128(pixels));
        const __m256i dHigh = _mm256_cvtepu8_epi16(_mm256_extracti128_si256(pixels, 1));
        const __m256i low = BlendLanes(dLow, sLow, colour, op);
        const __m256i high = BlendLanes(dHigh, sHigh, colour, op);
        // packus works within 128-bit halves: put the quarters back in order.
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(low, high), 0xD8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + x), packed);
    }
    if (x < n) {
        uint32_t pixels[8] = {};
        uint8_t c[8] = {};
        std::memcpy(pixels, dst + x, static_cast<size_t>(n - x) * 4);
        std::memcpy(c, cov + x, static_cast<size_t>(n - x));
        BlendRowAvx2(pixels, c, 8, bgr, opacity);
        std::memcpy(dst + x, pixels, static_cast<size_t>(n - x) * 4);
    }
}

}  // namespace libass_blend

// The same result as BlendAssImageScalar, eight pixels a step with AVX2 (the scalar loop
// where the processor has no AVX2).
inline void BlendAssImageVector(const ASS_Image& img, uint32_t* frame, int width, int height) {
    static const bool avx2 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    if (!avx2) return BlendAssImageScalar(img, frame, width, height);
    const uint32_t c = img.color;
    const uint16_t opacity = static_cast<uint16_t>(255 - (c & 0xFF));
    const uint32_t bgr = c >> 8;  // 0x00RRGGBB
    const int x0 = std::max(0, -img.dst_x), x1 = std::min(img.w, width - img.dst_x);
    if (x1 <= x0) return;
    for (int y = 0; y < img.h; ++y) {
        const int fy = img.dst_y + y;
        if (fy < 0 || fy >= height) continue;
        const unsigned char* src = img.bitmap + static_cast<ptrdiff_t>(y) * img.stride;
        uint32_t* dst = frame + static_cast<ptrdiff_t>(fy) * width + img.dst_x;
        libass_blend::BlendRowAvx2(dst + x0, src + x0, x1 - x0, bgr, opacity);
    }
}

}  // namespace bench
