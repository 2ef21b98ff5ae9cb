// The colour operators divide through a reciprocal; they must give the quotients of plain
// integer division, for every sum they can meet and over tables of colours and coverages.
#include <gtest/gtest.h>

#include <random>

#include "render/argb_color.h"

namespace {

// The operators' formulas written out with plain division.
DWORD Mix(DWORD a, unsigned wa, DWORD b, unsigned wb, unsigned alpha) {
    // A per-channel weighted average with the alpha given as an argument; s must not be zero, and
    // each caller returns early before that can happen.
    const unsigned s = wa + wb;
    return PackArgb(alpha, (RedOf(a) * wa + RedOf(b) * wb) / s,
                    (GreenOf(a) * wa + GreenOf(b) * wb) / s, (BlueOf(a) * wa + BlueOf(b) * wb) / s);
}

// op scales the source alpha, so c runs from 0 to 65025. Transparent source or op <= 0 keeps dst;
// an opaque source at full op gives src; a transparent dst takes the source colour with alpha c /
// 255, so as 128 at op 255 gives 32640 / 255 = 128.
DWORD PlainAlphaOver(DWORD src, DWORD dst, int op) {
    const unsigned as = AlphaOf(src);
    if (op <= 0 || as == 0) return dst;
    if (op >= 255 && as == 255) return src;
    const unsigned c = as * static_cast<unsigned>(std::min(op, 255));
    const unsigned ad = AlphaOf(dst);
    if (ad == 0) return (src & 0x00FFFFFFu) | ((c / 255) << 24);
    // dst is weighted by what the source leaves over, (65025 - c), scaled by its own alpha.
    const unsigned d = (65025 - c) * ad / 255;
    return Mix(src, c, dst, d, ad + (255 - ad) * (c / 255) / 255);
}

// Same shape as PlainAlphaOver but divides by 256 through shifts, measuring against 0xFF00: as 255
// at m 128 gives f = 32640 and an alpha of 32640 >> 8 = 127.
DWORD PlainMaskOver(DWORD s, DWORD dst, int m) {
    if (m <= 0) return dst;
    const unsigned as = AlphaOf(s);
    if (m >= 255 && as == 255) return s;
    const unsigned f = as * static_cast<unsigned>(std::min(m, 255));
    const unsigned ad = AlphaOf(dst);
    if (ad == 0) return (s & 0x00FFFFFFu) | ((f >> 8) << 24);
    const unsigned g = ((0xFF00u - f) * ad) >> 8;
    return Mix(s, f, dst, g, ad + (((255 - ad) * (f / 255)) >> 8));
}

DWORD PlainFullOver(DWORD s, DWORD dst) {
    const unsigned as = AlphaOf(s), ad = AlphaOf(dst);
    if (as == 255 || ad == 0) return s;
    // Full coverage: the weights are 255 * as for the source and (255 - as) * ad for dst.
    return Mix(s, 255 * as, dst, (255 - as) * ad, ad + (255 - ad) * as / 255);
}

DWORD PlainBlend(DWORD a, DWORD b, int w) {
    if (w >= 255) return a;
    if (w <= 0) return b;
    const unsigned wa = AlphaOf(a) * static_cast<unsigned>(w);
    const unsigned wb = AlphaOf(b) * static_cast<unsigned>(255 - w);
    // Two fully transparent inputs give 0; otherwise the output alpha is (wa + wb) / 255.
    if (wa + wb == 0) return 0;
    return Mix(a, wa, b, wb, (wa + wb) / 255);
}

TEST(ColourMix, SumDividerTruncatesLikeDivision) {
    // Every sum, at every exact multiple and just below the next one.
    for (unsigned s = 1; s < SumDivider::kMaxSum; ++s) {
        const SumDivider divide(s);
        for (unsigned k = 0; k <= 255; ++k) {
            const unsigned n = k * s;
            ASSERT_EQ(divide(n), k) << n << " / " << s;
            if (k < 255) {
                ASSERT_EQ(divide(n + s - 1), k) << n + s - 1 << " / " << s;
            }
        }
    }
}

TEST(ColourMix, OperatorsMatchPlainDivision) {
    std::mt19937 rng(77);
    const unsigned alphas[] = {0, 1, 2, 127, 128, 200, 254, 255};
    for (int round = 0; round < 200000; ++round) {
        // The alpha table holds 0, 1, 254 and 255 so that every early-return branch is reached; b
        // is opaque every third round, and every fifth round draws the coverage from the same
        // table.
        const DWORD a = (alphas[rng() % 8] << 24) | (rng() & 0xFFFFFF);
        const DWORD b = (round % 3 == 0 ? 255u : alphas[rng() % 8]) << 24 | (rng() & 0xFFFFFF);
        const int m = round % 5 == 0 ? static_cast<int>(alphas[rng() % 8]) : rng() % 256;
        ASSERT_EQ(AlphaOver(a, b, m), PlainAlphaOver(a, b, m)) << std::hex << a << " " << b;
        ASSERT_EQ(MaskOverArgb(a, b, m), PlainMaskOver(a, b, m)) << std::hex << a << " " << b;
        ASSERT_EQ(FullCoverageOver(a, b), PlainFullOver(a, b)) << std::hex << a << " " << b;
        ASSERT_EQ(BlendArgb(a, b, m), PlainBlend(a, b, m)) << std::hex << a << " " << b;
    }
}

}  // namespace
