// Puts a rendered full-frame picture on air, or takes the output to black, through one of
// 200 numbered effects paced in real time: 0 cut, 1..7 nothing, 175 dissolve, the rest
// wipes. The engine writes the device's frame memory directly, or on the overlay board
// through the staging buffer and one DMA write per rectangle.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

#include "devices/frame_buffer.h"
#include "platform/geometry.h"
#include "platform/stopwatch.h"
#include "playout/wipe_family.h"

class BlockGrid;
class WipeBatch;

// Per-step timing of the wipes, gathered only when asked for (benchmarks).
struct TransitionStepStats {
    int64_t steps = 0;
    int64_t worstStepNs = 0;      // drawing one step
    int64_t worstLatenessNs = 0;  // how late a step started against its due time
};

// What the engine writes to, taken once when it is constructed.
struct TransitionOutput {
    CFrameBuffer* device = nullptr;
    int deviceKind = 0;          // 0 null, 1 overlay board, 2 DigiSuite, 3 NTV2
    DWORD* staging = nullptr;    // the overlay board's staging buffer (device pitch)
    CSize frame;                 // the visible frame
    double frameAspect = 1.0;    // the frame aspect the iris corrects by
    bool multiInstance = false;  // yield after every step
    bool multiProcessor = true;  // the overlay dissolve is paced by the stopwatch

    // The current device and the runtime state record.
    static TransitionOutput Current();
};

class CTransitionEngine {
public:
    CTransitionEngine();
    explicit CTransitionEngine(const TransitionOutput& output,
                               StopwatchClock& clock = StopwatchClock::System());
    virtual ~CTransitionEngine();
    CTransitionEngine(const CTransitionEngine&) = delete;
    CTransitionEngine& operator=(const CTransitionEngine&) = delete;

    // One transition: `image` is a full-frame picture stored bottom-up (frame line y is
    // image row height - 1 - y), or null for black; `duration` in tenths of a second.
    void Run(const DWORD* image, int effect, int duration);
    // Blacks the whole output at once.
    void ClearOutput();

    // Rolls and crawls: feeds a run-length coded strip (rows of 4-byte pixels, frame-width
    // rows for a roll, frame-height columns for a crawl; `codedBytes` is the code's true
    // length) into the device's scroll ring while the device moves the picture. `speed`
    // 0..99 (99 slowest); with `runOut` the content scrolls on until it has left the frame.
    // Returns false when the feed could not run to its end: the strip's code is damaged or
    // short (the roll stops instead of airing stale bytes), or the device has no scroll
    // ring. An abort is not a failure. A feed clears an earlier abort when it starts, then
    // calls `started`, from where an abort reaches this feed.
    using FeedStarted = std::function<void()>;
    bool Roll(const uint8_t* strip, size_t codedBytes, int rows, int speed, bool runOut,
              const FeedStarted& started = {});
    bool Crawl(const uint8_t* strip, size_t codedBytes, int columns, int speed, bool runOut,
               const FeedStarted& started = {});
    // Speed level 0..9 (clamped): the device's step and delay from the speed table.
    void SetSpeedLevel(int level);
    void ChangeSpeed(int delta) { SetSpeedLevel(m_nSpeedLevel.load() + delta); }
    void SetScrollPause(bool paused);
    // Level of a page's speed value: (99 - speed) / 10, within 0..9.
    static int SpeedToLevel(int speed);

    // Ends a running transition (and roll or crawl) within one step. Sticky until cleared.
    void Abort() { m_bAbort.store(1); }
    void ClearAbort() { m_bAbort.store(0); }
    bool IsAborted() const { return m_bAbort.load() != 0; }

    void SetStepStats(TransitionStepStats* stats) { m_pStats = stats; }
    // What the engine writes to.
    const TransitionOutput& Output() const { return m_output; }

    // The seed of the random wipes (varies from run to run unless set).
    void SetRandomSeed(uint32_t seed) { m_random = WipeRandom(seed); }

    // 1 after a transition to black (and at construction), 0 after one in.
    std::atomic<int> m_bOutputClear{1};
    std::atomic<int> m_nSpeedLevel{0};

    // Longest duration accepted, in tenths of a second (the effect page's range).
    static constexpr int kMaxDuration = 99;

    // Frame rectangle writes from the incoming picture (or black); used by the cut and the
    // wipes. Public for the roll and crawl feeders and for tests.
    void WriteFrameRect(const CRect& rect);
    void WriteFramePoint(int x, int y);
    void WriteFramePoints(const CPoint* points, size_t count);
    // A run of n frame points of row y from x on.
    void WriteFrameRun(int x, int y, int n);

private:
    bool Feed(const uint8_t* strip, size_t codedBytes, int lines, int speed, bool runOut,
              int direction, const FeedStarted& started);
    void RunWipe(int effect);
    void RunCut();
    void RunDissolve();
    void WriteWholeFrame();
    // Waits until step k of n is due: (k x 1000 / n) x duration x 100 microseconds.
    void WaitStep(int64_t k, int64_t n);
    // Other instances get the processor after every step.
    void AfterStep() {
        if (m_output.multiInstance) std::this_thread::yield();
    }
    template <class Draw>
    void TimedStep(int64_t k, int64_t n, Draw&& draw);

    TransitionOutput m_output;
    DWORD* m_pOutput = nullptr;  // frame memory (moved by the DigiSuite cut)
    int m_nPitch = 0;
    CStopwatch m_stopwatch;
    WipeRandom m_random;
    std::atomic<int> m_bAbort{0};
    const DWORD* m_pImage = nullptr;
    int m_nDuration = 0;
    TransitionStepStats* m_pStats = nullptr;
    std::unique_ptr<WipeBatch> m_batch;  // what unpaced steps draw, kept between runs
};

// The bitmap resource of an effect's icon: 0 -> 281, 1 -> 294, 2, 3, 6, 7 -> 282, 4 -> 292,
// 5 -> 293, 175 -> 283, every other n from 8 to 199 -> 300 + n; 0 for numbers out of range.
int EffectIconResource(int effect);
