/*
 * Implements the out-of-line colour operators: a picture pixel over a destination, a bytewise
 * lerp, and a process-wide gradient ramp that SetGradientTable fills and GradientAt samples, both
 * under one mutex.
 */
#include "render/argb_color.h"

#include <mutex>
#include <vector>

namespace {

struct GradientState {
    std::mutex lock;
    std::vector<DWORD> table;
    int range = 1;
};

// A function-local static, so the ramp is built on first use and shared by every caller in the
// process.
GradientState& Gradient() {
    static GradientState state;
    return state;
}

}  // namespace

DWORD ImageOverArgb(DWORD s, DWORD dst) {
    const unsigned as = AlphaOf(s);
    if (as == 255) return s;
    if (as == 0) return dst;
    const unsigned ad = AlphaOf(dst);
    // A fully transparent destination takes s unchanged, colour and alpha both.
    if (ad == 0) return s;
    const unsigned ws = as;
    const unsigned wd = (255 - as) * ad / 255;
    const unsigned alpha = ad + (255 - ad) * as / 255;
    return argb_detail::MixChannels(s, ws, dst, wd, alpha);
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
    // A null pointer or non-positive count empties the table, and GradientAt then returns 0 for
    // every position.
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
    // With n = 3, range = 100 and position 50: scale = 335544, t = 255, so i = 0 and f = 255,
    // which mixes in table[0] at 1/256 and table[1] at 255/256.
    const int64_t scale = (static_cast<int64_t>(n - 1) << 24) / g.range;
    const int64_t t = (scale * position) >> 16;
    const int i = static_cast<int>(t >> 8);
    const int f = static_cast<int>(t & 255);
    if (i + 1 >= n) return g.table[n - 1];
    return LerpBytes256(g.table[i], g.table[i + 1], f);
}
