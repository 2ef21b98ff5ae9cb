/*
 * Puts a page image on air through a transition, or clears the output when the image is null. Run
 * raises thread priority, tightens timer slack, clamps the duration and starts the stopwatch, then
 * plays a wipe, a dissolve or a cut. The frame writers take image row height - 1 - y for frame
 * line y, and write black when there is no image. In overlay mode (deviceKind 1) the rectangle
 * writer fills a staging buffer at g_frameBufferOffset and sends it with WriteRect. The point and
 * run writers store straight into frame memory. Durations count tenths of a second, and steps are
 * paced against the stopwatch start.
 */
#include "playout/transition_engine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "devices/frame_geometry.h"
#include "devices/runtime_state.h"
#include "platform/thread_priority.h"
#include "platform/timer_slack.h"
#include "playout/block_grid.h"
#include "playout/effect_table.h"
#include "playout/grid_sink.h"
#include "playout/pixel_kernels.h"
#include "playout/wipe_batch.h"

// Snapshots the output globals. The engine keeps its own copy, so later changes to them are not
// seen by an engine already built.
TransitionOutput TransitionOutput::Current() {
    TransitionOutput out;
    out.device = g_outputDevice;
    out.deviceKind = g_sysState.nDeviceKind;
    out.staging = g_sysState.pFrameBuffer32;
    out.frame = g_frameSize;
    out.frameAspect = g_frameAspect;
    out.multiInstance = g_sysState.bMultiInstance != 0;
    out.multiProcessor = g_sysState.bMultiProcessor != 0;
    return out;
}

CTransitionEngine::CTransitionEngine() : CTransitionEngine(TransitionOutput::Current()) {}

CTransitionEngine::CTransitionEngine(const TransitionOutput& output, StopwatchClock& clock)
    : m_output(output),
      m_stopwatch(clock),
      m_random(WipeRandom::FreshSeed()),
      m_batch(std::make_unique<WipeBatch>()) {
    // Run, Feed and ClearOutput all refuse to write while m_pOutput is null.
    if (m_output.device) {
        m_pOutput = m_output.device->m_pFrameMemory;
        m_nPitch = m_output.device->m_nPitch;
    }
    // The overlay path needs its staging buffer; without one, write frame memory directly.
    if (m_output.deviceKind == 1 && !m_output.staging) m_output.deviceKind = 0;
}

CTransitionEngine::~CTransitionEngine() = default;

void CTransitionEngine::Run(const DWORD* image, int effect, int duration) {
    const EffectClass what = ClassifyEffect(effect);
    // An effect of class None does nothing at all: no write, no stopwatch start, and
    // m_bOutputClear keeps its value.
    if (what == EffectClass::None) return;
    if (!m_pOutput) return;
    platform::ScopedThreadPriority priority(platform::ThreadPriority::TimeCritical);
    // The pauses around the run and the step waits end when they are due, not up to the
    // kernel's default slack later.
    platform::ScopedTimerSlack slack(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));

    m_pImage = image;
    // Durations come from documents: keep them in the effect page's range.
    m_nDuration = std::clamp(duration, 0, kMaxDuration);
    m_stopwatch.Start();

    switch (what) {
        case EffectClass::Wipe:
            RunWipe(effect);
            break;
        case EffectClass::Dissolve:
            // A dissolve without a duration would never end: it is a cut.
            if (m_nDuration <= 0)
                RunCut();
            else
                RunDissolve();
            break;
        default:
            RunCut();
            break;
    }
    // Set whether or not the run was aborted: after a run with a null image the output counts as
    // cleared.
    m_bOutputClear.store(image ? 0 : 1);
    m_pImage = nullptr;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void CTransitionEngine::WaitStep(int64_t k, int64_t n) {
    // Without a duration there is no pacing, and steps follow one another as fast as they draw.
    if (m_nDuration <= 0 || n <= 0) return;
    // Example: duration 20 (2 s), n = 50, k = 25 gives 25000 / 50 = 500 per mille, times 2000 =
    // 1,000,000. TimedStep scales this same figure by 1000 into nanoseconds, so it is one second
    // in. The per-mille division truncates, so due times move in thousandths of the duration.
    m_stopwatch.WaitUntil((k * 1000 / n) * m_nDuration * 100, 1);
}

