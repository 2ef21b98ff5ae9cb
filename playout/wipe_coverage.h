// Runs a wipe's geometry without a device: how often each frame pixel is written after the
// first `steps` steps. Draws the effect icons and checks the families.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/geometry.h"

struct WipeCoverage {
    CSize frame;
    int64_t stepCount = 0;         // the effect's N
    std::vector<uint16_t> writes;  // per pixel, saturating
    uint16_t At(int x, int y) const { return writes[static_cast<size_t>(y) * frame.cx + x]; }
};

// `steps` < 0 runs all steps. Empty coverage for numbers that are not wipes.
WipeCoverage ComputeWipeCoverage(int effect, CSize frame, double frameAspect, int64_t steps,
                                 uint32_t seed);
