/*
 * Tests CTransitionEngine::Run on MemoryFrameBuffer devices in three formats, with output kind 0
 * (no staging) and kind 1 (with staging). Pictures are handed over bottom-up as MakePicture builds
 * them, and FrameEquals flips them to compare with the device's top-down frame, taking a null
 * picture as all black. The tests run every effect number in and out, then check the effects that
 * do nothing, cuts, overlay cuts seen through the device's scan-out hook, dissolve field counts
 * and levels, abort, clearing, the runtime record and effect icon ids.
 */
#include "playout/transition_engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "devices/runtime_state.h"
#include "memory_frame_buffer.h"
#include "playout/effect_table.h"
#include "transition_formats.h"

namespace {

// A picture bottom-up as the renderer delivers it; pixel value encodes its top-down place.
std::vector<DWORD> MakePicture(int w, int h) {
    std::vector<DWORD> img(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img[x + static_cast<size_t>(h - 1 - y) * w] = 0xFF000000u | (y << 12) | x;
    return img;
}

bool FrameEquals(const MemoryFrameBuffer& dev, const std::vector<DWORD>* picture) {
    const int w = dev.m_nWidth, h = dev.m_nHeight;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // A null picture expects 0 in every pixel.
            const DWORD want = picture ? (*picture)[x + static_cast<size_t>(h - 1 - y) * w] : 0;
            if (dev.At(x, y) != want) return false;
        }
    return true;
}

struct Rig {
    std::unique_ptr<MemoryFrameBuffer> device;
    std::vector<DWORD> staging;
    std::unique_ptr<CTransitionEngine> engine;

