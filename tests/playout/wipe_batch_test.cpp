// The gathered drawing of unpaced wipes against the plain step-by-step drawing: after every
// step (every n-th of the long ones) the pixels written, as rectangles through the staging
// buffer and as line points straight into frame memory, are the same for every effect of
// the table, every grid, in NTSC, PAL and HD.
#include "playout/wipe_batch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "memory_frame_buffer.h"
#include "playout/effect_table.h"
#include "playout/transition_engine.h"
#include "transition_formats.h"

namespace {

// Which frame pixels were written, and how.
class RecordingTarget final : public WipeRasterTarget {
public:
    // Two marks per pixel, both zero at first: rects records what reached the frame as a filled
    // rectangle, points what reached it as a single plotted point, so a comparison shows which
    // path wrote a pixel as well as whether it was written.
    explicit RecordingTarget(CSize frame)
        : m_frame(frame),
          rects(static_cast<size_t>(frame.cx) * frame.cy, 0),
          points(rects.size(), 0) {}
    void FillRect(const CRect& r) override {
        // A rectangle reaching outside the frame fails the test here; the ASSERT returns from
        // FillRect before any out-of-range write.
        ASSERT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= m_frame.cx && r.bottom <= m_frame.cy);
        // Rows top inclusive to bottom exclusive; a rectangle with right equal to left marks
        // nothing.
        for (int y = r.top; y < r.bottom; ++y)
            std::fill_n(&rects[static_cast<size_t>(y) * m_frame.cx + r.left], r.Width(), 1);
    }
    void PlotPoint(int x, int y) override {
        ASSERT_TRUE(x >= 0 && y >= 0 && x < m_frame.cx && y < m_frame.cy);
        // A mark is set, not counted, so a point plotted twice matches one plotted once: the
        // comparison is of which pixels, not how often.
        points[static_cast<size_t>(y) * m_frame.cx + x] = 1;
    }

    CSize m_frame;
    std::vector<uint8_t> rects, points;
};

// Everything one wipe needs, built from the effect's table entry; two built from the same effect,
// format and seed start in the same state.
struct Wipe {
    std::unique_ptr<BlockGrid> grid;
    WipeRandom random{0};
    std::unique_ptr<WipeFamily> family;

    // For entries with heightOverWidth the grid gets the frame's own height over width (486 / 720
    // = 0.675 in NTSC) in place of the format's aspect.
    Wipe(int effect, const Format& f, uint32_t seed) : random(seed) {
        const EffectSpec* spec = FindEffect(effect);
        const CSize frame(f.width, f.height);
        const double aspect =
            spec->heightOverWidth ? static_cast<double>(frame.cy) / frame.cx : f.aspect;
        grid = std::make_unique<BlockGrid>(frame, spec->columns, spec->rows, spec->mirror,
                                           spec->rotation, aspect);
        // The context points at this Wipe's generator, so the family draws its numbers from it;
        // family is declared after random and is therefore destroyed before it.
        WipeContext context{grid->LocalWidth(), grid->LocalHeight(), grid->AspectFactor(), frame.cy,
                            &random};
        family =
            MakeWipeFamily(spec->kind, spec->params[0], spec->params[1], spec->params[2], context);
    }
};

// The steps after which the two are compared: the first ones, every n-th, the last.
bool Checkpoint(int64_t k, int64_t n) {
    // For 1200 steps the stride is 20: steps 0 to 3, every twentieth, and 1198 and 1199 are
    // checked; below 120 steps every step is.
    const int64_t stride = std::max<int64_t>(1, n / 60);
    return k < 4 || k % stride == 0 || k >= n - 2;
}

struct BatchCase {
    Format format;
    // Inclusive range of effect numbers this case walks.
    int firstEffect, lastEffect;
};

class EveryWipe : public ::testing::TestWithParam<BatchCase> {};

