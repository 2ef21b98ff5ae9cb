// The vector row kernels (SSE2, and AVX2 and AVX-512 where the processor has them) and the vector
// colour operators give the bytes of the plain reference forms: exhaustively over colour alpha,
// coverage and destination alpha, and over tables of lengths, offsets and patterns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "render/argb_vector.h"
#include "render/paint_kernels.h"

#if TOVIK_PAINT_SIMD

// The vectors stay inside this program.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace {

using MaskRow = std::function<void(DWORD*, const BYTE*, int, DWORD)>;
using TwoMaskRow = std::function<void(DWORD*, const BYTE*, const BYTE*, int, DWORD, DWORD)>;

struct MaskForm {
    std::string name;
    MaskRow row;
};
struct TwoMaskForm {
    std::string name;
    TwoMaskRow row;
};

// Every form this machine runs besides the reference.
std::vector<MaskForm> MaskForms() {
    std::vector<MaskForm> forms = {
        {"sse2", paint::simd::PaintMaskRowSse2},
        {"best", [](DWORD* d, const BYTE* c, int n,
                    DWORD colour) { paint::PaintMaskRow(d, c, n, colour); }},
        {"memo", [](DWORD* d, const BYTE* c, int n, DWORD colour) {
             paint::MaskOverMemo memo(colour);
             paint::PaintMaskRow(d, c, n, memo);
         }}};
    if (paint::simd::HasAvx2()) forms.push_back({"avx2", paint::simd::PaintMaskRowAvx2});
    if (paint::simd::HasAvx512()) forms.push_back({"avx512", paint::simd::PaintMaskRowAvx512});
    return forms;
}

std::vector<TwoMaskForm> TwoMaskForms() {
    std::vector<TwoMaskForm> forms = {
        {"sse2", paint::simd::PaintTwoMasksRowSse2},
        {"best", [](DWORD* d, const BYTE* a, const BYTE* b, int n, DWORD c1,
                    DWORD c2) { paint::PaintTwoMasksRow(d, a, b, n, c1, c2); }},
        {"memo", [](DWORD* d, const BYTE* a, const BYTE* b, int n, DWORD c1, DWORD c2) {
             paint::TwoMaskMemo memo(c1, c2);
             paint::PaintTwoMasksRow(d, a, b, n, memo);
         }}};
    if (paint::simd::HasAvx2()) forms.push_back({"avx2", paint::simd::PaintTwoMasksRowAvx2});
    if (paint::simd::HasAvx512()) forms.push_back({"avx512", paint::simd::PaintTwoMasksRowAvx512});
    return forms;
}

// Index of the first difference, or -1.
int FirstDifference(const std::vector<DWORD>& a, const std::vector<DWORD>& b) {
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return static_cast<int>(i);
    return a.size() == b.size() ? -1 : static_cast<int>(a.size());
}

constexpr DWORD kRgbs[] = {0x000000, 0xFFFFFF, 0x204060, 0xFF0080, 0x01FE7F};

// Every (colour alpha, coverage, destination alpha): pixel i has coverage i & 255 and
// destination alpha i >> 8, so runs of eight share a destination alpha (the opaque runs take
// the short form); a shuffled copy mixes alphas within each eight.
TEST(PaintKernelsSimd, MaskRowsEveryAlphaCoverageAndDestinationAlpha) {
    std::mt19937 rng(7);
    const auto forms = MaskForms();
    for (int alpha = 0; alpha < 256; ++alpha) {
        const DWORD colour = static_cast<DWORD>(alpha) << 24 | kRgbs[alpha % 5];
        const DWORD under = kRgbs[(alpha + 2) % 5];
        std::vector<BYTE> cov(65536);
        std::vector<DWORD> dst(65536);
        for (int i = 0; i < 65536; ++i) {
            cov[i] = static_cast<BYTE>(i);
            dst[i] = static_cast<DWORD>(i >> 8) << 24 | (i % 3 ? under : kRgbs[i % 5]);
        }
        for (int shuffled = 0; shuffled < 2; ++shuffled) {
            if (shuffled) {
                std::shuffle(dst.begin(), dst.end(), rng);
                std::shuffle(cov.begin(), cov.end(), rng);
            }
            std::vector<DWORD> expected = dst;
            paint::PaintMaskRowReference(expected.data(), cov.data(), 65536, colour);
            for (const MaskForm& form : forms) {
                std::vector<DWORD> got = dst;
                form.row(got.data(), cov.data(), 65536, colour);
                const int at = FirstDifference(expected, got);
                ASSERT_EQ(at, -1) << form.name << " colour " << std::hex << colour << " dst "
                                  << dst[at] << " cov " << std::dec << int(cov[at]);
            }
        }
    }
}

