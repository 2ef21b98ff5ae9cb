#include "render/blur_kernel.h"

#include <algorithm>
#include <vector>

// Builds a kernel for the plain machine and for AVX2, chosen when the program starts.
// Not under ThreadSanitizer: the chooser runs while the loader relocates, before the
// sanitizer's runtime is up, and its instrumented entry crashes the program at start.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
#define TOVIK_KERNEL_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define TOVIK_KERNEL_CLONES
#endif

namespace blur {

void BoxBlurReference(const uint8_t* src, int srcStride, uint8_t* dst, int dstStride, int width,
                      int height, int r) {
    auto row = [&](int y) { return src + static_cast<intptr_t>(y) * srcStride; };
    // Column sums over rows y-r .. y+r; the row sum slides over columns x-r .. x+r.
    std::vector<int> column(width, 0);
    auto addRow = [&](int y, int sign) {
        const uint8_t* s = row(y);
        for (int x = 0; x < width; ++x) column[x] += sign * s[x];
    };
    for (int y = 0; y < std::min(r, height); ++y) addRow(y, 1);
    const int64_t divisor = static_cast<int64_t>(2 * r + 1) * (2 * r + 1);
    for (int y = 0; y < height; ++y) {
        if (y - r - 1 >= 0) addRow(y - r - 1, -1);
        if (y + r < height) addRow(y + r, 1);
        int64_t sum = 0;
        for (int x = 0; x < std::min(r, width); ++x) sum += column[x];
        uint8_t* d = dst + static_cast<intptr_t>(y) * dstStride;
        for (int x = 0; x < width; ++x) {
            if (x + r < width) sum += column[x + r];
            d[x] = static_cast<uint8_t>(std::min<int64_t>(sum / divisor, 255));
            if (x >= r) sum -= column[x - r];
        }
    }
}

namespace {

TOVIK_KERNEL_CLONES
void AddRow(uint32_t* column, const uint8_t* s, int width) {
    for (int x = 0; x < width; ++x) column[x] += s[x];
}

TOVIK_KERNEL_CLONES
void SubtractRow(uint32_t* column, const uint8_t* s, int width) {
    for (int x = 0; x < width; ++x) column[x] -= s[x];
}

// d[x] = (prefix[hi(x)] - prefix[lo(x)]) / divisor over the columns where both bounds are
// inside; n / divisor for n <= 255 divisor is n x (1/divisor) within 2^-44, and 2^-40 lifts
// exact quotients without reaching the next integer (1/divisor > 2^-40).
TOVIK_KERNEL_CLONES
void DivideSums(const uint64_t* upper, const uint64_t* lower, uint8_t* d, int n, double inverse) {
    for (int x = 0; x < n; ++x) {
        const double q = static_cast<double>(upper[x] - lower[x]) * inverse + 0x1p-40;
        d[x] = static_cast<uint8_t>(std::min(static_cast<uint32_t>(q), 255u));
    }
}

// The same for window sums below 2^24 from 32-bit prefixes (their differences are exact
// modulo 2^32): the float quotient of whole numbers below 2^24 truncates to n / divisor, as it
// is within n 2^-24 / divisor < 1 / divisor of it.
TOVIK_KERNEL_CLONES
void DivideSums(const uint32_t* upper, const uint32_t* lower, uint8_t* d, int n, float divisor) {
    for (int x = 0; x < n; ++x) {
        const float q = static_cast<float>(static_cast<int32_t>(upper[x] - lower[x])) / divisor;
        d[x] = static_cast<uint8_t>(std::min(static_cast<int32_t>(q), 255));
    }
}

// The row loop of BoxBlur with prefixes of type Sum divided through `scale`.
template <class Sum, class Scale>
void BoxBlurRows(const uint8_t* src, int srcStride, uint8_t* dst, int dstStride, int width,
                 int height, int r, Scale scale) {
    auto row = [&](int y) { return src + static_cast<intptr_t>(y) * srcStride; };
    std::vector<uint32_t> column(width, 0);
    // prefix[i] = column[0] + ... + column[i-1]; the row sum at x spans
    // [max(x-r, 0), min(x+r+1, width)). Padded so that both bounds index without clamping.
    std::vector<Sum> prefix(static_cast<size_t>(width) + 2 * static_cast<size_t>(r) + 2);
    Sum* p = prefix.data() + r;  // p[i] for i in [-r, width + r + 1]
    for (int y = 0; y < std::min(r, height); ++y) AddRow(column.data(), row(y), width);
    for (int y = 0; y < height; ++y) {
        if (y - r - 1 >= 0) SubtractRow(column.data(), row(y - r - 1), width);
        if (y + r < height) AddRow(column.data(), row(y + r), width);
        Sum running = 0;
        for (int i = -r; i <= 0; ++i) p[i] = 0;
        for (int x = 0; x < width; ++x) {
            running += column[x];
            p[x + 1] = running;
        }
        for (int i = width + 1; i <= width + r + 1; ++i) p[i] = running;
        DivideSums(p + r + 1, p - r, dst + static_cast<intptr_t>(y) * dstStride, width, scale);
    }
}

}  // namespace

void BoxBlur(const uint8_t* src, int srcStride, uint8_t* dst, int dstStride, int width,
             int height, int r) {
    const int64_t divisor = static_cast<int64_t>(2 * r + 1) * (2 * r + 1);
    // Beyond 2^39 the reciprocal is not exact enough; such radii never come from a page.
    if (divisor >= (int64_t{1} << 39) || width <= 0 || height <= 0) {
        BoxBlurReference(src, srcStride, dst, dstStride, width, height, r);
        return;
    }
    // Window sums below 2^24 (r up to 127) take 32-bit prefixes and a float division.
    if (255 * divisor < (int64_t{1} << 24))
        BoxBlurRows<uint32_t>(src, srcStride, dst, dstStride, width, height, r,
                              static_cast<float>(divisor));
    else
        BoxBlurRows<uint64_t>(src, srcStride, dst, dstStride, width, height, r,
                              1.0 / static_cast<double>(divisor));
}

}  // namespace blur
