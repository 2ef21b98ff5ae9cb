// Arbitrary bytes as an embedded-file package: the directory is read and every member is
// extracted into a scratch folder, answering yes to every question. Nothing may appear
// outside that folder.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "model/package/embedded_package.h"

namespace fs = std::filesystem;

namespace {


const fs::path& Scratch() {
    static const fs::path root = [] {
        // In memory where there is such a folder: every extraction syncs its file.
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path p = base / ("tovik-fuzz-package-" + std::to_string(::getpid()));
        fs::create_directories(p / "out");
        return p;
    }();
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path package = Scratch() / "in.qve";
    const fs::path out = Scratch() / "out";
    std::ofstream(package, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    CReplacingPackagePrompt prompt;
    CEmbeddedPackage reader;
    reader.SetPrompt(&prompt);
    if (reader.ReadDirectory(package) == PKG_DONE) reader.ExtractToFolder(package, out, nullptr);
    // Only the package and the extraction folder may be there.
    for (const auto& item : fs::directory_iterator(Scratch()))
        if (item.path() != package && item.path() != out) std::abort();
    for (const auto& item : fs::directory_iterator(out)) {
        if (item.is_directory()) std::abort();
        fs::remove(item.path());
    }
    return 0;
}