namespace {

// Writes the mapped wipe pixels through the engine.
class EngineTarget final : public WipeRasterTarget {
public:
    explicit EngineTarget(CTransitionEngine& engine) : m_engine(engine) {}
    void FillRect(const CRect& r) override { m_engine.WriteFrameRect(r); }
    void PlotPoint(int x, int y) override { m_engine.WriteFramePoint(x, y); }
    void PlotPoints(const CPoint* points, size_t count) override {
        m_engine.WriteFramePoints(points, count);
    }
    void PlotRun(int x, int y, int n) override { m_engine.WriteFrameRun(x, y, n); }

private:
    CTransitionEngine& m_engine;
};

}  // namespace

void CTransitionEngine::RunWipe(int effect) {
    const EffectSpec* spec = FindEffect(effect);
    const CSize frame = m_output.frame;
    // The cell-shaped irises correct by height over width; the engine keeps its own aspect
    // and never changes the frame's.
    const double aspect = spec->heightOverWidth && frame.cx > 0
                              ? static_cast<double>(frame.cy) / frame.cx
                              : m_output.frameAspect;
    // The family gets only the grid's local size and aspect. Frame coordinates come from the grid
    // through the batch or sink it draws into.
    const BlockGrid grid(frame, spec->columns, spec->rows, spec->mirror, spec->rotation, aspect);
    WipeContext context;
    context.lw = grid.LocalWidth();
    context.lh = grid.LocalHeight();
    context.aspect = grid.AspectFactor();
    context.frameHeight = frame.cy;
    context.random = &m_random;
    auto family =
        MakeWipeFamily(spec->kind, spec->params[0], spec->params[1], spec->params[2], context);
    EngineTarget target(*this);
    const int64_t n = family->StepCount();
    // Timing stats need every step drawn and timed on its own, so a run with stats always takes
    // the paced loop below.
    if (m_nDuration <= 0 && !m_pStats) {
        // Unpaced, no step can be seen before the next: gather the steps and write each
        // pixel once when they are done (or aborted).
        WipeBatch& batch = *m_batch;
        batch.Begin(grid);
        // A family that can draw through skips the per-step draws and draws once, up to the last
        // step reached (k - 1). When no step was reached, nothing is drawn before the flush.
        const bool through = family->CanDrawThrough();
        int64_t k = 0;
        for (; k < n && !IsAborted(); ++k) {
            if (!through) family->DrawStep(k, batch);
            AfterStep();
        }
        if (through && k > 0) family->DrawThrough(k - 1, batch);
        batch.Flush(target);
        return;
    }
    GridSink sink(grid, target);
    for (int64_t k = 0; k < n && !IsAborted(); ++k) {
        // Waiting comes first so that step k goes out at its due time; step 0 is due at once.
        WaitStep(k, n);
        if (m_pStats) {
            TimedStep(k, n, [&] { family->DrawStep(k, sink); });
        } else {
            family->DrawStep(k, sink);
        }
        AfterStep();
    }
}

template <class Draw>
void CTransitionEngine::TimedStep(int64_t k, int64_t n, Draw&& draw) {
    using Clock = std::chrono::steady_clock;
    const auto begin = Clock::now();
    // The same due time as WaitStep, in nanoseconds. Without a duration every step is due at the
    // start, so lateness is just the time since the start.
    const int64_t dueNs = m_nDuration > 0 ? (k * 1000 / n) * m_nDuration * 100 * 1000 : 0;
    const int64_t sinceStart =
        std::chrono::duration_cast<std::chrono::nanoseconds>(begin.time_since_epoch()).count() -
        m_stopwatch.StartCount();
    draw();
    const int64_t took =
        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - begin).count();
    ++m_pStats->steps;
    m_pStats->worstStepNs = std::max(m_pStats->worstStepNs, took);
    // A step that starts before it is due gives a negative lateness.
    m_pStats->worstLatenessNs = std::max(m_pStats->worstLatenessNs, sinceStart - dueNs);
}

