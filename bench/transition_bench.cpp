// Transitions against the field period: every effect unpaced (total time and worst step),
// and the pacing of the heavy effects at real durations (how late the worst step started).
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <vector>

#include "playout/effect_table.h"
#include "playout/transition_engine.h"
#include "tests/playout/memory_frame_buffer.h"

namespace {

constexpr double kFieldNs = 1e9 * 1001 / 60000;  // NTSC field

struct Rig {
    MemoryFrameBuffer device;
    std::vector<DWORD> staging;
    std::vector<DWORD> picture;
    CTransitionEngine engine;

    static TransitionOutput Output(MemoryFrameBuffer& d, std::vector<DWORD>& staging, int kind) {
        TransitionOutput out;
        out.device = &d;
        out.deviceKind = kind;
        staging.assign(d.memory.size(), 0);
        out.staging = staging.data();
        out.frame = CSize(d.m_nWidth, d.m_nHeight);
        out.frameAspect = d.m_nStandard == 2 ? 1.0 : 0.9;
        return out;
    }
    Rig(int width, int height, int standard, int kind)
        : device(width, height, standard, 1024, standard == 2 ? 2048 : 1024),
          engine(Output(device, staging, kind)) {
        picture.assign(static_cast<size_t>(width) * height, 0xFF336699u);
        engine.SetRandomSeed(1);
    }
    // One effect in and out, unpaced: the time taken in nanoseconds.
    double InAndOutNs(int effect) {
        const auto t0 = std::chrono::steady_clock::now();
        engine.Run(picture.data(), effect, 0);
        engine.Run(nullptr, effect, 0);
        return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0)
            .count();
    }
};

void BM_EffectUnpaced(benchmark::State& state) {
    const int effect = static_cast<int>(state.range(0));
    const bool hd = state.range(1) != 0;
    Rig rig(hd ? 960 : 720, hd ? 540 : 486, hd ? 2 : 0, static_cast<int>(state.range(2)));
    TransitionStepStats stats;
    rig.engine.SetStepStats(&stats);
    double totalNs = 0;
    for (auto _ : state) totalNs += rig.InAndOutNs(effect);
    state.counters["total_x_field"] = totalNs / state.iterations() / 2 / kFieldNs;
    state.counters["worst_step_x_field"] = stats.worstStepNs / kFieldNs;
    state.counters["steps"] = static_cast<double>(stats.steps) / state.iterations() / 2;
}

void EveryEffect(benchmark::internal::Benchmark* b) {
    for (int hd : {0, 1})
        for (int effect = 0; effect < kEffectCount; ++effect)
            if (ClassifyEffect(effect) == EffectClass::Wipe) b->Args({effect, hd, 1});
}
BENCHMARK(BM_EffectUnpaced)->Apply(EveryEffect)->Iterations(2)->Unit(benchmark::kMillisecond);

// Each effect unpaced in and out without step statistics, as the program runs them (the
// steps are gathered and each pixel written once), on an NTSC overlay board.
void BM_EffectGathered(benchmark::State& state) {
    const int effect = static_cast<int>(state.range(0));
    Rig rig(720, 486, 0, 1);
    double totalNs = 0;
    for (auto _ : state) totalNs += rig.InAndOutNs(effect);
    state.counters["total_x_field"] = totalNs / state.iterations() / 2 / kFieldNs;
}
BENCHMARK(BM_EffectGathered)
    ->DenseRange(8, kEffectCount - 1)
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);

// Nanoseconds of processor time of the whole process (the engine and any thread it uses).
double ProcessCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// Every one of the 200 effects run unpaced in and out on an NTSC overlay board, nobody
// asking for step statistics, as a ratio to one NTSC frame period: x_frame of wall time
// (with the engine's short pause before and after every run), cpu_x_frame of processor time.
void BM_AllEffectsUnpaced(benchmark::State& state) {
    Rig rig(720, 486, 0, 1);
    double totalNs = 0, cpuNs = 0;
    for (auto _ : state) {
        const double c0 = ProcessCpuNs();
        const auto t0 = std::chrono::steady_clock::now();
        for (int effect = 0; effect < kEffectCount; ++effect) {
            rig.engine.Run(rig.picture.data(), effect, 0);
            rig.engine.Run(nullptr, effect, 0);
        }
        totalNs +=
            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        cpuNs += ProcessCpuNs() - c0;
    }
    state.counters["x_frame"] = totalNs / state.iterations() / (2 * kFieldNs);
    state.counters["cpu_x_frame"] = cpuNs / state.iterations() / (2 * kFieldNs);
}
BENCHMARK(BM_AllEffectsUnpaced)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The heavy effects paced for real: lateness of the worst step as a share of a field, and
// the whole run against its nominal duration.
void BM_EffectPacing(benchmark::State& state) {
    const int effect = static_cast<int>(state.range(0));
    const int duration = static_cast<int>(state.range(1));
    Rig rig(720, 486, 0, 1);
    TransitionStepStats stats;
    rig.engine.SetStepStats(&stats);
    double totalNs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        rig.engine.Run(rig.picture.data(), effect, duration);
        totalNs +=
            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["worst_late_x_field"] = stats.worstLatenessNs / kFieldNs;
    state.counters["actual_x_nominal"] = totalNs / state.iterations() / (duration * 1e8);
}
BENCHMARK(BM_EffectPacing)
    ->ArgsProduct({{155, 173, 156, 164, 176, 185, 190}, {1, 10}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
