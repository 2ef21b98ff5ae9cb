// An embedded-file package (.qve): member files each compressed as one zlib stream, then a
// directory and a fixed trailer, read from the end of the file so that a package can also
// follow other content. Built, written, read and extracted here; the questions of an
// extraction go to the operator through IPackagePrompt.
#pragma once

#include <array>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/package/package_entry.h"
#include "model/package/package_prompt.h"

namespace platform {
class ByteStream;
}

// A member that an extraction did not write, and why, in the operator's words.
struct CPackageFailure {
    std::filesystem::path target;
    std::string reason;
};

class CEmbeddedPackage {
public:
    static constexpr int kMaxEntries = 1024;
    static constexpr const char kMarker[] = "!ORVANE_EMBEDDED_FILE!";
    static constexpr const char kVersion[] = "1.10";
    static constexpr size_t kMarkerSize = sizeof kMarker - 1;    // 22
    static constexpr size_t kVersionSize = sizeof kVersion - 1;  // 4
    static constexpr size_t kTrailerSize = 4 + kVersionSize + kMarkerSize;
    static constexpr size_t kChunk = 4096;
    // A stored path or name longer than this is not one the file system gave.
    static constexpr uint32_t kMaxNameBytes = 1024;

    // Overwrite modes of the extraction questions.
    enum { OVERWRITE_ASK = 0, OVERWRITE_ALL = 1, SKIP_EXISTING = 2, SKIP_DENIED = 3 };
    // ResolveTarget answers.
    enum { TARGET_WRITE = 1, TARGET_SKIP = 2, TARGET_CANCEL = 3 };

    using Callback = std::function<void(int code, const void* data)>;

    explicit CEmbeddedPackage(std::filesystem::path programFile = {});
    CEmbeddedPackage(const CEmbeddedPackage&) = delete;
    CEmbeddedPackage& operator=(const CEmbeddedPackage&) = delete;

    void SetPrompt(IPackagePrompt* prompt) { m_prompt = prompt; }

    void Reset();
    // False when the table is full, the path is in it already, or the file cannot be opened.
    bool AddFile(const std::string& path);
    int GetCount() const { return m_count; }
    const CPackageEntry& GetEntry(int i) const { return m_entries[i]; }

    // The package is written whole or not at all: a failed or cancelled write leaves no file
    // and an existing file as it was.
    int WritePackage(const std::filesystem::path& package, Callback callback);
    // No stub program is part of this system.
    int WriteSelfExtractor(int resourceId, const std::filesystem::path& output, Callback callback);
    // A copy of the source with the package after it.
    int AppendToCopy(const std::filesystem::path& source, const std::filesystem::path& output,
                     Callback callback);

    int ReadDirectory(const std::filesystem::path& package);
    int ExtractToFolder(const std::filesystem::path& package, const std::filesystem::path& folder,
                        Callback callback);
    int ExtractToOriginalPaths(const std::filesystem::path& package, Callback callback);
    // Entry `index` of the package appended to the program's own file, into the folder.
    int ExtractEntry(int index, const std::filesystem::path& folder);
    const std::filesystem::path& ProgramFile() const { return m_programFile; }
    void Cancel() { m_cancel = true; }
    // An operation is under way (the progress callback lets other commands run meanwhile).
    bool IsRunning() const { return m_running; }

    // Decides about one extraction target; may change it (a rename is then recorded).
    int ResolveTarget(std::filesystem::path& target);

    int GetOverwriteMode() const { return m_overwriteMode; }
    uint64_t GetDirectorySize() const { return m_directorySize; }
    const std::vector<CPackageRename>& GetRenames() const { return m_renames; }
    const std::filesystem::path& GetDocumentPath() const { return m_documentPath; }
    // The members the last extraction could not write (those the operator skipped are not).
    const std::vector<CPackageFailure>& GetFailures() const { return m_failures; }
    void SetDocumentPath(const std::filesystem::path& path) { m_documentPath = path; }
    // Why the last package written or read could not be, naming the file; empty when it was
    // or when there is no file error to tell.
    const std::string& GetFileError() const { return m_fileError; }

    // Where an entry goes: the folder and its plain file name, or its stored path on this
    // machine; empty when the stored name or path could reach outside where it belongs.
    static std::filesystem::path FolderTarget(const std::filesystem::path& folder,
                                              const CPackageEntry& entry);
    static std::filesystem::path OriginalTarget(const CPackageEntry& entry);

private:
    int WriteBody(platform::ByteStream& out, const Callback& callback);
    int ExtractAll(const std::filesystem::path& package, const std::filesystem::path* folder,
                   const Callback& callback);
    int ExtractOne(platform::ByteStream& package, const CPackageEntry& entry,
                   std::filesystem::path target, const Callback& callback);
    int Fail(const std::filesystem::path& target, std::string reason);
    // Why nothing may be written to `target`, or empty.
    std::string Refusal(const std::filesystem::path& target) const;
    int Percent(uint64_t done) const;
    bool IsDocument(const std::filesystem::path& target) const;

    std::array<CPackageEntry, kMaxEntries> m_entries;
    int m_count = 0;
    uint64_t m_directorySize = 0;
    uint64_t m_directoryStart = 0;
    std::atomic<bool> m_cancel{false};
    bool m_running = false;
    int m_overwriteMode = OVERWRITE_ASK;
    std::vector<CPackageRename> m_renames;
    std::filesystem::path m_documentPath;
    std::filesystem::path m_programFile;
    IPackagePrompt* m_prompt = nullptr;
    uint64_t m_percentBase = 0;
    const CPackageEntry* m_extracting = nullptr;  // whose target is being resolved
    std::filesystem::path m_source;               // the package being extracted
    bool m_toOriginalPaths = false;
    std::vector<CPackageFailure> m_failures;
    std::string m_fileError;
};
