/*
 * Builds packages and unpacks them. Member files are deflated one after another behind an optional
 * copied file, followed by a directory and a trailer that readers find from the end. Writing runs
 * AppendToCopy → WriteBody into an AtomicFile that is committed only when the whole body was
 * written. Reading runs ReadDirectory, which parses the directory backwards into m_entries, then
 * ExtractAll or ExtractEntry, which pass each member through ExtractOne. ExtractOne checks
 * Refusal, lets ResolveTarget settle overwrites and denied paths with the operator, and inflates
 * into an AtomicFile. m_running refuses re-entry, m_cancel is polled throughout, m_overwriteMode
 * keeps to-all answers across members until Reset, and m_failures and m_renames collect results
 * for the caller.
 */
#include "model/package/embedded_package.h"

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <system_error>

#include "devices/working_folders.h"
#include "model/ui_language.h"
#include "platform/atomic_file.h"
#include "platform/cp949.h"
#include "platform/error_text.h"
#include "platform/file.h"
#include "platform/file_exception.h"
#include "platform/paths.h"

namespace fs = std::filesystem;

namespace {

// String 61218 and 61219.
const char kReplaceEn[] = "Already exists. Replace existing file?    ";
// Each Ko text below is the one UiText can return in place of the En text before it.
const char kReplaceKo[] = "은(는) 이미 있습니다. 바꾸시겠습니까?";
const char kDeniedEn[] = "Access Denied. Do you want Change the path?   ";
const char kDeniedKo[] = "이 경로에 접근이 거부되었습니다. \n경로를 새로 지정하시겠습니까?   ";

// Why a member was not written.
const char kSelfEn[] = "It would replace the package being imported.";
const char kSelfKo[] = "가져오고 있는 패키지 파일을 덮어쓰게 됩니다.";
const char kLinkEn[] = "Its path passes through a symbolic link.";
const char kLinkKo[] = "경로에 심볼릭 링크가 있습니다.";
const char kDamagedEn[] = "Its data in the package is damaged.";
const char kDamagedKo[] = "패키지 안의 데이터가 손상되었습니다.";
const char kBadNameEn[] = "Its name is not a path it may be written to.";
const char kBadNameKo[] = "이 이름으로는 쓸 수 없습니다.";

// Appends the least significant byte first: 0x01020304 appends 04 03 02 01.
void PutLe32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

bool Writable(const fs::path& p) { return ::access(p.c_str(), W_OK) == 0; }

// Whether an existing part of the path, the last one included, is a symbolic link.
bool PassesThroughLink(const fs::path& path) {
    fs::path part;
    for (const auto& name : path) {
        part /= name;
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(part, ec);
        if (ec || !fs::exists(status)) return false;
        if (fs::is_symlink(status)) return true;
    }
    return false;
}

// For example "x.bmp" and text T give "\"x.bmp\" T ".
std::string Quoted(const fs::path& target, const char* text) {
    return "\"" + platform::PathToCp949(target) + "\" " + text + " ";
}

// One zlib stream, ended on every path.
struct Deflater {
    z_stream z{};
    bool ok = deflateInit(&z, 6) == Z_OK;
    ~Deflater() { deflateEnd(&z); }
};
struct Inflater {
    z_stream z{};
    bool ok = inflateInit(&z) == Z_OK;
    ~Inflater() { inflateEnd(&z); }
};

// Marks an operation as running for its whole extent.
struct RunningGuard {
    bool& flag;
    explicit RunningGuard(bool& f) : flag(f) { flag = true; }
    ~RunningGuard() { flag = false; }
};

}  // namespace

CEmbeddedPackage::CEmbeddedPackage(fs::path programFile) : m_programFile(std::move(programFile)) {}

// The overwrite mode goes back to asking, so to-all answers from one extraction do not carry into
// the next.
void CEmbeddedPackage::Reset() {
    for (CPackageEntry& e : m_entries) e.Reset();
    m_count = 0;
    m_directorySize = 0;
    m_directoryStart = 0;
    m_renames.clear();
    m_failures.clear();
    m_overwriteMode = OVERWRITE_ASK;
}