TEST_P(EveryWipe, GatheredStepsWriteWhatThePlainStepsWrite) {
    const BatchCase& p = GetParam();
    const CSize frame(p.format.width, p.format.height);
    for (int effect = p.firstEffect; effect <= p.lastEffect; ++effect) {
        if (ClassifyEffect(effect) != EffectClass::Wipe) continue;
        for (uint32_t seed : {7u, 1234u}) {
            // Separate families with the same seed, so their generators stay in step while one
            // draws plainly and the other gathers.
            Wipe plain(effect, p.format, seed), gathered(effect, p.format, seed);
            RecordingTarget written(frame);
            // The sink writes into the record after each step; the batch holds what it is given
            // until Flush.
            GridSink sink(*plain.grid, written);
            WipeBatch batch(*gathered.grid);
            // Families that draw through are not fed step by step: at each checkpoint a fresh
            // family draws the whole span in one call.
            const bool through = gathered.family->CanDrawThrough();
            const int64_t n = plain.family->StepCount();
            ASSERT_EQ(gathered.family->StepCount(), n);
            int compared = 0;
            for (int64_t k = 0; k < n; ++k) {
                plain.family->DrawStep(k, sink);
                if (!through) gathered.family->DrawStep(k, batch);
                if (!Checkpoint(k, n)) continue;
                // A new record each checkpoint, compared with the record of every plain step so
                // far, so each Flush must write all that was gathered since step 0.
                RecordingTarget flushed(frame);
                if (through) {
                    // Drawn in one go, once, by a family no step was drawn of; the
                    // generator moved on as the plain steps moved it.
                    Wipe fresh(effect, p.format, seed);
                    WipeBatch upTo(*fresh.grid);
                    // Compared with the plain record after step k, so this call must write what
                    // steps 0 through k wrote.
                    fresh.family->DrawThrough(k, upTo);
                    upTo.Flush(flushed);
                    // A copy, so taking one number to compare leaves the plain generator where its
                    // later steps need it.
                    WipeRandom plainNext = plain.random;
                    ASSERT_EQ(fresh.random.Next(), plainNext.Next())
                        << p.format.name << " effect " << effect << " step " << k;
                } else {
                    batch.Flush(flushed);
                }
                ++compared;
                // The first mismatch ends the test, naming format, effect, step and seed.
                ASSERT_TRUE(flushed.rects == written.rects)
                    << p.format.name << " effect " << effect << " rectangles after step " << k
                    << " of " << n << " seed " << seed;
                ASSERT_TRUE(flushed.points == written.points)
                    << p.format.name << " effect " << effect << " points after step " << k << " of "
                    << n << " seed " << seed;
            }
            EXPECT_GT(compared, 0);
            const EffectSpec* spec = FindEffect(effect);
            // Only the random kinds depend on the seed; the rest stop after the first.
            const bool random = spec->kind == WipeKind::RandomCells ||
                                spec->kind == WipeKind::RandomBands ||
                                spec->kind == WipeKind::RandomDiagonalBands;
            if (!random) break;  // one seed is enough
        }
    }
}

// Effects 8 to 199 in runs of 16 (8 to 23, ..., 184 to 199) for each format: 12 cases per format,
// 36 in all.
std::vector<BatchCase> BatchCases() {
    std::vector<BatchCase> cases;
    for (const Format& f : {kNtsc, kPal, kHd})
        for (int first = 8; first < 200; first += 16)
            cases.push_back({f, first, std::min(first + 15, 199)});
    return cases;
}

// Case names such as NTSC_8_23.
INSTANTIATE_TEST_SUITE_P(Effects, EveryWipe, ::testing::ValuesIn(BatchCases()),
                         [](const auto& info) {
                             return std::string(info.param.format.name) + "_" +
                                    std::to_string(info.param.firstEffect) + "_" +
                                    std::to_string(info.param.lastEffect);
                         });

