/*
 * Builds and parses the clipboard records. Each writer stores the current clipboard version as an
 * int32, then lets the page or text serialize its selection into a memory archive. Each reader
 * checks that version before handing the archive back to the same serialize call in load mode, and
 * turns an archive exception into false. Fill records are checked by size and by a terminating
 * zero in the path before ColorSet parses them. Text crosses between UTF-8 and code page 949 in
 * both directions.
 */
#include "model/clipboard_records.h"

#include <cstring>

#include "model/page.h"
#include "model/text_object.h"
#include "platform/byte_stream.h"
#include "platform/cp949.h"
#include "platform/fw_archive.h"

namespace {

using platform::FwArchive;

// Reads the version of a record; nothing outside the versions the readers know.
bool ReadVersion(FwArchive& ar) {
    const int32_t version = ar.ReadInt();
    // The archive version is set only after the range test, so nested records branch on a version
    // the readers know; a record stamped 1 or 14 is refused here before any object is read.
    if (version < kClipboardMinVersion || version > kClipboardVersion) return false;
    ar.SetVersion(version);
    return true;
}

}  // namespace

std::vector<uint8_t> WriteObjectsRecord(CPage& page) {
    platform::MemoryStream bytes;
    FwArchive ar(bytes, FwArchive::store);
    // Set before writing, so the objects take the layout that the reader will select from the
    // stored int.
    ar.SetVersion(kClipboardVersion);
    ar.WriteInt(kClipboardVersion);
    page.SerializeObjects(ar, true);
    ar.Flush();
    return bytes.TakeBytes();
}

bool ReadObjectsRecord(CPage& page, std::span<const uint8_t> record) {
    try {
        platform::MemoryView bytes(record);
        FwArchive ar(bytes, FwArchive::load);
        if (!ReadVersion(ar)) return false;
        page.SerializeObjects(ar, true);
        return true;
    } catch (const platform::ArchiveException&) {
        return false;
    }
}

std::vector<uint8_t> WriteCharsRecord(CTextObject& text) {
    platform::MemoryStream bytes;
    FwArchive ar(bytes, FwArchive::store);
    ar.SetVersion(kClipboardVersion);
    ar.WriteInt(kClipboardVersion);
    // The count goes ahead of the cells so the reader knows how many to take.
    const int32_t count = text.CountSelectedCells();
    ar.WriteInt(count);
    text.SerializeSelection(ar, count);
    ar.Flush();
    return bytes.TakeBytes();
}

bool ReadCharsRecord(CTextObject& text, std::span<const uint8_t> record) {
    try {
        platform::MemoryView bytes(record);
        FwArchive ar(bytes, FwArchive::load);
        if (!ReadVersion(ar)) return false;
        const int32_t count = ar.ReadInt();
        text.SerializeSelection(ar, count);
        return true;
    } catch (const platform::ArchiveException&) {
        return false;
    }
}

std::optional<ColorSet> ReadColorSetRecord(std::span<const uint8_t> record) {
    if (record.size() != ColorSet::kRecordSize) return std::nullopt;
    const auto* path = record.data() + offsetof(ColorSet, path);
    // A zero byte is required inside the path field, so the path is terminated before FromBytes
    // reads it.
    if (!std::memchr(path, 0, ColorSet::kPathSize)) return std::nullopt;
    ColorSet fill;
    if (!fill.FromBytes(record)) return std::nullopt;
    return fill;
}

std::string PastedTextToCp949(std::string_view utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        char32_t ch = 0;
        size_t n = platform::cp949::DecodeUtf8(utf8, i, ch);
        if (n == 0) {
            ++i;  // not UTF-8: skipped
            continue;
        }
        i += n;
        // ASCII passes through unchanged; other code points map through the code page table, where
        // 0 means there is no code page 949 character and the character is dropped.
        const uint16_t code = ch < 0x80 ? static_cast<uint16_t>(ch) : platform::cp949::UnicodeToCode(ch);
        if (code == 0) continue;
        const size_t bytes = code > 0xFF ? 2 : 1;
        // Checked before either byte is appended, so a two-byte character is never split: with
        // 16383 bytes already out, a two-byte code stops the loop while a one-byte code still
        // fits.
        if (out.size() + bytes > kMaxPastedText) break;
        if (code > 0xFF) out += static_cast<char>(code >> 8);
        out += static_cast<char>(code & 0xFF);
    }
    return out;
}

std::string CopiedTextToUtf8(std::string_view cp949) {
    return platform::cp949::ToUtf8(cp949);
}