// Returns PKG_OUTPUT_ERROR so that callers can return its result directly.
int CEmbeddedPackage::Fail(const fs::path& target, std::string reason) {
    m_failures.push_back({target, std::move(reason)});
    return PKG_OUTPUT_ERROR;
}

// Empty when the member may be written. equivalent reports false for a target that does not exist
// yet.
std::string CEmbeddedPackage::Refusal(const fs::path& target) const {
    std::error_code ec;
    if (fs::equivalent(target, m_source, ec)) return UiText(kSelfEn, kSelfKo);
    // A link could lead a stored path anywhere; into a folder the operator chose, a member
    // only ever replaces a link.
    if (m_toOriginalPaths && PassesThroughLink(target)) return UiText(kLinkEn, kLinkKo);
    return {};
}

// Refuses a full list, a path already listed and a file SetFromFile rejects; the slot of a
// rejected file is reused by the next call.
bool CEmbeddedPackage::AddFile(const std::string& path) {
    if (m_count >= kMaxEntries) return false;
    for (int i = 0; i < m_count; ++i)
        if (m_entries[i].m_path == path) return false;
    if (!m_entries[m_count].SetFromFile(path)) return false;
    ++m_count;
    return true;
}

// Above 10,000,000 the base is divided first: base 20,000,000 and done 5,000,000 give 5,000,000 /
// 200,000 = 25. A base of 0 reports 100, and no result exceeds 100.
int CEmbeddedPackage::Percent(uint64_t done) const {
    uint64_t percent = 100;
    if (m_percentBase > 10'000'000)
        percent = done / (m_percentBase / 100);
    else if (m_percentBase > 0)
        percent = done * 100 / m_percentBase;
    return static_cast<int>(std::min<uint64_t>(percent, 100));
}

