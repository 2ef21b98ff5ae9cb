// Benchmarks report speed as a ratio to a reference measured in the same run, so the
// figures compare across machines: usually one NTSC frame's memcpy (720 x 486 x 4 bytes).
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

namespace bench {

// Nanoseconds for one memcpy of `bytes` (best of several rounds, measured once per size).
inline double MemcpyNanoseconds(size_t bytes) {
    std::vector<uint8_t> a(bytes, 1), b(bytes, 2);
    double best = 1e30;
    for (int round = 0; round < 50; ++round) {
        const auto t0 = std::chrono::steady_clock::now();
        std::memcpy(b.data(), a.data(), bytes);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::nano>(t1 - t0).count());
    }
    return best > 0 ? best : 1.0;
}

constexpr size_t kNtscFrameBytes = 720 * 486 * 4;

inline double FrameMemcpyNanoseconds() {
    static const double ns = MemcpyNanoseconds(kNtscFrameBytes);
    return ns;
}

// Times the body of a benchmark loop and reports the mean per iteration as a ratio to
// `referenceNs` in the counter `name` (e.g. "x_memcpy").
class RatioTimer {
public:
    RatioTimer(benchmark::State& state, double referenceNs, const char* name = "x_memcpy")
        : m_state(state), m_reference(referenceNs), m_name(name) {}
    ~RatioTimer() {
        if (m_count > 0)
            m_state.counters[m_name] = (m_totalNs / m_count) / m_reference;
    }
    template <class F>
    void Time(F&& body) {
        const auto t0 = std::chrono::steady_clock::now();
        body();
        const auto t1 = std::chrono::steady_clock::now();
        m_totalNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        ++m_count;
    }

private:
    benchmark::State& m_state;
    double m_reference;
    const char* m_name;
    double m_totalNs = 0;
    int64_t m_count = 0;
};

}  // namespace bench
