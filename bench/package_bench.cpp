// Export and import of a package holding 50 MB of pictures, as ratios to a plain copy of the
// same bytes measured in the same run.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_reference.h"
#include "model/package/embedded_package.h"
#include "platform/paths.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPictures = 10;
constexpr size_t kPictureBytes = 5u << 20;

struct NoPrompt : IPackagePrompt {
    PackageAnswer AskReplace(const std::string&, bool) override { return PackageAnswer::yes; }
    PackageAnswer AskChangePath(const std::string&, bool) override { return PackageAnswer::no; }
    fs::path ChooseSavePath(const fs::path&, const std::string&, const std::string&,
                            const fs::path&) override {
        return {};
    }
};

// "p<i>.tga"; built by appending, which the compiler does not mistake for an overlap.
std::string PictureName(int i) {
    return std::string("p").append(std::to_string(i)).append(".tga");
}

// The benchmark's folder, removed when the program ends.
struct ScratchFolder {
    fs::path path;
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// Ten 5 MB pictures of smooth gradients with some noise, as photographs and titles are.
const fs::path& Pictures() {
    static const ScratchFolder folder{[] {
        fs::path f = fs::temp_directory_path() / ("tovik-bench-package-" + std::to_string(::getpid()));
        fs::create_directories(f / "pictures");
        uint32_t noise = 1;
        std::vector<uint8_t> bytes(kPictureBytes);
        for (int i = 0; i < kPictures; ++i) {
            for (size_t j = 0; j < bytes.size(); ++j) {
                noise = noise * 1664525u + 1013904223u;
                bytes[j] = static_cast<uint8_t>((j / 4096 + j % 256 / 8 + i) + (noise >> 29));
            }
            std::ofstream(f / "pictures" / PictureName(i), std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
        return f;
    }()};
    return folder.path;
}

double CopyNanoseconds() {
    static const double ns = [] {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kPictures; ++i) {
            const std::string name = PictureName(i);
            fs::copy_file(Pictures() / "pictures" / name, Pictures() / ("copy-" + name),
                          fs::copy_options::overwrite_existing);
        }
        return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    }();
    return ns;
}

void Fill(CEmbeddedPackage& package) {
    package.Reset();
    for (int i = 0; i < kPictures; ++i)
        package.AddFile(platform::PathToCp949(Pictures() / "pictures" / PictureName(i)));
}

void PackageExport(benchmark::State& state) {
    CEmbeddedPackage package;
    Fill(package);
    bench::RatioTimer ratio(state, CopyNanoseconds(), "x_copy");
    for (auto _ : state) ratio.Time([&] { package.WritePackage(Pictures() / "bench.qve", nullptr); });
}
BENCHMARK(PackageExport)->Unit(benchmark::kMillisecond)->Iterations(2);

void PackageImport(benchmark::State& state) {
    CEmbeddedPackage package;
    Fill(package);
    package.WritePackage(Pictures() / "bench.qve", nullptr);
    NoPrompt prompt;
    CEmbeddedPackage reader;
    reader.SetPrompt(&prompt);
    bench::RatioTimer ratio(state, CopyNanoseconds(), "x_copy");
    for (auto _ : state) {
        fs::remove_all(Pictures() / "out");
        ratio.Time([&] { reader.ExtractToFolder(Pictures() / "bench.qve", Pictures() / "out", nullptr); });
    }
}
BENCHMARK(PackageImport)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