// Returns PKG_BODY_WRITTEN even after a cancel; then the directory holds only the count and the
// trailer, and AppendToCopy does not commit.
int CEmbeddedPackage::WriteBody(platform::ByteStream& out, const Callback& callback) {
    auto notify = [&](int code, const void* data) {
        if (callback) callback(code, data);
    };
    try {
        std::vector<uint8_t> in(kChunk), buffer(kChunk);
        for (int i = 0; i < m_count && !m_cancel; ++i) {
            CPackageEntry& entry = m_entries[i];
            std::optional<platform::File> file;
            try {
                file.emplace(entry.m_source, platform::File::Mode::Read);
            } catch (const platform::FileException&) {
                // A source that cannot be opened ends the whole body without a failure record.
                return PKG_SOURCE_ERROR;
            }
            notify(PKG_MEMBER_START, &entry);
            const uint64_t offset = out.Tell();
            // Offsets are stored in 32 bits, so a member starting past that range ends the write.
            if (offset > std::numeric_limits<uint32_t>::max()) return PKG_OUTPUT_ERROR;
            entry.m_dataOffset = static_cast<uint32_t>(offset);
            Deflater d;
            if (!d.ok) return PKG_OUTPUT_ERROR;
            // Progress of each member is measured against its uncompressed size.
            m_percentBase = file->Size();
            // Writes the filled part of the buffer, makes all of it free again and returns the
            // byte count.
            auto flush = [&] {
                const size_t n = kChunk - d.z.avail_out;
                if (n) out.Write(buffer.data(), n);
                d.z.next_out = buffer.data();
                d.z.avail_out = kChunk;
                return n;
            };
            d.z.next_out = buffer.data();
            d.z.avail_out = kChunk;
            for (;;) {
                if (d.z.avail_in == 0) {
                    const size_t n = file->Read(in.data(), kChunk);
                    // The end of the source ends feeding; the Z_FINISH loop below drains what zlib
                    // still holds.
                    if (n == 0) break;
                    d.z.next_in = in.data();
                    d.z.avail_in = static_cast<uInt>(n);
                }
                const int r = deflate(&d.z, Z_NO_FLUSH);
                flush();
                // Any result but Z_OK, such as Z_BUF_ERROR when no progress is possible, ends the
                // feeding loop.
                if (r != Z_OK) break;
                const int percent = Percent(d.z.total_in);
                notify(PKG_PERCENT, &percent);
                if (m_cancel) break;
            }
            file.reset();
            // Z_FINISH is repeated until it yields no output or returns anything but Z_OK; the
            // last call returns Z_STREAM_END.
            while (!m_cancel) {
                const int r = deflate(&d.z, Z_FINISH);
                if (flush() == 0 || r != Z_OK) break;
            }
            entry.m_compressedSize = static_cast<uint32_t>(d.z.total_out);
            notify(PKG_MEMBER_DONE, &entry);
        }
        // Per entry: offset, original size and compressed size as little-endian 32-bit values,
        // then the path and its length, then the name and its length.
        std::vector<uint8_t> directory;
        for (int i = 0; i < m_count && !m_cancel; ++i) {
            const CPackageEntry& e = m_entries[i];
            PutLe32(directory, e.m_dataOffset);
            PutLe32(directory, e.m_originalSize);
            PutLe32(directory, e.m_compressedSize);
            directory.insert(directory.end(), e.m_path.begin(), e.m_path.end());
            // Each length follows its text, so a reader walking backwards meets the length first.
            PutLe32(directory, static_cast<uint32_t>(e.m_path.size()));
            directory.insert(directory.end(), e.m_name.begin(), e.m_name.end());
            PutLe32(directory, static_cast<uint32_t>(e.m_name.size()));
        }
        // The trailer: count, then the version and the marker that ReadDirectory checks at offsets
        // 4 and 8.
        PutLe32(directory, static_cast<uint32_t>(m_count));
        directory.insert(directory.end(), kVersion, kVersion + kVersionSize);
        directory.insert(directory.end(), kMarker, kMarker + kMarkerSize);
        out.Write(directory.data(), directory.size());
        return PKG_BODY_WRITTEN;
    } catch (const platform::FileException& e) {
        m_fileError = platform::DescribeException(e);
        return PKG_OUTPUT_ERROR;
    }
}

// An empty source copies nothing, so the body starts at offset 0.
int CEmbeddedPackage::WritePackage(const fs::path& package, Callback callback) {
    return AppendToCopy({}, package, std::move(callback));
}

// Reports only whether there is anything to write; no stub is produced here.
int CEmbeddedPackage::WriteSelfExtractor(int, const fs::path&, Callback) {
    if (m_count == 0) return PKG_NO_ENTRIES;
    return PKG_NO_STUB;
}

int CEmbeddedPackage::AppendToCopy(const fs::path& source, const fs::path& output,
                                   Callback callback) {
    if (m_count == 0) return PKG_NO_ENTRIES;
    if (m_running) return PKG_OUTPUT_ERROR;
    RunningGuard running(m_running);
    m_cancel = false;
    m_fileError.clear();
    // The package appears whole under its name or not at all.
    std::optional<platform::AtomicFile> out;
    try {
        out.emplace(output);
    } catch (const platform::FileException& e) {
        m_fileError = platform::DescribeException(e);
        return PKG_OUTPUT_ERROR;
    }
    // The source is copied verbatim first, so member offsets taken with Tell count from the start
    // of the whole output.
    if (!source.empty()) {
        try {
            platform::File in(source, platform::File::Mode::Read);
            std::vector<uint8_t> buffer(1 << 16);
            while (const size_t n = in.Read(buffer.data(), buffer.size())) out->Write(buffer.data(), n);
        } catch (const platform::FileException& e) {
            m_fileError = platform::DescribeException(e);
            return PKG_COPY_FAILED;
        }
    }
    const int body = WriteBody(*out, callback);
    if (body != PKG_BODY_WRITTEN) return body;
    // A cancelled package is never committed.
    if (m_cancel) return PKG_CANCELLED;
    try {
        out->Commit();
    } catch (const platform::FileException& e) {
        m_fileError = platform::DescribeException(e);
        return PKG_OUTPUT_ERROR;
    }
    return PKG_DONE;
}