    Rig(const Format& f, int kind) {
        device = std::make_unique<MemoryFrameBuffer>(f.width, f.height, f.standard, 1024, f.lines);
        TransitionOutput out;
        out.device = device.get();
        out.deviceKind = kind;
        // Staging is as large as the device memory but handed to the engine only for kind 1; kind
        // 0 gets null.
        staging.assign(device->memory.size(), 0);
        out.staging = kind == 1 ? staging.data() : nullptr;
        out.frame = CSize(f.width, f.height);
        out.frameAspect = f.aspect;
        engine = std::make_unique<CTransitionEngine>(out);
        // A fixed seed makes any effect that draws random numbers repeat the same way on each run.
        engine->SetRandomSeed(42);
    }
};

// Every effect number: in leaves the flipped picture, out leaves black.
struct CoverageCase {
    Format format;
    int kind;
    int firstEffect, lastEffect;
};

class EveryEffect : public ::testing::TestWithParam<CoverageCase> {};

TEST_P(EveryEffect, TakesThePictureInAndOut) {
    const CoverageCase& p = GetParam();
    Rig rig(p.format, p.kind);
    const auto picture = MakePicture(p.format.width, p.format.height);
    for (int e = p.firstEffect; e <= p.lastEffect; ++e) {
        // Numbers 1 to 7 are skipped here; EffectsOneToSevenDoNothing covers them.
        if (e >= 1 && e <= 7) continue;
        rig.engine->Run(picture.data(), e, 0);
        EXPECT_TRUE(FrameEquals(*rig.device, &picture)) << "in, effect " << e;
        EXPECT_EQ(rig.engine->m_bOutputClear.load(), 0);
        // The dissolve out runs field by field; give it a duration so it fades.
        rig.engine->Run(nullptr, e, e == kDissolveEffect ? 1 : 0);
        EXPECT_TRUE(FrameEquals(*rig.device, nullptr)) << "out, effect " << e;
        EXPECT_EQ(rig.engine->m_bOutputClear.load(), 1);
    }
}

std::vector<CoverageCase> CoverageCases() {
    std::vector<CoverageCase> cases;
    for (const Format& f : {kNtsc, kPal, kHd})
        for (int kind : {0, 1})
            for (int first = -2; first < 202; first += 34)
                cases.push_back({f, kind, first, std::min(first + 33, 201)});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Effects, EveryEffect, ::testing::ValuesIn(CoverageCases()),
                         [](const auto& info) {
                             const auto& p = info.param;
                             return std::string(p.format.name) +
                                    (p.kind ? "_overlay_" : "_memory_") +
                                    std::to_string(p.firstEffect + 2) + "_" +
                                    std::to_string(p.lastEffect + 2);
                         });

TEST(TransitionEngine, EffectsOneToSevenDoNothing) {
    Rig rig(kNtsc, 0);
    const auto picture = MakePicture(720, 486);
    rig.engine->Run(picture.data(), 0, 0);
    for (int e = 1; e <= 7; ++e) {
        // With a picture cut in first, each of 1 to 7 run out with duration 10 must leave it on
        // screen and the clear flag unset.
        rig.engine->Run(nullptr, e, 10);
        EXPECT_TRUE(FrameEquals(*rig.device, &picture)) << e;
        EXPECT_EQ(rig.engine->m_bOutputClear.load(), 0) << e;
    }
}

TEST(TransitionEngine, CutToBlackSetsTheClearFlag) {
    Rig rig(kNtsc, 0);
    const auto picture = MakePicture(720, 486);
    rig.engine->Run(picture.data(), 0, 0);
    EXPECT_EQ(rig.engine->m_bOutputClear.load(), 0);
    rig.engine->Run(nullptr, 0, 0);
    EXPECT_TRUE(FrameEquals(*rig.device, nullptr));
    EXPECT_EQ(rig.engine->m_bOutputClear.load(), 1);
}

TEST(TransitionEngine, OverlayCutNeverShowsAHalfWrittenFrame) {
    for (const Format& f : {kNtsc, kHd}) {
        Rig rig(f, 1);
        const auto a = MakePicture(f.width, f.height);
        std::vector<DWORD> b(a.size());
        // Inverting the colour bits while keeping alpha makes every pixel of b differ from a, so
        // any mix of the two on show would be caught.
        for (size_t i = 0; i < a.size(); ++i) b[i] = a[i] ^ 0x00FFFFFFu;
        rig.engine->Run(a.data(), 0, 0);
        // Top-down forms of what may be seen.
        auto topDown = [&](const std::vector<DWORD>& img) {
            std::vector<DWORD> t(img.size());
            for (int y = 0; y < f.height; ++y)
                std::copy_n(&img[static_cast<size_t>(f.height - 1 - y) * f.width], f.width,
                            &t[static_cast<size_t>(y) * f.width]);
            return t;
        };
        const auto oldShown = topDown(a), newShown = topDown(b);
        int views = 0;
        // Every scanned-out frame must be wholly the old picture or wholly the new one.
        rig.device->onShow = [&](const std::vector<DWORD>& shown) {
            ++views;
            EXPECT_TRUE(shown == oldShown || shown == newShown) << f.name;
        };
        rig.device->displayStarts.clear();
        rig.device->syncs = 0;
        rig.engine->Run(b.data(), 0, 0);
        EXPECT_GE(views, 3);
        // Display start moves to line f.height, where the held copy lies below the frame, and then
        // back to 0.
        EXPECT_EQ(rig.device->displayStarts, (std::vector<int>{f.height, 0})) << f.name;
        // The held copy is on show first, and the new frame before the cut returns.
        EXPECT_EQ(rig.device->syncs, 2) << f.name;
        EXPECT_EQ(rig.device->ScanOut(), newShown);
    }
}

TEST(TransitionEngine, PalOverlayCutWritesOnlyAtLineZero) {
    Rig rig(kPal, 1);
    const auto picture = MakePicture(720, 576);
    rig.engine->Run(picture.data(), 0, 0);
    EXPECT_EQ(rig.device->blits, 0);
    EXPECT_EQ(rig.device->displayStarts, std::vector<int>{0});
    for (int y = 576; y < 1024; ++y) ASSERT_EQ(rig.device->At(5, y), 0u);
}

TEST(TransitionEngine, DissolveOfOneSecondTakes61FieldsAndEndsAtFullLevel) {
    Rig rig(kNtsc, 0);
    std::vector<DWORD> picture(720 * 486, 0x80336699u);
    // Duration 10 runs one second; fading in takes 61 field waits, while FadeOutEndsBlack sees 60
    // for the same duration.
    rig.engine->Run(picture.data(), kDissolveEffect, 10);
    EXPECT_EQ(rig.device->vsyncs, 61);
    EXPECT_EQ(rig.device->starts, 1);
    EXPECT_EQ(rig.device->stops, 1);
    // Both fields at level 255: the picture unchanged.
    EXPECT_TRUE(FrameEquals(*rig.device, &picture));
}

TEST(TransitionEngine, DissolveLevelsRiseByAFieldStep) {
    // Abort during the third field's wait: that field is still written (level values 4.25,
    // 8.5, 12.75 on lines 0, 1, 0) and the fourth is not.
    Rig rig(kNtsc, 0);
    std::vector<DWORD> picture(720 * 486, 0xFF102030u);
    rig.device->onVSync = [&] {
        // The abort comes inside the third field's wait.
        if (rig.device->vsyncs == 3) rig.engine->Abort();
    };
    rig.engine->Run(picture.data(), kDissolveEffect, 10);
    EXPECT_EQ(rig.device->vsyncs, 3);
    EXPECT_EQ(rig.device->At(0, 0) >> 24, 0xFFu * 13 / 255);
    EXPECT_EQ(rig.device->At(0, 1) >> 24, 0xFFu * 9 / 255);
    EXPECT_EQ(rig.device->At(0, 0) & 0xFFFFFF, 0x102030u);
}

TEST(TransitionEngine, FadeOutEndsBlack) {
    Rig rig(kNtsc, 0);
    const auto picture = MakePicture(720, 486);
    rig.engine->Run(picture.data(), 0, 0);
    rig.engine->Run(nullptr, kDissolveEffect, 10);
    EXPECT_EQ(rig.device->vsyncs, 60);
    EXPECT_TRUE(FrameEquals(*rig.device, nullptr));
    EXPECT_EQ(rig.engine->m_bOutputClear.load(), 1);
}

TEST(TransitionEngine, DissolveWithoutDurationIsACut) {
    // Zero and negative durations both cut at once, waiting on no field.
    for (int d : {0, -5}) {
        Rig rig(kNtsc, 0);
        const auto picture = MakePicture(720, 486);
        rig.engine->Run(picture.data(), kDissolveEffect, d);
        EXPECT_TRUE(FrameEquals(*rig.device, &picture));
        EXPECT_EQ(rig.device->vsyncs, 0);
    }
}

TEST(TransitionEngine, UnknownNumbersCut) {
    // Numbers outside the effect table fall back to a cut, whatever the duration.
    for (int e : {-1, 200, 5000}) {
        Rig rig(kNtsc, 0);
        const auto picture = MakePicture(720, 486);
        rig.engine->Run(picture.data(), e, 50);
        EXPECT_TRUE(FrameEquals(*rig.device, &picture)) << e;
    }
}

TEST(TransitionEngine, AbortEndsAWipeEarly) {
    Rig rig(kNtsc, 0);
    const auto picture = MakePicture(720, 486);
    // An abort set before Run stays set: the 9.9 s wipe ends at once, leaving the frame black,
    // until ClearAbort lets the next cut through.
    rig.engine->Abort();
    rig.engine->Run(picture.data(), 9, 99);  // would take 9.9 s
    EXPECT_TRUE(FrameEquals(*rig.device, nullptr));
    rig.engine->ClearAbort();
    rig.engine->Run(picture.data(), 9, 0);
    EXPECT_TRUE(FrameEquals(*rig.device, &picture));
}

TEST(TransitionEngine, ClearOutputBlacksTheFrameOnBothPaths) {
    for (int kind : {0, 1}) {
        Rig rig(kNtsc, kind);
        const auto picture = MakePicture(720, 486);
        rig.engine->Run(picture.data(), 0, 0);
        // ClearOutput blacks the frame whether or not the engine has staging.
        rig.engine->ClearOutput();
        EXPECT_TRUE(FrameEquals(*rig.device, nullptr)) << kind;
    }
}

TEST(TransitionEngine, DissolvePacingFollowsTheRuntimeRecord) {
    // The global runtime record is saved and put back so later tests see it unchanged.
    const int saved = g_sysState.bMultiProcessor;
    for (int multi : {0, 1}) {
        g_sysState.bMultiProcessor = multi;
        EXPECT_EQ(TransitionOutput::Current().multiProcessor, multi != 0);
    }
    g_sysState.bMultiProcessor = saved;
}

TEST(TransitionEngine, IconResources) {
    const std::pair<int, int> cases[] = {{0, 281},   {1, 294},   {2, 282},   {3, 282}, {4, 292},
                                         {5, 293},   {6, 282},   {7, 282},   {8, 308}, {174, 474},
                                         {175, 283}, {176, 476}, {199, 499}, {200, 0}, {-1, 0}};
    for (const auto& [effect, id] : cases) EXPECT_EQ(EffectIconResource(effect), id) << effect;
}

}  // namespace