// Every (face coverage, border coverage) under destinations of several alphas, for colour
// pairs of the alphas that take each special case.
TEST(PaintKernelsSimd, TwoMaskRowsEveryCoveragePair) {
    std::mt19937 rng(11);
    const auto forms = TwoMaskForms();
    const int alphas[] = {0, 1, 127, 254, 255};
    const int dstAlphas[] = {0, 1, 127, 128, 254, 255};
    std::vector<BYTE> m1(65536), m2(65536);
    for (int a1 : alphas)
        for (int a2 : alphas)
            for (int ad : dstAlphas) {
                const DWORD c1 = static_cast<DWORD>(a1) << 24 | kRgbs[(a1 + ad) % 5];
                const DWORD c2 = static_cast<DWORD>(a2) << 24 | kRgbs[(a2 + 1) % 5];
                std::vector<DWORD> dst(65536);
                for (int i = 0; i < 65536; ++i) {
                    m1[i] = static_cast<BYTE>(i >> 8);
                    m2[i] = static_cast<BYTE>(i);
                    dst[i] = static_cast<DWORD>(ad) << 24 | kRgbs[(i / 7) % 5];
                }
                if (ad == 128) {  // every alpha, mixed within each eight
                    for (DWORD& p : dst) p = static_cast<DWORD>(rng());
                }
                std::vector<DWORD> expected = dst;
                paint::PaintTwoMasksRowReference(expected.data(), m1.data(), m2.data(), 65536, c1,
                                                 c2);
                for (const TwoMaskForm& form : forms) {
                    std::vector<DWORD> got = dst;
                    form.row(got.data(), m1.data(), m2.data(), 65536, c1, c2);
                    const int at = FirstDifference(expected, got);
                    ASSERT_EQ(at, -1)
                        << form.name << " c1 " << std::hex << c1 << " c2 " << c2 << " dst "
                        << dst[at] << std::dec << " m1 " << int(m1[at]) << " m2 " << int(m2[at]);
                }
            }
}

// Coverage rows of one kind; `salt` varies the partial levels.
std::vector<BYTE> Coverage(std::mt19937& rng, int kind, int n) {
    std::vector<BYTE> v(n, 0);
    switch (kind) {
        case 0:  // nothing
            break;
        case 1:  // everything
            std::fill(v.begin(), v.end(), 255);
            break;
        case 2:  // every level
            for (BYTE& b : v) b = static_cast<BYTE>(rng());
            break;
        case 3:  // one partial pixel in nothing
            if (n > 0) v[rng() % n] = static_cast<BYTE>(1 + rng() % 254);
            break;
        case 4:  // one partial pixel in a full run
            std::fill(v.begin(), v.end(), 255);
            if (n > 0) v[rng() % n] = static_cast<BYTE>(1 + rng() % 254);
            break;
        default:  // runs of 0 and 255 with ramps, as anti-aliased text has
            for (int i = 0; i < n;) {
                const int run = 1 + static_cast<int>(rng() % 12);
                const int what = static_cast<int>(rng() % 4);
                for (int k = 0; k < run && i < n; ++k, ++i)
                    v[i] = what == 0 ? 0 : what == 1 ? 255 : static_cast<BYTE>(k * 37 + what);
            }
    }
    return v;
}

std::vector<DWORD> Destination(std::mt19937& rng, int kind, int n) {
    std::vector<DWORD> v(n);
    for (int i = 0; i < n; ++i) {
        switch (kind) {
            case 0:  // one opaque colour
                v[i] = 0xFF204060;
                break;
            case 1:  // transparent
                v[i] = 0;
                break;
            case 2:  // opaque, every colour
                v[i] = 0xFF000000 | static_cast<DWORD>(rng());
                break;
            case 3:  // opaque with one translucent pixel now and then
                v[i] = rng() % 11 ? 0xFF000000 | static_cast<DWORD>(rng()) : 0x80FFFFFF;
                break;
            default:  // anything
                v[i] = static_cast<DWORD>(rng());
        }
    }
    return v;
}