// Reset runs first, so a failed read leaves no entries behind.
int CEmbeddedPackage::ReadDirectory(const fs::path& package) {
    Reset();
    m_fileError.clear();
    std::optional<platform::File> file;
    try {
        file.emplace(package, platform::File::Mode::Read);
        const uint64_t size = file->Size();
        // A file shorter than the trailer cannot be a package.
        if (size < kTrailerSize) return PKG_NOT_PACKAGE;
        uint8_t trailer[kTrailerSize];
        file->Seek(size - kTrailerSize);
        if (file->Read(trailer, kTrailerSize) != kTrailerSize) return PKG_NOT_PACKAGE;
        if (std::memcmp(trailer + 8, kMarker, kMarkerSize) != 0 ||
            std::memcmp(trailer + 4, kVersion, kVersionSize) != 0)
            return PKG_NOT_PACKAGE;
        const uint32_t count = Le32(trailer);
        // A package without members is reported apart from a file that is not a package.
        if (count == 0) return PKG_NO_ENTRIES;
        if (count > kMaxEntries) return PKG_NOT_PACKAGE;
        // The directory can be no longer than the largest entries would make it.
        const uint64_t most = kTrailerSize + uint64_t(count) * (20 + 2 * uint64_t(kMaxNameBytes));
        const uint64_t tail = std::min<uint64_t>(size, most);
        std::vector<uint8_t> bytes(tail);
        file->Seek(size - tail);
        if (file->Read(bytes.data(), tail) != tail) return PKG_NOT_PACKAGE;
        // pos marks the end of the part not yet parsed and moves backwards.
        uint64_t pos = tail - kTrailerSize;
        // The length sits in the 4 bytes before pos and the text before that. From pos 100, a
        // length of 10 takes bytes 86..95 and leaves pos at 86. Lengths over kMaxNameBytes or past
        // the start are rejected.
        auto takeText = [&](std::string& text) {
            if (pos < 4) return false;
            const uint32_t n = Le32(&bytes[pos - 4]);
            if (n > kMaxNameBytes || n > pos - 4) return false;
            pos -= 4 + n;
            text.assign(reinterpret_cast<const char*>(&bytes[pos]), n);
            return true;
        };
        std::vector<CPackageEntry> read(count);
        // Entries are filled from last to first, and the name is taken before the path, the
        // reverse of the writing order.
        for (int i = static_cast<int>(count) - 1; i >= 0; --i) {
            if (m_cancel) return PKG_CANCELLED;
            CPackageEntry& e = read[i];
            if (!takeText(e.m_name) || !takeText(e.m_path) || pos < 12) return PKG_NOT_PACKAGE;
            pos -= 12;
            e.m_dataOffset = Le32(&bytes[pos]);
            e.m_originalSize = Le32(&bytes[pos + 4]);
            e.m_compressedSize = Le32(&bytes[pos + 8]);
        }
        // The absolute offset of the directory's first byte.
        const uint64_t start = size - (tail - pos);
        // Every member's stream lies before the directory.
        for (const CPackageEntry& e : read)
            if (uint64_t(e.m_dataOffset) + e.m_compressedSize > start) return PKG_NOT_PACKAGE;
        // Entries reach m_entries only after every check passed; count is at most kMaxEntries, as
        // in AddFile.
        std::copy(read.begin(), read.end(), m_entries.begin());
        m_count = static_cast<int>(count);
        m_directoryStart = start;
        m_directorySize = size - start;
        return PKG_DONE;
    } catch (const platform::FileException& e) {
        m_fileError = platform::DescribeException(e);
        // A failure before the file opened is a cannot-open; a failure after it means a bad
        // package.
        return file ? PKG_NOT_PACKAGE : PKG_CANNOT_OPEN;
    }
}

