/*
 * Counts how many times a wipe's first steps write each frame pixel. It drives the family step by
 * step through the grid sink into a counting target instead of a device.
 */
#include "playout/wipe_coverage.h"

#include "playout/block_grid.h"
#include "playout/effect_table.h"
#include "playout/grid_sink.h"

namespace {

class CountingTarget final : public WipeRasterTarget {
public:
    explicit CountingTarget(WipeCoverage& c) : m_c(c) {}
    // Rectangles are counted point by point, so they tally the same way line points do.
    void FillRect(const CRect& r) override {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) PlotPoint(x, y);
    }
    void PlotPoint(int x, int y) override {
        // Points off the frame are dropped, and counts stop at 0xFFFF rather than wrapping.
        if (x < 0 || y < 0 || x >= m_c.frame.cx || y >= m_c.frame.cy) return;
        uint16_t& w = m_c.writes[static_cast<size_t>(y) * m_c.frame.cx + x];
        if (w != 0xFFFF) ++w;
    }

private:
    WipeCoverage& m_c;
};

}  // namespace

WipeCoverage ComputeWipeCoverage(int effect, CSize frame, double frameAspect, int64_t steps,
                                 uint32_t seed) {
    WipeCoverage coverage;
    coverage.frame = frame;
    const EffectSpec* spec = FindEffect(effect);
    // Numbers that are not wipes and empty frames return the frame size with no counts and zero
    // steps.
    if (!spec || frame.cx <= 0 || frame.cy <= 0) return coverage;
    coverage.writes.assign(static_cast<size_t>(frame.cx) * frame.cy, 0);
    const double aspect =
        spec->heightOverWidth ? static_cast<double>(frame.cy) / frame.cx : frameAspect;
    const BlockGrid grid(frame, spec->columns, spec->rows, spec->mirror, spec->rotation, aspect);
    // A fixed seed makes the random families repeatable.
    WipeRandom random(seed);
    WipeContext context{grid.LocalWidth(), grid.LocalHeight(), grid.AspectFactor(), frame.cy,
                        &random};
    auto family =
        MakeWipeFamily(spec->kind, spec->params[0], spec->params[1], spec->params[2], context);
    coverage.stepCount = family->StepCount();
    CountingTarget target(coverage);
    GridSink sink(grid, target);
    // Negative steps run all N; a count above N is clamped to N.
    const int64_t n = steps < 0 ? coverage.stepCount : std::min(steps, coverage.stepCount);
    for (int64_t k = 0; k < n; ++k) family->DrawStep(k, sink);
    return coverage;
}
