/*
 * Fills and clears package members from files on this machine, and maps stored picture paths
 * through an extraction's renames. SetFromFile resolves the given path to a local regular file and
 * checks that its size fits the package's 32-bit fields before it records anything.
 */
#include "model/package/package_entry.h"

#include <limits>

#include "platform/cp949.h"
#include "platform/file.h"
#include "platform/file_exception.h"
#include "platform/paths.h"

std::string PackageNameOf(const std::string& path) {
    const size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

bool CPackageEntry::SetFromFile(const std::string& path) {
    const auto local = platform::ResolveWindowsPath(path);
    if (!local || !std::filesystem::is_regular_file(*local)) return false;
    try {
        platform::File file(*local, platform::File::Mode::Read);
        const uint64_t size = file.Size();
        // Sizes and offsets are 32-bit in the package.
        if (size > std::numeric_limits<uint32_t>::max()) return false;
        m_originalSize = static_cast<uint32_t>(size);
    } catch (const platform::FileException&) {
        return false;
    }
    // The fields change only after the size check passes, so a call that returns false leaves the
    // entry as it was.
    m_path = path;
    m_name = PackageNameOf(path);
    m_source = *local;
    m_compressedSize = m_dataOffset = 0;
    return true;
}

void CPackageEntry::Reset() { *this = CPackageEntry(); }

// Only the first rename whose stored path matches is used; with no match the path comes back
// unchanged.
std::string MapRenamedPath(const std::string& path, const std::vector<CPackageRename>& renames) {
    for (const CPackageRename& r : renames)
        if (platform::cp949::CompareNoCase(r.original, path) == 0)
            return platform::PathToCp949(r.renamed);
    return path;
}