// Empty names, dot names and names with a NUL byte give an empty path, which the callers treat as
// a bad name.
fs::path CEmbeddedPackage::FolderTarget(const fs::path& folder, const CPackageEntry& entry) {
    const std::string name = PackageNameOf(entry.m_name);
    if (name.empty() || name == "." || name == ".." || name.find('\0') != std::string::npos)
        return {};
    return folder / platform::PathFromCp949(name);
}

// "C:\\show\\a.tga" becomes "/show/a.tga" unless ResolveWindowsPath finds a local counterpart for
// the stored path. Relative paths and any ".." part give an empty path.
fs::path CEmbeddedPackage::OriginalTarget(const CPackageEntry& entry) {
    std::string path = entry.m_path;
    if (path.empty() || path.find('\0') != std::string::npos) return {};
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.size() >= 2 && path[1] == ':') path.erase(0, 2);  // the drive
    if (path.empty() || path[0] != '/') return {};
    for (const auto& part : fs::path(path))
        if (part == "..") return {};
    if (auto existing = platform::ResolveWindowsPath(entry.m_path)) return *existing;
    return platform::PathFromCp949(path);
}

// Compared in upper case, so ".kvd" counts too.
bool CEmbeddedPackage::IsDocument(const fs::path& target) const {
    const std::string ext = platform::cp949::ToUpper(platform::PathToCp949(target.extension()));
    return ext == ".KVD";
}

// Returns TARGET_WRITE, TARGET_SKIP or TARGET_CANCEL and may replace target. A document is never
// covered by a to-all mode: it is always asked about, and no-to-all is not offered for it.
int CEmbeddedPackage::ResolveTarget(fs::path& target) {
    const bool document = IsDocument(target);
    bool denied = false;
    std::error_code ec;
    if (fs::exists(target, ec)) {
        if (m_overwriteMode == OVERWRITE_ALL && !document) {
            if (Writable(target)) return TARGET_WRITE;
            denied = true;
        } else if (m_overwriteMode == SKIP_EXISTING && !document) {
            return TARGET_SKIP;
        } else {
            const PackageAnswer answer =
                m_prompt ? m_prompt->AskReplace(Quoted(target, UiText(kReplaceEn, kReplaceKo)),
                                                !document)
                         : PackageAnswer::cancel;
            // The document's location is recorded whatever the answer.
            if (document) m_documentPath = target;
            switch (answer) {
            // Yes-to-all sets the mode, then is checked like yes.
            case PackageAnswer::yesToAll: m_overwriteMode = OVERWRITE_ALL; [[fallthrough]];
            case PackageAnswer::yes:
                if (Writable(target)) return TARGET_WRITE;
                denied = true;
                break;
            case PackageAnswer::noToAll: m_overwriteMode = SKIP_EXISTING; [[fallthrough]];
            case PackageAnswer::no: return TARGET_SKIP;
            case PackageAnswer::cancel: return TARGET_CANCEL;
            }
        }
    }
    // The nearest folder above the target that exists.
    fs::path ancestor = target.parent_path();
    while (!ancestor.empty() && !fs::exists(ancestor, ec)) {
        const fs::path up = ancestor.parent_path();
        // At the root the parent equals the path itself, so the climb stops there.
        if (up == ancestor) break;
        ancestor = up;
    }
    const bool found = !ancestor.empty() && fs::exists(ancestor, ec);
    // A file in the way of a folder, or a folder we may not write: access denied.
    if (found && (!fs::is_directory(ancestor, ec) || !Writable(ancestor))) denied = true;
    // No existing folder, or a denied one, offers another path, unless an earlier no-to-all made
    // such members skip silently.
    if (!found || denied) {
        if (m_overwriteMode == SKIP_DENIED) return TARGET_SKIP;
        const PackageAnswer answer =
            m_prompt ? m_prompt->AskChangePath(Quoted(target, UiText(kDeniedEn, kDeniedKo)),
                                               document)
                     : PackageAnswer::no;
        switch (answer) {
        case PackageAnswer::yes:
        case PackageAnswer::yesToAll: {
            const std::string ext = platform::PathToCp949(target.extension());
            const std::string upper = platform::cp949::ToUpper(ext);
            // Animation files start the chooser in the animation folder, all others in the image
            // folder.
            const fs::path start = upper == ".WQF" || upper == ".VUN" ? g_animationDir : g_imageDir;
            // Reached only with a prompt: without one the answer is no.
            const fs::path chosen = m_prompt->ChooseSavePath(target, ext, "*" + ext + "|*" + ext + "||",
                                                             start);
            if (chosen.empty()) return document ? TARGET_CANCEL : TARGET_SKIP;
            // Records the member's stored path when one is being extracted, the target it would
            // have had and the path chosen instead.
            m_renames.push_back(
                {m_extracting ? m_extracting->m_path : platform::PathToCp949(target), target, chosen});
            target = chosen;
            if (document) m_documentPath = target;
            return TARGET_WRITE;
        }
        case PackageAnswer::no: return document ? TARGET_CANCEL : TARGET_SKIP;
        case PackageAnswer::noToAll: m_overwriteMode = SKIP_DENIED; return TARGET_SKIP;
        case PackageAnswer::cancel: return TARGET_CANCEL;
        }
    }
    // A failure to create the folders is left for the write to report.
    fs::create_directories(target.parent_path(), ec);
    if (document) m_documentPath = target;
    return TARGET_WRITE;
}

