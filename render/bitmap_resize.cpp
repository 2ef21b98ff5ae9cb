/*
 * Resizes a 0xAARRGGBB image in two separable passes that share one filter routine. BuildTaps
 * works out, for every output column and every output row, a clamped source range and integer
 * weights. The first pass filters each source row horizontally into an intermediate buffer of
 * dstWidth by srcHeight pixels. The second pass filters that buffer's columns vertically into the
 * result.
 */
#include "render/bitmap_resize.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

constexpr int kWeightBits = 14;
constexpr int kWeightOne = 1 << kWeightBits;

// The source samples and weights (summing to kWeightOne) of one output position.
struct Taps {
    int first = 0;
    std::vector<int> weights;
};

// centre maps an output pixel's centre into source coordinates. For srcSize 4 and dstSize 2, scale
// and support are 2, and d = 0 gives centre 0.5 with samples -1..2 of tent values 0.25, 0.75,
// 0.75, 0.25. Sample -1 folds onto index 0, giving w = 1.0, 0.75, 0.25 and weights 8192, 6144,
// 2048.
std::vector<Taps> BuildTaps(int srcSize, int dstSize) {
    const double scale = static_cast<double>(srcSize) / dstSize;
    const double support = std::max(1.0, scale);
    std::vector<Taps> taps(dstSize);
    for (int d = 0; d < dstSize; ++d) {
        const double centre = (d + 0.5) * scale - 0.5;
        const int lo = static_cast<int>(std::ceil(centre - support));
        const int hi = static_cast<int>(std::floor(centre + support));
        const int first = std::clamp(lo, 0, srcSize - 1);
        const int last = std::clamp(hi, 0, srcSize - 1);
        std::vector<double> w(last - first + 1, 0.0);
        double sum = 0;
        for (int s = lo; s <= hi; ++s) {
            const double v = std::max(0.0, 1.0 - std::abs(s - centre) / support);
            // Samples outside the source are clamped onto the border index, so their weight piles
            // up on the edge pixel.
            w[std::clamp(s, 0, srcSize - 1) - first] += v;
            sum += v;
        }
        Taps& t = taps[d];
        t.first = first;
        t.weights.resize(w.size());
        int total = 0;
        size_t largest = 0;
        for (size_t i = 0; i < w.size(); ++i) {
            // If sum were 0, every weight starts at 0 and the correction below puts all of
            // kWeightOne on the first tap.
            t.weights[i] = sum > 0 ? static_cast<int>(std::lround(w[i] / sum * kWeightOne)) : 0;
            total += t.weights[i];
            if (t.weights[i] > t.weights[largest]) largest = i;
        }
        // The weights now sum to exactly 16384, so a flat 200 comes out as (200 * 16384 + 8192) >>
        // 14 = 200.
        t.weights[largest] += kWeightOne - total;  // rounding rest, so flat areas stay flat
    }
    return taps;
}

// out = sum(w_i * channel_i) >> 14, rounded and clamped, per channel of a pixel.
uint32_t Filter(const uint32_t* p, std::ptrdiff_t step, const Taps& t) {
    int64_t acc[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < t.weights.size(); ++i) {
        const uint32_t c = p[(t.first + static_cast<std::ptrdiff_t>(i)) * step];
        for (int k = 0; k < 4; ++k) acc[k] += int64_t{t.weights[i]} * ((c >> (8 * k)) & 0xFF);
    }
    uint32_t out = 0;
    for (int k = 0; k < 4; ++k) {
        // Adding half of kWeightOne rounds to nearest before the shift, and the clamp keeps each
        // channel a byte.
        const int64_t v = std::clamp<int64_t>((acc[k] + kWeightOne / 2) >> kWeightBits, 0, 255);
        out |= static_cast<uint32_t>(v) << (8 * k);
    }
    return out;
}

}  // namespace

std::vector<uint32_t> ResizeArgb(const uint32_t* src, int srcWidth, int srcHeight, int dstWidth,
                                 int dstHeight) {
    const auto across = BuildTaps(srcWidth, dstWidth);
    const auto down = BuildTaps(srcHeight, dstHeight);
    std::vector<uint32_t> mid(static_cast<size_t>(dstWidth) * srcHeight);
    for (int y = 0; y < srcHeight; ++y)
        for (int x = 0; x < dstWidth; ++x)
            mid[static_cast<size_t>(y) * dstWidth + x] =
                Filter(src + static_cast<size_t>(y) * srcWidth, 1, across[x]);
    std::vector<uint32_t> out(static_cast<size_t>(dstWidth) * dstHeight);
    for (int y = 0; y < dstHeight; ++y)
        for (int x = 0; x < dstWidth; ++x)
            out[static_cast<size_t>(y) * dstWidth + x] = Filter(mid.data() + x, dstWidth, down[y]);
    return out;
}
