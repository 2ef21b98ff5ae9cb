// The docking bars of the main frame, each built by its own window family and installed
// into the place the frame keeps for it.
#pragma once

enum class BarKind : int {
    PageList,    // left (left or right)
    Catalogue,   // right (every side)
    Attributes,  // top (top or bottom)
    OnAir,       // beside the attribute bar (top, right or bottom); only with output hardware
};