int CEmbeddedPackage::ExtractOne(platform::ByteStream& package, const CPackageEntry& entry,
                                 fs::path target, const Callback& callback) {
    if (std::string why = Refusal(target); !why.empty()) return Fail(target, std::move(why));
    // Set only around ResolveTarget, so that a rename records the member's stored path.
    m_extracting = &entry;
    const fs::path stored = target;
    const int decision = ResolveTarget(target);
    m_extracting = nullptr;
    if (decision == TARGET_SKIP) return PKG_DONE;
    if (decision == TARGET_CANCEL) return PKG_CANCELLED;
    // A path the operator chose instead is the operator's, links and all.
    std::error_code ec;
    if (target != stored && fs::equivalent(target, m_source, ec))
        return Fail(target, UiText(kSelfEn, kSelfKo));
    try {
        // A member that does not inflate whole leaves an existing file as it was.
        platform::AtomicFile out(target);
        package.Seek(entry.m_dataOffset);
        Inflater inflater;
        if (!inflater.ok) return Fail(target, platform::DescribeException(std::bad_alloc()));
        z_stream& z = inflater.z;
        std::vector<uint8_t> in(kChunk), buffer(kChunk);
        // Progress is measured against the compressed size, since total_in is what advances.
        m_percentBase = entry.m_compressedSize;
        uint64_t left = entry.m_compressedSize;
        uint64_t produced = 0;
        bool ended = false, tooLong = false;
        // Counts all output, but stops writing once it passes the declared size, so damaged data
        // cannot grow the file beyond it.
        auto flush = [&] {
            const size_t n = kChunk - z.avail_out;
            produced += n;
            if (produced > entry.m_originalSize) tooLong = true;
            if (n && !tooLong) out.Write(buffer.data(), n);
            z.next_out = buffer.data();
            z.avail_out = kChunk;
            return n;
        };
        z.next_out = buffer.data();
        z.avail_out = kChunk;
        for (;;) {
            // Reads no more than the member's compressed size, so the next member and the
            // directory are never fed in.
            if (z.avail_in == 0 && left > 0) {
                const size_t n = package.Read(in.data(), static_cast<size_t>(std::min<uint64_t>(kChunk, left)));
                if (n == 0) break;
                left -= n;
                z.next_in = in.data();
                z.avail_in = static_cast<uInt>(n);
            }
            const int r = inflate(&z, Z_NO_FLUSH);
            flush();
            if (r == Z_STREAM_END) ended = true;
            // Stops on the stream's end, on any error and on too much output.
            if (r != Z_OK || tooLong) break;
            const int percent = Percent(z.total_in);
            if (callback) callback(PKG_PERCENT, &percent);
            if (m_cancel) break;
        }
        while (!m_cancel && !ended && !tooLong) {
            const int r = inflate(&z, Z_FINISH);
            if (r == Z_STREAM_END) ended = true;
            if (flush() == 0 || r != Z_OK) break;
        }
        if (m_cancel) return PKG_CANCELLED;
        // A member declared as 1000 bytes whose stream ends after 900 is damaged; the file is not
        // committed and an existing one stays as it was.
        if (!ended || tooLong || produced != entry.m_originalSize)
            return Fail(target, UiText(kDamagedEn, kDamagedKo));
        out.Commit();
        return PKG_DONE;
    } catch (const platform::FileException& e) {
        return Fail(target, platform::DescribeException(e));
    }
}

