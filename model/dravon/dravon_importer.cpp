/*
 * Reads a sibling file, converts it in memory and writes the result as the temporary document.
 * ConvertDravonDocument does the reading, converting and writing. ImportDravonDocument fills the
 * font tables first, turns a damaged file into an operator message, and removes the temporary file
 * on each failure path.
 */
#include "model/dravon/dravon_importer.h"

#include <system_error>

#include "devices/working_folders.h"
#include "model/document_host.h"
#include "model/dravon/dravon_codes.h"
#include "model/dravon/dravon_converter.h"
#include "platform/atomic_file.h"
#include "platform/file.h"
#include "platform/file_exception.h"

namespace {

// Sibling documents are small; a larger file is not one.
constexpr uintmax_t kMaxDravonBytes = uintmax_t{64} << 20;

}  // namespace

bool ConvertDravonDocument(const std::filesystem::path& input, const std::filesystem::path& output) {
    std::vector<uint8_t> bytes;
    try {
        std::error_code ec;
        const uintmax_t size = std::filesystem::file_size(input, ec);
        // The size is checked before reading, so an oversized or unsized file is refused without
        // being loaded.
        if (ec || size > kMaxDravonBytes) return false;
        bytes = platform::File::ReadAll(input);
    } catch (const platform::FileException&) {
        return false;
    }
    CDravonConverter converter(bytes);
    const std::vector<uint8_t> document = converter.Convert();
    platform::WriteFileAtomically(output, document);
    return true;
}

std::filesystem::path ImportDravonDocument(const std::filesystem::path& mdf) {
    const std::filesystem::path temp = g_tempDir / kDravonTempName;
    auto removeTemp = [&temp] {
        std::error_code ec;
        std::filesystem::remove(temp, ec);
    };
    BuildKoreanFontTables();
    try {
        if (ConvertDravonDocument(mdf, temp)) return temp;
    } catch (const DravonInvalidFormat&) {
        removeTemp();
        DocumentHost().ShowMessage(std::string(kDravonInvalidFormat));
        return {};
    } catch (...) {
        removeTemp();
        throw;
    }
    removeTemp();
    return {};
}
