// Runs a fuzz target without libFuzzer: every seed file of the folder given, then each
// seed cut short, bit-flipped and spliced by a fixed generator, so the test build exercises
// every reader on hostile input under the sanitizers.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Defined by the targets that set something up before their first input, as libFuzzer calls it.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

std::vector<std::vector<uint8_t>> LoadSeeds(const char* dir) {
    std::vector<std::vector<uint8_t>> seeds;
    std::error_code ec;
    if (dir && std::filesystem::is_directory(dir, ec)) {
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir, ec)) {
            if (!e.is_regular_file()) continue;
            std::ifstream in(e.path(), std::ios::binary);
            seeds.emplace_back(std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>());
        }
    }
    seeds.emplace_back();  // the empty input
    return seeds;
}

}  // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    const auto seeds = LoadSeeds(argc > 1 ? argv[1] : nullptr);
    std::mt19937 gen(12345);
    size_t runs = 0;
    for (const auto& s : seeds) {
        LLVMFuzzerTestOneInput(s.data(), s.size());
        ++runs;
        for (int round = 0; round < 300; ++round) {
            std::vector<uint8_t> m = s;
            if (m.empty() || round % 5 == 0) {
                m.resize(1 + gen() % 512);
                for (auto& b : m) b = static_cast<uint8_t>(gen());
            } else {
                switch (round % 4) {
                    case 0:
                        m.resize(gen() % m.size());
                        break;
                    case 1:
                        for (int k = 0; k < 1 + round % 8; ++k)
                            m[gen() % m.size()] ^= 1u << (gen() % 8);
                        break;
                    case 2:
                        m[gen() % m.size()] = static_cast<uint8_t>(0xFF * (gen() & 1));
                        break;
                    default: {
                        const auto& o = seeds[gen() % seeds.size()];
                        if (!o.empty()) m.insert(m.begin() + gen() % m.size(), o.begin(), o.end());
                    }
                }
            }
            LLVMFuzzerTestOneInput(m.data(), m.size());
            ++runs;
        }
    }
    std::printf("%zu inputs run\n", runs);
    return 0;
}