// Members are taken from last to first. A cancel answer stops an extraction to original paths, but
// into a folder it only counts that member as failed.
int CEmbeddedPackage::ExtractAll(const fs::path& package, const fs::path* folder,
                                 const Callback& callback) {
    if (m_running) return PKG_OUTPUT_ERROR;
    RunningGuard running(m_running);
    m_cancel = false;
    const int read = ReadDirectory(package);
    if (read != PKG_DONE) return read;
    // Set after the directory was read, so Refusal compares targets against this package.
    m_source = package;
    m_toOriginalPaths = folder == nullptr;
    std::optional<platform::File> file;
    try {
        file.emplace(package, platform::File::Mode::Read);
    } catch (const platform::FileException&) {
        return PKG_SOURCE_ERROR;
    }
    int failures = 0;
    for (int i = m_count - 1; i >= 0 && !m_cancel; --i) {
        const CPackageEntry& entry = m_entries[i];
        if (callback) callback(PKG_MEMBER_START, &entry);
        const fs::path target = folder ? FolderTarget(*folder, entry) : OriginalTarget(entry);
        // A member without a usable target is recorded as failed under its stored path.
        const int result = target.empty() ? Fail(platform::PathFromCp949(entry.m_path),
                                                 UiText(kBadNameEn, kBadNameKo))
                                          : ExtractOne(*file, entry, target, callback);
        if (result == PKG_DONE) {
            if (callback) callback(PKG_MEMBER_DONE, &entry);
        } else {
            if (!folder && result == PKG_CANCELLED) return PKG_CANCELLED;
            ++failures;
        }
    }
    // An operator who cancelled is told so, even when nothing came out before.
    if (m_cancel) return PKG_CANCELLED;
    // Only when every member failed is the whole call an error; skipped members count as done, and
    // partial failures wait in m_failures.
    if (failures == m_count) return PKG_OUTPUT_ERROR;
    return PKG_DONE;
}

int CEmbeddedPackage::ExtractToFolder(const fs::path& package, const fs::path& folder,
                                      Callback callback) {
    return ExtractAll(package, &folder, callback);
}

int CEmbeddedPackage::ExtractToOriginalPaths(const fs::path& package, Callback callback) {
    return ExtractAll(package, nullptr, callback);
}

// Reads the package appended to the program file itself; the index is checked only after its
// directory has been read.
int CEmbeddedPackage::ExtractEntry(int index, const fs::path& folder) {
    if (m_running) return PKG_OUTPUT_ERROR;
    RunningGuard running(m_running);
    m_cancel = false;
    const int read = ReadDirectory(m_programFile);
    if (read != PKG_DONE) return read;
    if (index < 0 || index >= m_count) return PKG_NOT_PACKAGE;
    m_source = m_programFile;
    m_toOriginalPaths = false;
    try {
        platform::File file(m_programFile, platform::File::Mode::Read);
        const fs::path target = FolderTarget(folder, m_entries[index]);
        // A bad name returns an error without a failure record.
        if (target.empty()) return PKG_OUTPUT_ERROR;
        return ExtractOne(file, m_entries[index], target, nullptr);
    } catch (const platform::FileException&) {
        return PKG_SOURCE_ERROR;
    }
}
