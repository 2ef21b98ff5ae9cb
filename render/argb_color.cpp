#include "render/argb_color.h"

#include <mutex>
#include <vector>

namespace {

// Mixes the three colour channels of a and b with weights wa and wb (wa + wb > 0), each
// channel (ch(a)*wa + ch(b)*wb) / (wa + wb) truncated, through one reciprocal.
DWORD MixChannels(DWORD a, unsigned wa, DWORD b, unsigned wb, unsigned alpha) {
    const SumDivider divide(wa + wb);
    const unsigned r = divide(RedOf(a) * wa + RedOf(b) * wb);
    const unsigned g = divide(GreenOf(a) * wa + GreenOf(b) * wb);
    const unsigned bl = divide(BlueOf(a) * wa + BlueOf(b) * wb);
    return PackArgb(alpha, r, g, bl);
}

// The same over an opaque destination, where every caller's weights sum to 255 x 255: a
// constant divisor, which the compiler turns into a multiplication.
DWORD MixChannelsOver65025(DWORD a, unsigned wa, DWORD b, unsigned wb) {
    constexpr unsigned s = 65025;
    const unsigned r = (RedOf(a) * wa + RedOf(b) * wb) / s;
    const unsigned g = (GreenOf(a) * wa + GreenOf(b) * wb) / s;
    const unsigned bl = (BlueOf(a) * wa + BlueOf(b) * wb) / s;
    return PackArgb(255, r, g, bl);
}

struct GradientState {
    std::mutex lock;
    std::vector<DWORD> table;
    int range = 1;
};

GradientState& Gradient() {
    static GradientState state;
    return state;
}

}  // namespace

DWORD BlendArgb(DWORD a, DWORD b, int w) {
    if (w >= 255) return a;
    if (w <= 0) return b;
    const unsigned wa = AlphaOf(a) * static_cast<unsigned>(w);
    const unsigned wb = AlphaOf(b) * static_cast<unsigned>(255 - w);
    const unsigned s = wa + wb;
    if (s == 0) return 0;
    return MixChannels(a, wa, b, wb, s / 255);
}

DWORD AlphaOver(DWORD src, DWORD dst, int op) {
    const unsigned as = AlphaOf(src);
    if (op <= 0 || as == 0) return dst;
    if (op >= 255 && as == 255) return src;
    if (op > 255) op = 255;
    const unsigned c = as * static_cast<unsigned>(op);
    const unsigned ad = AlphaOf(dst);
    if (ad == 0) return (src & 0x00FFFFFFu) | ((c / 255) << 24);
    // Opaque: d = 65025 - c, alpha 255.
    if (ad == 255) return MixChannelsOver65025(src, c, dst, 65025 - c);
    const unsigned d = (65025 - c) * ad / 255;
    const unsigned alpha = ad + (255 - ad) * (c / 255) / 255;
    return MixChannels(src, c, dst, d, alpha);
}

DWORD MaskOverArgb(DWORD s, DWORD dst, int m) {
    if (m <= 0) return dst;
    const unsigned as = AlphaOf(s);
    if (m >= 255 && as == 255) return s;
    if (m > 255) m = 255;
    const unsigned f = as * static_cast<unsigned>(m);
    const unsigned ad = AlphaOf(dst);
    if (ad == 0) return (s & 0x00FFFFFFu) | ((f >> 8) << 24);
    const unsigned g = ((0xFF00u - f) * ad) >> 8;
    const unsigned alpha = ad + (((255 - ad) * (f / 255)) >> 8);
    return MixChannels(s, f, dst, g, alpha);
}

DWORD FullCoverageOver(DWORD s, DWORD dst) {
    const unsigned as = AlphaOf(s);
    const unsigned ad = AlphaOf(dst);
    if (as == 255 || ad == 0) return s;
    // Opaque: ws + wd = 65025, alpha 255.
    if (ad == 255) return MixChannelsOver65025(s, 255 * as, dst, (255 - as) * 255);
    const unsigned ws = 255 * as;
    const unsigned wd = (255 - as) * ad;
    const unsigned alpha = ad + (255 - ad) * as / 255;
    return MixChannels(s, ws, dst, wd, alpha);
}

DWORD ImageOverArgb(DWORD s, DWORD dst) {
    const unsigned as = AlphaOf(s);
    if (as == 255) return s;
    if (as == 0) return dst;
    const unsigned ad = AlphaOf(dst);
    if (ad == 0) return s;
    const unsigned ws = as;
    const unsigned wd = (255 - as) * ad / 255;
    const unsigned alpha = ad + (255 - ad) * as / 255;
    return MixChannels(s, ws, dst, wd, alpha);
}

DWORD LerpBytes256(DWORD a, DWORD b, int f) {
    DWORD out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const unsigned x = (a >> shift) & 0xFF, y = (b >> shift) & 0xFF;
        out |= (((x * (256 - f) + y * f) >> 8) & 0xFF) << shift;
    }
    return out;
}

void SetGradientTable(const DWORD* colours, int count, int range) {
    GradientState& g = Gradient();
    std::lock_guard<std::mutex> hold(g.lock);
    g.table.assign(colours, colours + (colours && count > 0 ? count : 0));
    g.range = range > 0 ? range : 1;
}

DWORD GradientAt(int position) {
    GradientState& g = Gradient();
    std::lock_guard<std::mutex> hold(g.lock);
    const int n = static_cast<int>(g.table.size());
    if (n == 0) return 0;
    if (n - 1 == 0 || position <= 0) return g.table[0];
    if (position >= g.range) return g.table[n - 1];
    const int64_t scale = (static_cast<int64_t>(n - 1) << 24) / g.range;
    const int64_t t = (scale * position) >> 16;
    const int i = static_cast<int>(t >> 8);
    const int f = static_cast<int>(t & 255);
    if (i + 1 >= n) return g.table[n - 1];
    return LerpBytes256(g.table[i], g.table[i + 1], f);
}