void CTransitionEngine::WriteFrameRect(const CRect& rect) {
    CRect r;
    // Rectangles are clipped to the frame, and one wholly outside it writes nothing.
    if (!r.IntersectRect(rect, CRect(CPoint(0, 0), m_output.frame))) return;
    const int width = r.Width();
    const int height = m_output.frame.cy;
    const bool overlay = m_output.deviceKind == 1;
    // In overlay mode the rows are built in staging at the frame's offset and sent to the device
    // in one WriteRect. Otherwise they go straight into frame memory.
    DWORD* base = overlay ? m_output.staging + g_frameBufferOffset.x +
                                static_cast<intptr_t>(g_frameBufferOffset.y) * m_nPitch
                          : m_pOutput;
    for (int y = r.top; y < r.bottom; ++y) {
        DWORD* dst = base + r.left + static_cast<intptr_t>(y) * m_nPitch;
        if (m_pImage)
            CopyPixelRow(
                dst, m_pImage + r.left + static_cast<intptr_t>(height - 1 - y) * m_output.frame.cx,
                width);
        else
            ClearPixelRow(dst, width);
    }
    if (overlay) {
        const int sx = r.left + g_frameBufferOffset.x, sy = r.top + g_frameBufferOffset.y;
        m_output.device->WriteRect(r.left, r.top, sx, sy, width, r.Height(), m_nPitch,
                                   m_output.staging);
    }
}

void CTransitionEngine::WriteFramePoint(int x, int y) {
    const CPoint point(x, y);
    WriteFramePoints(&point, 1);
}

// out(x, y) = image(x, height - 1 - y), or 0 without an image; points off the frame are skipped.
void CTransitionEngine::WriteFramePoints(const CPoint* points, size_t count) {
    const int width = m_output.frame.cx, height = m_output.frame.cy;
    const auto onFrame = [&](const CPoint& p) {
        return p.x >= 0 && p.y >= 0 && p.x < width && p.y < height;
    };
    if (m_pImage) {
        for (size_t i = 0; i < count; ++i) {
            const CPoint& p = points[i];
            if (onFrame(p))
                m_pOutput[p.x + static_cast<intptr_t>(p.y) * m_nPitch] =
                    m_pImage[p.x + static_cast<intptr_t>(height - 1 - p.y) * width];
        }
    } else {
        for (size_t i = 0; i < count; ++i) {
            const CPoint& p = points[i];
            if (onFrame(p)) m_pOutput[p.x + static_cast<intptr_t>(p.y) * m_nPitch] = 0;
        }
    }
}

// out(x + i, y) = image(x + i, height - 1 - y), or 0, straight into frame memory.
void CTransitionEngine::WriteFrameRun(int x, int y, int n) {
    const int width = m_output.frame.cx, height = m_output.frame.cy;
    if (y < 0 || y >= height) return;
    // Example: x = -3 and n = 10 on a 720-wide frame give begin 0 and end 7, so 7 pixels are
    // written. A run wholly off the frame returns here.
    const int begin = std::max(x, 0), end = std::min(x + n, width);
    if (begin >= end) return;
    DWORD* dst = m_pOutput + begin + static_cast<intptr_t>(y) * m_nPitch;
    if (m_pImage)
        CopyPixelRow(dst, m_pImage + begin + static_cast<intptr_t>(height - 1 - y) * width,
                     end - begin);
    else
        ClearPixelRow(dst, end - begin);
}

void CTransitionEngine::WriteWholeFrame() {
    // Goes through the rectangle writer, so in overlay mode the whole frame passes through staging
    // and one WriteRect.
    WriteFrameRect(CRect(CPoint(0, 0), m_output.frame));
}

void CTransitionEngine::RunCut() {
    CFrameBuffer& device = *m_output.device;
    const int height = m_output.frame.cy;
    switch (m_output.deviceKind) {
        case 1:
            // The hold needs room for a second frame below the first; for example, 576 lines need
            // at least 1152 device lines. Standard 1 never holds.
            if (device.m_nStandard != 1 && height * 2 <= device.m_nLines) {
                // Hold the old picture below the frame while the new one is written. The
                // copy must be whole before it goes on show.
                device.CopyRect(0, height, m_output.frame.cx, height, 0, 0);
                device.Flush();
                device.SetDisplayStart(0, height);
                // The board takes a new display start at the next sync: wait for it, or
                // the frame being overwritten would still be the one on show.
                device.SyncOnce();
                WriteWholeFrame();
                device.SetDisplayStart(0, 0);
                // The same at the end: until the new frame is on show the held copy is, and
                // whatever comes next may write over it.
                device.SyncOnce();
            } else {
                WriteWholeFrame();
                device.SetDisplayStart(0, 0);
            }
            break;
        case 2: {
            constexpr int kHoldLine = 684;
            DWORD* saved = m_pOutput;
            m_pOutput = saved + static_cast<intptr_t>(kHoldLine) * m_nPitch;
            WriteWholeFrame();
            device.SetDisplayStart(0, kHoldLine);
            // m_pOutput is put back before the second write, so that write and every later run use
            // the real frame start.
            m_pOutput = saved;
            WriteWholeFrame();
            device.SetDisplayStart(0, 0);
            break;
        }
        default:
            WriteWholeFrame();
            break;
    }
}

