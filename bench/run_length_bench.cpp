// Run-length decode of 720-pixel 4-byte lines as playout feeds a roll, and the encode of the
// same frame, against one memcpy of the frame's bytes.
#include <random>
#include <vector>

#include "bench/bench_reference.h"
#include "platform/byte_stream.h"
#include "render/run_length_decoder.h"
#include "render/run_length_encoder.h"

namespace {

// Together with kLines, this is one NTSC frame of 4-byte pixels, the same size as the memcpy
// reference.
constexpr int kWidth = 720;
constexpr int kLines = 486;

// A title-like frame: transparent ground, lines of text as short runs of fill and border
// with anti-aliased edges between them.
const std::vector<uint32_t>& Frame() {
    // The frame is built once, on the first call; the fixed seed gives the same frame on every
    // run.
    static const std::vector<uint32_t> frame = [] {
        std::vector<uint32_t> f(size_t{kWidth} * kLines, 0);
        std::mt19937 gen(42);
        for (int y = 0; y < kLines; ++y) {
            // Rows come in bands of 40: rows 0–39 stay transparent, rows 40–79 carry strokes, and
            // so on.
            if ((y / 40) % 2 == 0) continue;  // bands of text lines
            uint32_t* row = &f[static_cast<size_t>(y) * kWidth];
            // From x = 60, each pass writes 2 to 7 opaque white pixels, a half-alpha edge of
            // random colour, and a black border, then skips 0 to 9 pixels.
            for (int x = 60; x < kWidth - 60;) {
                const int stroke = 2 + static_cast<int>(gen() % 6);
                for (int k = 0; k < stroke && x < kWidth; ++k) row[x++] = 0xFFFFFFFFu;
                row[x++] = 0x80000000u | (gen() & 0xFFFFFF);  // edge
                row[x++] = 0xFF000000u;                       // border
                x += static_cast<int>(gen() % 10);
            }
        }
        return f;
    }();
    return frame;
}

const std::vector<uint8_t>& Code() {
    // The encoded bytes are produced once from Frame() and shared by every decode iteration.
    static const std::vector<uint8_t> code = [] {
        platform::MemoryStream stream;
        CRunLengthFileWriter writer(4, stream);
        for (int y = 0; y < kLines; ++y) writer.EncodeRow(&Frame()[static_cast<size_t>(y) * kWidth], kWidth);
        return stream.TakeBytes();
    }();
    return code;
}

void BM_RunLengthDecodeLines(benchmark::State& state) {
    const auto& code = Code();
    std::vector<uint32_t> line(kWidth);
    bench::RatioTimer timer(state, bench::FrameMemcpyNanoseconds());
    for (auto _ : state) {
        timer.Time([&] {
            // A fresh view and reader each iteration make decoding start again at the first row.
            platform::MemoryView view(code);
            CRunLengthFileReader reader(4, code.size(), view);
            // Every row decodes into the same one-line buffer; only the time is wanted.
            for (int y = 0; y < kLines; ++y) reader.Decode(line.data(), kWidth);
            benchmark::DoNotOptimize(line.data());
        });
    }
    // Each iteration counts as one full frame's bytes, so throughput reads directly against
    // memcpy.
    state.SetBytesProcessed(state.iterations() * int64_t{bench::kNtscFrameBytes});
    state.counters["coded_bytes"] = static_cast<double>(code.size());
}
BENCHMARK(BM_RunLengthDecodeLines);

void BM_RunLengthEncodeLines(benchmark::State& state) {
    const auto& frame = Frame();
    platform::MemoryStream stream;
    CRunLengthFileWriter writer(4, stream);
    bench::RatioTimer timer(state, bench::FrameMemcpyNanoseconds());
    for (auto _ : state) {
        // The rewind sits outside the timed body and lets each iteration overwrite the previous
        // encoding instead of extending it.
        stream.Seek(0);
        timer.Time([&] {
            for (int y = 0; y < kLines; ++y) writer.EncodeRow(&frame[static_cast<size_t>(y) * kWidth], kWidth);
        });
    }
    state.SetBytesProcessed(state.iterations() * int64_t{bench::kNtscFrameBytes});
}
BENCHMARK(BM_RunLengthEncodeLines);

}  // namespace
