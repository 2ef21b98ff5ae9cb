/*
 * Turns a RulerScale into drawable numbers. Ticks and labels both come from one walk over the
 * hundreds of frame pixels. The walk starts at the hundred at or left of the area's left edge and
 * stops once a hundred's bar position passes the area length. Markers map between frame values and
 * bar pixels in both directions. RulerHitTest and RulerDragTo share the grab offset: the press
 * records how far the pointer sat from the marker, and the drag subtracts it so the marker does
 * not jump to the pointer.
 */
#include "app/frame/ruler_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The hundreds from the one at the scale's left edge while they fit in the area: the
// callback gets k and its bar position p = (100 k - origin) x ppu + scale start.
template <class Each>
void ForEachHundred(const RulerScale& scale, int length, Each each) {
    const double ppu = scale.PixelsPerUnit();
    if (scale.count <= 0 || ppu <= 0) return;
    // k is the hundred at or below the frame value seen at bar pixel 0, for example origin 250,
    // scaleStart 20 and ppu 2 give (250 - 10) x 0.01 = 2.4, so k = 2 and the first p is (200 -
    // 250) x 2 + 20 = -80, left of the area.
    int k = static_cast<int>(std::floor((scale.origin - scale.scaleStart / ppu) * 0.01));
    for (double p = (100.0 * k - scale.origin) * ppu + scale.scaleStart; p <= length;
         ++k, p = (100.0 * k - scale.origin) * ppu + scale.scaleStart)
        each(k, p);
}

}  // namespace

std::vector<RulerTick> RulerTicks(const RulerScale& scale, int length) {
    std::vector<RulerTick> ticks;
    const double s10 = 10 * scale.PixelsPerUnit();
    const double s100 = 100 * scale.PixelsPerUnit();
    ForEachHundred(scale, length, [&](int, double p) {
        ticks.push_back({p, 4});
        // Nine minor ticks, the fifth a half tick, only when tens lie more than 3 bar pixels
        // apart. At ppu 0.2 (tens 2 apart, hundreds 20) only the half tick at fifty is added, and
        // below 14 pixels per hundred only the full ticks remain.
        if (s10 > 3) {
            for (int i = 1; i <= 9; ++i) ticks.push_back({p + i * s10, i == 5 ? 2 : 1});
        } else if (s100 >= 14) {
            ticks.push_back({p + 5 * s10, 2});
        }
    });
    return ticks;
}

std::vector<RulerLabel> RulerLabels(const RulerScale& scale, int length) {
    std::vector<RulerLabel> labels;
    const double s100 = 100 * scale.PixelsPerUnit();
    ForEachHundred(scale, length, [&](int k, double p) {
        // With hundreds at least 14 pixels apart every hundred is labelled |k|, otherwise only
        // every fifth with |k % 100|, so k = 105 reads 5. Hundreds left of the area get no label.
        if ((s100 >= 14 || k % 5 == 0) && p >= 0)
            labels.push_back({p, std::to_string(s100 >= 14 ? std::abs(k) : std::abs(k % 100))});
    });
    return labels;
}

int RulerMarkerPosition(const RulerScale& scale, int value) {
    return static_cast<int>(
        std::lround(scale.scaleStart + (value - scale.origin) * scale.PixelsPerUnit()));
}

RulerGrab RulerHitTest(const RulerScale& scale, const RulerMarkers& markers, int a, int& offset) {
    // Without a scale there are no markers to grab (and no unit to divide by).
    if (scale.count <= 0 || scale.PixelsPerUnit() <= 0) return RulerGrab::none;
    const int xl = RulerMarkerPosition(scale, markers.lower);
    const int xu = RulerMarkerPosition(scale, markers.upper);
    // The lower marker takes the 6 pixels from its position rightward and the upper one the 6
    // pixels ending at its position. Lower is tested first, so it wins where they overlap, and
    // offset is written only on a grab.
    if (xl <= a && a < xl + 6) {
        offset = a - xl;
        return RulerGrab::lower;
    }
    if (xu - 6 < a && a <= xu) {
        offset = a - xu;
        return RulerGrab::upper;
    }
    return RulerGrab::none;
}

void RulerDragTo(const RulerScale& scale, RulerMarkers& markers, RulerGrab grab, int a, int offset) {
    const double ppu = scale.PixelsPerUnit();
    if (grab == RulerGrab::none || ppu <= 0) return;
    // Inverse of RulerMarkerPosition, truncated toward zero: with ppu 2, scaleStart 20 and origin
    // 0, a = 57 and offset 3 give (57 - 3 - 20) / 2 = 17. Lower is then kept within 0..upper, and
    // upper within lower..count - 1.
    const int v = static_cast<int>((a - offset - scale.scaleStart) / ppu) + scale.origin;
    if (grab == RulerGrab::lower)
        markers.lower = std::max(std::min(v, markers.upper), 0);
    else
        markers.upper = std::max(std::min(v, scale.count - 1), markers.lower);
}

RulerMarkers InitialRulerMarkers(int size, bool horizontal) {
    const int percent = horizontal ? 9 : 15;
    // Both ends use the same integer inset, so a horizontal 720 gives 720 x 9 / 100 = 64 and
    // markers 64 and 719 - 64 = 655.
    return {size * percent / 100, (size - 1) - size * percent / 100};
}