// The grids the table does not use, with lines and rectangles anywhere, partly outside.
TEST(WipeBatchTest, AnyGridAndShapeWritesWhatTheGridSinkWrites) {
    struct GridCase {
        int columns, rows, mirror, rotation;
    };
    const GridCase grids[] = {{1, 1, 0, 0},  {3, 2, 2, 90},  {4, 3, 3, 180}, {5, 4, 1, 270},
                              {7, 5, 0, 90}, {16, 12, 3, 0}, {2, 7, 2, 270}};
    // Includes a zero-length line, lines with ends outside the frame, and lines drawn in either
    // direction.
    const CPoint ends[][2] = {{{0, 0}, {0, 0}},       {{0, 0}, {719, 485}},
                              {{-40, 10}, {900, 30}}, {{10, -50}, {30, 700}},
                              {{300, 200}, {5, 480}}, {{-5, -5}, {-1, -9}},
                              {{100, 0}, {0, 100}},   {{3, 7}, {1, 90}}};
    // Includes a one-pixel rectangle, one of zero width, and ones reaching past the frame on any
    // side.
    const CRect rects[] = {{0, 0, 1, 1},    {-5, -5, 3, 400}, {10, 20, 11, 21},
                           {30, 2, 500, 3}, {5, 5, 5, 9},     {-10, 40, 1000, 41}};
    const CSize frame(720, 486);
    for (const GridCase& g : grids) {
        const BlockGrid grid(frame, g.columns, g.rows, g.mirror, g.rotation, 0.9);
        RecordingTarget written(frame), flushed(frame);
        GridSink sink(grid, written);
        WipeBatch batch(grid);
        for (const auto& line : ends) {
            // The same calls, in the same order, go to both sinks.
            sink.Line(line[0], line[1]);
            batch.Line(line[0], line[1]);
        }
        for (const CRect& r : rects) {
            sink.Rect(r);
            batch.Rect(r);
            // Shifted by (2, 3) so the line points partly overlap the rectangle just drawn.
            const CRect moved(r.left + 2, r.top + 3, r.right + 2, r.bottom + 3);
            sink.LinePoints(moved);
            batch.LinePoints(moved);
        }
        batch.Flush(flushed);
        // Then the whole cell, of each kind, over what is there.
        RecordingTarget wholeWritten(frame), wholeFlushed(frame);
        GridSink wholeSink(grid, wholeWritten);
        WipeBatch whole(grid);
        // Both receive the identical call sequence through the WipeSink interface.
        for (WipeSink* s : {static_cast<WipeSink*>(&wholeSink), static_cast<WipeSink*>(&whole)}) {
            s->Rect(CRect(5, 5, 9, 9));
            s->Line({0, 0}, {40, 17});
            s->Rect(CRect(-3, -3, 2000, 2000));
            // Line points around the whole local cell.
            s->LinePoints(CRect(0, 0, grid.LocalWidth(), grid.LocalHeight()));
            s->Line({3, 0}, {9, 70});
        }
        whole.Flush(wholeFlushed);
        const std::string grid_name = std::to_string(g.columns) + "x" + std::to_string(g.rows) +
                                      " mirror " + std::to_string(g.mirror) + " rotation " +
                                      std::to_string(g.rotation);
        // EXPECT, not ASSERT, so all four comparisons are reported for each grid.
        EXPECT_TRUE(flushed.rects == written.rects) << grid_name;
        EXPECT_TRUE(flushed.points == written.points) << grid_name;
        EXPECT_TRUE(wholeFlushed.rects == wholeWritten.rects) << grid_name << " whole";
        EXPECT_TRUE(wholeFlushed.points == wholeWritten.points) << grid_name << " whole";
    }
}

// The whole engine: unpaced without statistics it gathers; with statistics asked for it
// draws step by step. Both leave frame memory and the staging buffer alike, on every
// device kind, starting from frame memory and staging that hold something else.
struct EngineRig {
    std::unique_ptr<MemoryFrameBuffer> device;
    std::vector<DWORD> staging;
    std::unique_ptr<CTransitionEngine> engine;
    TransitionStepStats stats;

