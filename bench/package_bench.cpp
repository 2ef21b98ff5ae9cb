// Export and import of a package holding 50 MB of pictures, as ratios to the work neither
// can do without, measured alternately in the same run: export against deflating the same
// bytes at zlib level 6 into one file written atomically, import against inflating them
// into the same files written atomically. The ratio to a plain copy is printed beside.
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_reference.h"
#include "model/package/embedded_package.h"
#include "platform/atomic_file.h"
#include "platform/file.h"
#include "platform/paths.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPictures = 10;
constexpr size_t kPictureBytes = 5u << 20;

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

template <class F>
double Nanoseconds(F&& body) {
    const auto t0 = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
}

// One picture deflated at level 6, as the exporter's stream does it.
std::vector<uint8_t> Deflated(const std::vector<uint8_t>& bytes) {
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::vector<uint8_t> out(size);
    if (compress2(out.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), 6) != Z_OK)
        return {};
    out.resize(size);
    return out;
}

// Export's floor: read each picture, deflate it, write all of it into one file atomically.
void ExportFloor() {
    platform::AtomicFile out(Pictures() / "floor.qve");
    for (int i = 0; i < kPictures; ++i) {
        const std::vector<uint8_t> packed =
            Deflated(platform::File::ReadAll(Pictures() / "pictures" / PictureName(i)));
        out.Write(packed.data(), packed.size());
    }
    out.Commit();
}

// Import's floor: inflate each member (already in memory) into its own file, atomically.
void ImportFloor(const std::vector<std::vector<uint8_t>>& members) {
    fs::create_directories(Pictures() / "floor-out");
    std::vector<uint8_t> bytes(kPictureBytes);
    for (int i = 0; i < kPictures; ++i) {
        uLongf size = static_cast<uLongf>(bytes.size());
        uncompress(bytes.data(), &size, members[i].data(), static_cast<uLong>(members[i].size()));
        platform::AtomicFile out(Pictures() / "floor-out" / PictureName(i));
        out.Write(bytes.data(), size);
        out.Commit();
    }
}

void PackageExport(benchmark::State& state) {
    CEmbeddedPackage package;
    Fill(package);
    double ours = 0, floor = 0;
    for (auto _ : state) {
        floor += Nanoseconds(ExportFloor);
        ours += Nanoseconds([&] { package.WritePackage(Pictures() / "bench.qve", nullptr); });
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["x_deflate_write"] = ours / floor;
    state.counters["x_copy"] = ours / n / CopyNanoseconds();
}
BENCHMARK(PackageExport)->Unit(benchmark::kMillisecond)->Iterations(2);

void PackageImport(benchmark::State& state) {
    CEmbeddedPackage package;
    Fill(package);
    package.WritePackage(Pictures() / "bench.qve", nullptr);
    std::vector<std::vector<uint8_t>> members;
    for (int i = 0; i < kPictures; ++i)
        members.push_back(Deflated(platform::File::ReadAll(Pictures() / "pictures" / PictureName(i))));
    CReplacingPackagePrompt prompt;
    CEmbeddedPackage reader;
    reader.SetPrompt(&prompt);
    double ours = 0, floor = 0;
    for (auto _ : state) {
        fs::remove_all(Pictures() / "out");
        fs::remove_all(Pictures() / "floor-out");
        floor += Nanoseconds([&] { ImportFloor(members); });
        ours += Nanoseconds(
            [&] { reader.ExtractToFolder(Pictures() / "bench.qve", Pictures() / "out", nullptr); });
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["x_inflate_write"] = ours / floor;
    state.counters["x_copy"] = ours / n / CopyNanoseconds();
}
BENCHMARK(PackageImport)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
