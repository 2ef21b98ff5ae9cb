// The scale of a ruler as numbers: where its ticks, labels and markers fall for a count of
// frame pixels spread over bar pixels, at a scroll origin. The ruler widget draws these.
#pragma once

#include <string>
#include <vector>

struct RulerScale {
    int count = 0;       // frame pixels the scale spans; 0: no scale
    int scaleStart = 0;  // bar pixel of frame pixel 0 at zero scroll
    int scaleEnd = 0;    // bar pixel of frame pixel `count`
    int origin = 0;      // the frame pixel at the scale start
    // Bar pixels per frame pixel; 0 when there is no scale.
    double PixelsPerUnit() const {
        return count > 0 ? static_cast<double>(scaleEnd - scaleStart) / count : 0.0;
    }
};

// A tick at bar position `position` (drawing area coordinates, after the inset) of length
// class 4 full, 2 half or 1 quarter.
struct RulerTick {
    double position;
    int lengthClass;
    bool operator==(const RulerTick&) const = default;
};

// A label at a hundred: its text and bar position p.
struct RulerLabel {
    double position;
    std::string text;
    bool operator==(const RulerLabel&) const = default;
};

// Ticks and labels within a drawing area `length` bar pixels long.
std::vector<RulerTick> RulerTicks(const RulerScale& scale, int length);
std::vector<RulerLabel> RulerLabels(const RulerScale& scale, int length);

// A marker's bar position: scale start + (value - origin) x pixels per unit, rounded.
int RulerMarkerPosition(const RulerScale& scale, int value);

// The two markers of a ruler and a drag of one of them.
struct RulerMarkers {
    int lower = 0;
    int upper = 0;
};

enum class RulerGrab { none, lower, upper };

// Which marker a press at `a` (bar pixels after the inset) grabs, and the grab offset.
RulerGrab RulerHitTest(const RulerScale& scale, const RulerMarkers& markers, int a, int& offset);
// The marker's new value for the pointer at `a` with the grab offset, kept in its range.
void RulerDragTo(const RulerScale& scale, RulerMarkers& markers, RulerGrab grab, int a, int offset);

// The markers a ruler starts with for a frame of `size` pixels along its axis: 9 % in from
// each end horizontally, 15 % vertically.
RulerMarkers InitialRulerMarkers(int size, bool horizontal);
