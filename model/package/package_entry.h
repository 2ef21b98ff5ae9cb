// One member of an embedded-file package, the result codes of package operations, and a
// file saved under another path during an extraction.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

enum PackageResult : int {
    PKG_CANNOT_OPEN = 1000,    // the package file cannot be opened (directory reading)
    PKG_NOT_PACKAGE = 1001,    // marker or version at the end do not match, or a bad directory
    PKG_DONE = 1002,
    PKG_COPY_FAILED = 1003,    // the copy of the file to append to failed
    PKG_NO_ENTRIES = 1004,
    PKG_OUTPUT_ERROR = 1005,   // an output cannot be created or written, or every member failed
    PKG_SOURCE_ERROR = 1006,   // a member's source or the package cannot be opened
    PKG_NO_STUB = 1007,        // no self-extracting stub program
    PKG_BODY_WRITTEN = 1008,
    PKG_CANCELLED = 1009,
};

// Progress callback codes.
enum PackageProgress : int {
    PKG_MEMBER_START = 1000,  // data: the entry
    PKG_MEMBER_DONE = 1001,   // data: the entry
    PKG_PERCENT = 1002,       // data: an int percentage 0..100
};

class CPackageEntry {
public:
    // Takes the file's size, path and name; false when the file cannot be opened.
    bool SetFromFile(const std::string& path);
    void Reset();
    const std::string& GetPath() const { return m_path; }
    const std::string& GetName() const { return m_name; }

    std::string m_name;  // after the path's last separator
    std::string m_path;  // as given when added (code page 949, either separator)
    uint32_t m_originalSize = 0;
    uint32_t m_compressedSize = 0;
    uint32_t m_dataOffset = 0;
    std::filesystem::path m_source;  // the file on this machine, while writing
};

struct CPackageRename {
    std::string original;             // the member's stored path, as documents name it
    std::filesystem::path target;     // where it would have gone on this machine
    std::filesystem::path renamed;    // where the operator saved it instead
};

// A picture path read from a document, mapped through the renames of the last import to
// original paths (the first whose stored path matches, ignoring case); else as it was.
std::string MapRenamedPath(const std::string& path, const std::vector<CPackageRename>& renames);

// The text after the last backslash or slash.
std::string PackageNameOf(const std::string& path);