// Lengths 0..70 and some long ones, at offsets of the pixels and of the masks within
// sixteen, over patterns of coverage and destination; nothing outside the row is touched.
TEST(PaintKernelsSimd, RowsOverLengthsOffsetsAndPatterns) {
    std::mt19937 rng(23);
    const auto maskForms = MaskForms();
    const auto twoForms = TwoMaskForms();
    const DWORD colours[] = {0x00FF0000, 0x01FFFFFF, 0x7F102030, 0xFE00FF00,
                             0xFFFFFFFF, 0xFF000000, 0x80000000};
    std::vector<int> lengths;
    for (int n = 0; n <= 70; ++n) lengths.push_back(n);
    for (int n : {127, 719, 720, 1920, 4099}) lengths.push_back(n);
    constexpr int kGuard = 9;
    constexpr DWORD kGuardPixel = 0x5A5A5A5A;
    for (int n : lengths) {
        const int offset = static_cast<int>(rng() % 16), maskOffset = static_cast<int>(rng() % 16);
        for (int covKind = 0; covKind < 6; ++covKind)
            for (int dstKind = 0; dstKind < 5; ++dstKind) {
                const DWORD c1 = colours[rng() % 7], c2 = colours[rng() % 7];
                std::vector<BYTE> a(maskOffset + n + kGuard, 0x77), b = a;
                const std::vector<BYTE> ca = Coverage(rng, covKind, n);
                const std::vector<BYTE> cb = Coverage(rng, (covKind + rng() % 6) % 6, n);
                std::copy(ca.begin(), ca.end(), a.begin() + maskOffset);
                std::copy(cb.begin(), cb.end(), b.begin() + maskOffset);
                std::vector<DWORD> dst(offset + n + kGuard, kGuardPixel);
                const std::vector<DWORD> d = Destination(rng, dstKind, n);
                std::copy(d.begin(), d.end(), dst.begin() + offset);

                std::vector<DWORD> expected = dst;
                paint::PaintMaskRowReference(expected.data() + offset, a.data() + maskOffset, n,
                                             c1);
                for (const MaskForm& form : maskForms) {
                    std::vector<DWORD> got = dst;
                    form.row(got.data() + offset, a.data() + maskOffset, n, c1);
                    ASSERT_EQ(FirstDifference(expected, got), -1)
                        << form.name << " n " << n << " kinds " << covKind << dstKind;
                }
                expected = dst;
                paint::PaintTwoMasksRowReference(expected.data() + offset, a.data() + maskOffset,
                                                 b.data() + maskOffset, n, c1, c2);
                for (const TwoMaskForm& form : twoForms) {
                    std::vector<DWORD> got = dst;
                    form.row(got.data() + offset, a.data() + maskOffset, b.data() + maskOffset, n,
                             c1, c2);
                    ASSERT_EQ(FirstDifference(expected, got), -1)
                        << form.name << " n " << n << " kinds " << covKind << dstKind;
                }
            }
    }
}

// The vector operators lane by lane against the scalar ones, four lanes at a time (the SSE2
// form of them; the AVX2 form is checked through the rows above).
using namespace argb_vector;
using I = Lanes<4>::I;
using U = Lanes<4>::U;
using F = Lanes<4>::F;

TEST(PaintKernelsSimd, QuotientIsTruncatedDivisionAtEveryBoundary) {
    // For every divisor the operators meet, the numerators at and around each multiple.
    for (int s = 1; s < 65536; ++s) {
        const F fs = ToFloat(Splat<I>(s));
        for (int q = 0; q <= 255; ++q) {
            const I base = Splat<I>(q * s) + I{-1, 0, 1, s - 1};
            const I n = Select(base < 0, Splat<I>(0), base);
            const I got = Quotient(ToFloat(n), fs);
            for (int k = 0; k < 4; ++k) ASSERT_EQ(got[k], n[k] / s) << n[k] << " / " << s;
        }
    }
    for (int x = 0; x < (1 << 24); x += 4) {
        const I lanes = Splat<I>(x) + I{0, 1, 2, 3};
        const I wide = Div255Wide(lanes);
        for (int k = 0; k < 4; ++k) ASSERT_EQ(wide[k], (x + k) / 255) << x + k;
        if (x <= 65025) {
            const I small = Div255(lanes);
            for (int k = 0; k < 4 && x + k <= 65025; ++k) ASSERT_EQ(small[k], (x + k) / 255);
        }
    }
}

// Every (colour alpha, coverage or opacity, destination alpha).
TEST(PaintKernelsSimd, OperatorsMatchTheScalarOnes) {
    for (int as = 0; as < 256; ++as)
        for (int ad = 0; ad < 256; ++ad) {
            const DWORD s = static_cast<DWORD>(as) << 24 | kRgbs[as % 5];
            const DWORD d = static_cast<DWORD>(ad) << 24 | kRgbs[(ad + 3) % 5];
            const U vs = Splat<U>(s), vd = Splat<U>(d);
            const int fade = (ad * 7 + as) % 256;
            for (int m0 = 0; m0 < 256; m0 += 4) {
                const I m = Splat<I>(m0) + I{0, 1, 2, 3};
                const U mask = MaskOver<false>(vs, vd, m);
                const U over = OverAt<false>(vs, vd, m);
                const U maskOpaque = MaskOver<true>(vs, vd, m);
                const U overOpaque = OverAt<true>(vs, vd, m);
                const U blend = BlendFaded(vs, vd, m, Splat<I>(fade));
                for (int k = 0; k < 4; ++k) {
                    const int w = m0 + k;
                    ASSERT_EQ(mask[k], MaskOverArgb(s, d, w)) << as << " " << w << " " << ad;
                    if (ad == 255) {
                        ASSERT_EQ(maskOpaque[k], MaskOverArgb(s, d, w));
                    }
                    if (w == 0) continue;
                    const DWORD over1 = w == 255 ? FullCoverageOver(s, d) : AlphaOver(s, d, w);
                    ASSERT_EQ(over[k], over1) << as << " " << w << " " << ad;
                    if (ad == 255) {
                        ASSERT_EQ(overOpaque[k], over1);
                    }
                    if (w < 255) {
                        ASSERT_EQ(blend[k],
                                  BlendArgb(s, paint::TwoMaskMemo::FadedBorder(d, fade), w))
                            << as << " " << w << " " << ad;
                    }
                }
            }
        }
}

}  // namespace

#endif