void CTransitionEngine::RunDissolve() {
    CFrameBuffer& device = *m_output.device;
    const int width = m_output.frame.cx, height = m_output.frame.cy;
    const int d = m_nDuration;
    // inc is the step per field: 255 over d tenths of a second at 60 fields each. Example: d = 10
    // gives 60 fields and inc 4.25, so value runs 4.25, 8.5, ... 255. The bound inc + 254.99 lets
    // the field that reaches 255 through.
    const double inc = 255.0 / (d * 0.1 * 60);
    // Multiprocessor overlay output paces fields by the stopwatch; every other case waits for the
    // device's vertical sync.
    const bool byStopwatch = m_output.deviceKind == 1 && m_output.multiProcessor;

    // A fade out works from a copy of what is on air.
    std::vector<DWORD> held;
    if (!m_pImage) {
        held.resize(static_cast<size_t>(width) * height);
        for (int y = 0; y < height; ++y)
            std::memcpy(&held[static_cast<size_t>(y) * width],
                        m_pOutput + static_cast<intptr_t>(y) * m_nPitch, width * sizeof(DWORD));
    }
    if (!byStopwatch) device.StartOutput();

    double value = inc;
    bool heldFull = false;
    int field = 0;
    for (int64_t k = 0; value <= inc + 254.99 && !IsAborted(); ++k) {
        if (byStopwatch)
            m_stopwatch.WaitUntil((1000 * k / (6 * d)) * d * 100, 1);
        else
            device.WaitVSync();
        const int level = std::min(static_cast<int>(std::lround(value)), 255);
        // Each pass writes only every other line, alternating even and odd, so each level lands on
        // one field.
        for (int y = field; y < height; y += 2) {
            DWORD* dst = m_pOutput + static_cast<intptr_t>(y) * m_nPitch;
            if (m_pImage) {
                FadeInRow(dst, m_pImage + static_cast<intptr_t>(height - 1 - y) * width, width,
                          level);
            } else {
                // Rows come from held by y without flipping, because held is a copy of frame
                // memory. The level falls as 255 - value and reaches 0 on the last field.
                FadeOutRow(dst, &held[static_cast<size_t>(y) * width], width,
                           std::max(255.0 - value, 0.0));
            }
        }
        // With d = 10 a fade in writes 61 fields, the 61st giving the other field level 255. A
        // fade out ends after 60 fields.
        field ^= 1;
        AfterStep();
        // The first full-level field is written into the other field too before the end.
        if (m_pImage && level == 255 && !heldFull)
            heldFull = true;
        else
            value += inc;
    }
    device.StopOutput();
    // After a fade out the field written last but one is still at a low level, not zero; clearing
    // makes the whole frame black.
    if (!m_pImage) ClearOutput();
}

void CTransitionEngine::ClearOutput() {
    if (!m_pOutput) return;
    const int width = m_output.frame.cx, height = m_output.frame.cy;
    // Overlay mode clears the staging area and sends it with one WriteRect, the same route
    // WriteFrameRect takes.
    if (m_output.deviceKind == 1) {
        DWORD* base = m_output.staging + g_frameBufferOffset.x +
                      static_cast<intptr_t>(g_frameBufferOffset.y) * m_nPitch;
        for (int y = 0; y < height; ++y)
            ClearPixelRow(base + static_cast<intptr_t>(y) * m_nPitch, width);
        m_output.device->WriteRect(0, 0, g_frameBufferOffset.x, g_frameBufferOffset.y, width,
                                   height, m_nPitch, m_output.staging);
    } else {
        for (int y = 0; y < height; ++y)
            ClearPixelRow(m_pOutput + static_cast<intptr_t>(y) * m_nPitch, width);
    }
}

int EffectIconResource(int effect) {
    switch (effect) {
        case 0:
            return 281;
        case 1:
            return 294;
        case 2:
        case 3:
        case 6:
        case 7:
            return 282;
        case 4:
            return 292;
        case 5:
            return 293;
        case kDissolveEffect:
            return 283;
        default:
            // Effects from 8 up to below kEffectCount map to 300 plus the effect (12 gives 312).
            // Any other unlisted value gives 0.
            return effect >= 8 && effect < kEffectCount ? 300 + effect : 0;
    }
}
