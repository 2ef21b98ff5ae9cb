/*
 * Reads a document's header straight from its bytes with a byte cursor. It skips the font table,
 * channel set and run settings by their sizes to reach the first page's thumbnail. The path
 * overload checks the extension and file type, then reads a prefix of the file. It retries once
 * with a larger prefix when the first one was too short.
 */
#include "model/document_preview.h"

#include <algorithm>
#include <string_view>
#include <system_error>

#include "model/vexal_doc.h"
#include "platform/cp949.h"
#include "platform/file.h"
#include "platform/file_exception.h"
#include "render/byte_cursor.h"
#include "render/page_thumbnail.h"

namespace {

constexpr size_t kFontRecordBytes = 60;
constexpr size_t kRunSettingsBytes = 20;
constexpr size_t kEffectBytes = 28;
constexpr size_t kThumbnailCells =
    static_cast<size_t>(CPageThumbnail::kSize.cx) * CPageThumbnail::kSize.cy;
// Most headers lie in the first bytes; a larger one is read whole up to the cap.
constexpr uint64_t kHeaderGuess = 256 * 1024;
constexpr uint64_t kMaxPreviewRead = 64u << 20;

// A framework archive string's length prefix.
uint64_t StringLength(ByteCursor& in) {
    const uint8_t b = in.U8();
    // A length below 0xFF fits in the first byte. 0xFF escapes to 16 bits, and 0xFFFE or 0xFFFF
    // there escapes to 32 bits: bytes FF 10 00 give 16.
    if (b < 0xFF) return b;
    const uint16_t w = in.U16();
    if (w < 0xFFFE) return w;
    return in.U32();
}

std::optional<std::vector<uint8_t>> ReadPrefix(const std::filesystem::path& path, uint64_t limit) {
    try {
        platform::File file(path, platform::File::Mode::Read);
        const uint64_t n = std::min(file.Size(), limit);
        std::vector<uint8_t> bytes(n);
        // A short read counts as failure rather than a truncated prefix.
        if (file.Read(bytes.data(), n) != n) return std::nullopt;
        return bytes;
    } catch (const platform::FileException&) {
        return std::nullopt;
    }
}

}  // namespace

std::optional<std::vector<uint16_t>> ReadDocumentThumbnail(std::span<const uint8_t> bytes) {
    ByteCursor in(bytes);
    const uint64_t signatureLength = StringLength(in);
    if (signatureLength != CVexalDoc::kSignature.size()) return std::nullopt;
    const auto signature = in.Take(signatureLength);
    if (!in.Ok() || !std::equal(signature.begin(), signature.end(), CVexalDoc::kSignature.begin()))
        return std::nullopt;
    if (in.I32() != CVexalDoc::kMagic) return std::nullopt;
    const int64_t version = int64_t{in.I32()} - CVexalDoc::kVersionBias;
    if (!in.Ok() || version < kFirstPreviewVersion || version > CVexalDoc::kVersion)
        return std::nullopt;
    const int32_t fonts = in.I32();
    // Bounding the count by the remaining bytes keeps the product within the buffer and rules out
    // overflow in the skip.
    if (fonts < 0 || uint64_t(fonts) > in.Remaining() / kFontRecordBytes) return std::nullopt;
    in.Skip(size_t(fonts) * kFontRecordBytes);
    if (version >= 12) {
        // The channel set ends with its first byte 0xFF.
        while (in.Ok() && in.U8() != 0xFF) {
        }
    }
    if (version >= 10) in.Skip(kRunSettingsBytes);
    const int32_t pages = in.I32();
    in.Skip(kEffectBytes);
    const auto cells = in.Take(kThumbnailCells * 2);
    // A zero or negative page count means there is no first page, and so no thumbnail.
    if (!in.Ok() || pages <= 0) return std::nullopt;
    std::vector<uint16_t> thumbnail(kThumbnailCells);
    for (size_t i = 0; i < kThumbnailCells; ++i)
        thumbnail[i] = static_cast<uint16_t>(cells[2 * i] | cells[2 * i + 1] << 8) & 0x7FFF;
    return thumbnail;
}

std::optional<std::vector<uint16_t>> ReadDocumentThumbnail(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || platform::cp949::ToLower(name.substr(dot + 1)) != "kvd")
        return std::nullopt;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    // A document whose header ends within the first 256 KiB is parsed from that prefix alone.
    // Otherwise up to 64 MiB is read and parsed again.
    for (const uint64_t limit : {kHeaderGuess, kMaxPreviewRead}) {
        const auto bytes = ReadPrefix(path, limit);
        if (!bytes) return std::nullopt;
        if (auto thumbnail = ReadDocumentThumbnail(*bytes)) return thumbnail;
        // A prefix shorter than the limit held the whole file, so a larger read would find nothing
        // more.
        if (bytes->size() < limit) return std::nullopt;  // the whole file was read
    }
    return std::nullopt;
}