    // Asking for step statistics is what puts the engine on its step-by-step path; without them it
    // gathers.
    EngineRig(const Format& f, int kind, bool stepByStep) {
        device = std::make_unique<MemoryFrameBuffer>(f.width, f.height, f.standard, 1024, f.lines);
        // Frame memory and staging start filled with non-uniform values, so anything an effect
        // leaves unwritten differs from what it writes.
        for (size_t i = 0; i < device->memory.size(); ++i)
            device->memory[i] = static_cast<DWORD>(i * 2654435761u);
        staging.resize(device->memory.size());
        for (size_t i = 0; i < staging.size(); ++i) staging[i] = static_cast<DWORD>(~i * 40503u);
        TransitionOutput out;
        out.device = device.get();
        out.deviceKind = kind;
        // Only device kind 1 gets a staging buffer; the other kinds run with none.
        out.staging = kind == 1 ? staging.data() : nullptr;
        out.frame = CSize(f.width, f.height);
        out.frameAspect = f.aspect;
        engine = std::make_unique<CTransitionEngine>(out);
        engine->SetRandomSeed(99);
        if (stepByStep) engine->SetStepStats(&stats);
    }
};

struct EngineCase {
    Format format;
    int kind;
};

class EngineBatch : public ::testing::TestWithParam<EngineCase> {};

TEST_P(EngineBatch, LeavesFrameMemoryAndStagingAsTheStepsDo) {
    const EngineCase& p = GetParam();
    std::vector<DWORD> picture(static_cast<size_t>(p.format.width) * p.format.height);
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = 0xFF000000u | static_cast<DWORD>(i * 7919u);
    // Both rigs start from identical memory and staging; only the drawing path differs.
    EngineRig plain(p.format, p.kind, true), gathered(p.format, p.kind, false);
    for (int effect = 8; effect < kEffectCount; ++effect) {
        if (ClassifyEffect(effect) != EffectClass::Wipe) continue;
        // Each wipe runs in with the picture, then out with no picture.
        for (const DWORD* image :
             {static_cast<const DWORD*>(picture.data()), static_cast<const DWORD*>(nullptr)}) {
            // The rigs keep their state from effect to effect, so any difference one effect leaves
            // stays visible after later ones.
            plain.engine->Run(image, effect, 0);
            gathered.engine->Run(image, effect, 0);
            ASSERT_TRUE(plain.device->memory == gathered.device->memory)
                << p.format.name << " kind " << p.kind << " effect " << effect
                << (image ? " in" : " out");
            ASSERT_TRUE(plain.staging == gathered.staging)
                << p.format.name << " kind " << p.kind << " effect " << effect
                << (image ? " in" : " out");
            // The engines must also agree on whether the output was left clear.
            EXPECT_EQ(plain.engine->m_bOutputClear.load(), gathered.engine->m_bOutputClear.load());
        }
    }
    // Shows the plain rig did draw step by step.
    EXPECT_GT(plain.stats.steps, 0);
}

// All three device kinds in NTSC, and kind 1 in HD and PAL.
INSTANTIATE_TEST_SUITE_P(Kinds, EngineBatch,
                         ::testing::Values(EngineCase{kNtsc, 0}, EngineCase{kNtsc, 1},
                                           EngineCase{kNtsc, 2}, EngineCase{kHd, 1},
                                           EngineCase{kPal, 1}),
                         [](const auto& info) {
                             return std::string(info.param.format.name) + "_kind" +
                                    std::to_string(info.param.kind);
                         });

TEST(WipeBatchTest, AbortedBeforeTheFirstStepWritesNothing) {
    EngineRig rig(kNtsc, 1, false);
    // Snapshots to compare against after the runs.
    const auto memory = rig.device->memory;
    const auto staging = rig.staging;
    std::vector<DWORD> picture(720 * 486, 0xFF123456u);
    // Aborted before any run, so no effect may write anything, whichever family it belongs to.
    rig.engine->Abort();
    for (int effect : {9, 11, 32, 92, 155, 185, 190}) rig.engine->Run(picture.data(), effect, 0);
    EXPECT_TRUE(rig.device->memory == memory);
    EXPECT_TRUE(rig.staging == staging);
    // No DMA transfer may have been issued either.
    EXPECT_EQ(rig.device->dmaWrites, 0);
}

}  // namespace
