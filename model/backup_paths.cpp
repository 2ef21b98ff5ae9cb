#include "model/backup_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include "devices/working_folders.h"

namespace {

constexpr const char* kBackupExtension = ".kvb";

// The read-only attribute here: no write bit for anyone, or no write access for us, or no
// attributes to read at all.
bool IsReadOnlyEntry(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return true;
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
    return ::access(path.c_str(), W_OK) != 0;
}

}  // namespace

std::filesystem::path BackupPathOfUntitled(const std::string& title) {
    return g_backupDir / (title + kBackupExtension);
}

std::filesystem::path BackupPathOfOpened(const std::filesystem::path& path) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    if (IsReadOnlyEntry(folder)) return g_backupDir / (path.filename().string() + kBackupExtension);
    return BackupPathOfSaved(path);
}

std::filesystem::path BackupPathOfSaved(const std::filesystem::path& path) {
    std::filesystem::path backup = path;
    backup += kBackupExtension;
    return backup;
}

bool IsReadOnlyFile(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec) && IsReadOnlyEntry(path);
}
